/*
 * Turns the command line into one check or one run, whose result is the exit status; 2 means
 * parsing gave no options.
 */
#include <cstdio>

#include "apps/hayride-sim/Simulator.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = hayride::sim::ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    return options->check ? hayride::sim::Check(*options) : hayride::sim::Run(*options);
}
