// Whole files for the tests: reading what a program wrote, writing what it
// is to read, and scratch folders of their own that are removed at the end.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace zeb::testkit {

namespace fs = std::filesystem;

// The file's bytes, or "" when it cannot be read.
inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the file with `text`, byte for byte; the folder must exist.
inline void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The scratch folders of one test program, each made by mkdtemp under the
// system's temporary folder, so that no other run (another engineer's, an
// earlier one) can hold it. They are removed when the program ends, whether
// its tests passed or failed (ctest runs every test as a program of its
// own); with ZEB_KEEP_TEST_FILES set they are kept, and standard error says
// where each is.
class ScratchFolders {
public:
    static ScratchFolders& ofThisProgram() {
        static ScratchFolders folders;
        return folders;
    }

    fs::path make(const std::string& leaf) {
        std::string pattern = (fs::temp_directory_path() / (leaf + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder " + pattern);
        made_.push_back(fs::canonical(pattern));
        return made_.back();
    }

    ~ScratchFolders() {
        std::error_code ec;
        fs::current_path(home_, ec);  // a test may have gone into one of them
        const char* keep = std::getenv("ZEB_KEEP_TEST_FILES");
        for (const fs::path& dir : made_) {
            if (keep && *keep) {
                std::fprintf(stderr, "test files kept in %s\n", dir.c_str());
            } else {
                fs::remove_all(dir, ec);
            }
        }
    }

private:
    ScratchFolders() = default;
    fs::path home_ = fs::current_path();
    std::vector<fs::path> made_;
};

// How many descriptors this program has open: a test that counts them before
// and after an error sees whether the error left a file open.
inline size_t openDescriptorCount() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// An empty folder of its own for a test, named after `leaf`, removed when the
// test program ends (see ScratchFolders).
inline fs::path freshFolder(const std::string& leaf) { return ScratchFolders::ofThisProgram().make(leaf); }

}  // namespace zeb::testkit
