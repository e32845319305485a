// The libFuzzer entry of one target, chosen when the fuzzer is built
// (ZEB_FUZZ_TARGET is the target's name).
#include <cstdio>
#include <cstdlib>

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const zeb::fuzz::FuzzTarget* target = [] {
        const zeb::fuzz::FuzzTarget* t = zeb::fuzz::fuzzTarget(ZEB_FUZZ_TARGET);
        if (!t) {
            std::fprintf(stderr, "no fuzz target named %s\n", ZEB_FUZZ_TARGET);
            std::abort();
        }
        return t;
    }();
    return target->run(data, size);
}
