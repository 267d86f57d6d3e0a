// One run of today-host, from the command line to the exit status.
#pragma once
#include <cstdio>
#include <istream>
#include <string>
#include <vector>

namespace today {

// 0: done; 1: the run itself failed; 2: a bad option, script line or command.
int runHost(const std::vector<std::string>& arguments, std::istream& in, std::FILE* out, std::FILE* err);

} // namespace today
