// Feeds files to a fuzz target, outside the fuzzer: the committed corpus and
// every input that ever found a fault run this way in the ordinary build.
//
//   zebfuzz_replay TARGET FILE_OR_FOLDER...
//
// A folder stands for every file in it. A broken property or a crash stops
// the program (the target aborts); otherwise it prints how many inputs ran
// and exits 0. No input at all is an error: a lost corpus must not pass.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_targets.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zebfuzz_replay TARGET FILE_OR_FOLDER...\n");
        return 2;
    }
    const zeb::fuzz::FuzzTarget* target = zeb::fuzz::fuzzTarget(argv[1]);
    if (!target) {
        std::fprintf(stderr, "zebfuzz_replay: no target named %s\n", argv[1]);
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        const fs::path p = argv[i];
        if (fs::is_directory(p)) {
            for (const auto& entry : fs::directory_iterator(p)) {
                if (entry.is_regular_file() && entry.path().filename() != "README.md") {
                    inputs.push_back(entry.path());
                }
            }
        } else if (fs::is_regular_file(p)) {
            inputs.push_back(p);
        } else {
            std::fprintf(stderr, "zebfuzz_replay: %s is neither a file nor a folder\n", argv[i]);
            return 2;
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "zebfuzz_replay: no inputs for %s\n", argv[1]);
        return 1;
    }
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "%s: %s\n", target->name, p.string().c_str());
        target->run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%s: %zu inputs ran\n", target->name, inputs.size());
    return 0;
}
