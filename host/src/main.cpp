/*
 * Passes the arguments after the program name and the standard streams to runHost, whose result
 * becomes the exit status.
 */
#include <iostream>

#include "host_run.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return today::runHost(arguments, std::cin, stdout, stderr);
}
