// Sets the device locale for one test and puts en-US back afterwards, and
// loads the recorded reference data.
#pragma once
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "wce/host.h"

class ScopedLocale {
public:
    explicit ScopedLocale(const std::string& tag) {
        std::string error;
        if (!wce::host::setLocale(tag, &error)) ADD_FAILURE() << "setLocale(" << tag << "): " << error;
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    ~ScopedLocale() { wce::host::setLocale("en-US", nullptr); }
};

inline nlohmann::json conformance(const std::string& file) {
    std::ifstream in(std::string(WCE_CONFORMANCE_DIR) + "/" + file);
    return nlohmann::json::parse(in);
}
