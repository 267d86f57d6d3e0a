// The command line of pim-query.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cli/option_spec.h"

namespace pim {

struct QueryOptions {
    std::string calendar;
    int64_t from = 0; // wall seconds of the zone
    int64_t to = 0;
    std::string zone; // empty: $TZ, else the system's
    bool help = false;
    bool version = false;
};

struct QueryOptionsResult {
    QueryOptions options;
    std::string error; // names the argument at fault; empty when parsing succeeded
};

// A --calendar that does not exist is a bad argument, as for today-host;
// one that exists but cannot be read is the run's failure, found later.
QueryOptionsResult parseQueryOptions(const std::vector<std::string>& arguments);

std::span<const cli::OptionSpec> queryOptionTable();
std::string queryUsageText(); // --help

} // namespace pim
