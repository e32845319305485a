/*
 * Finds a fuzz target by its exact name in one constant table, so the returned pointer stays valid
 * for the whole run and an unknown name gives null. A broken property ends the process with abort.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz_targets.h"

namespace zeb::fuzz {

namespace {
constexpr FuzzTarget kTargets[] = {
    {"model", modelTarget},
    {"layout", layoutTarget},
    {"roundtrip", roundTripTarget},
};
}  // namespace

std::span<const FuzzTarget> fuzzTargets() { return kTargets; }

const FuzzTarget* fuzzTarget(const std::string& name) {
    for (const FuzzTarget& t : kTargets) {
        if (name == t.name) return &t;
    }
    return nullptr;
}

void propertyFailed(const std::string& what) {
    std::fprintf(stderr, "fuzz property broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace zeb::fuzz
