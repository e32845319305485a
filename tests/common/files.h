// Whole files for the tests: reading what a program wrote, writing what it
// is to read, and an empty scratch folder per test.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

// An empty folder `leaf` under the system's temporary folder, emptied first
// when a previous run left it behind. Callers put the process id in `leaf`
// so that test programs running side by side never share one.
inline fs::path freshFolder(const std::string& leaf) {
    const fs::path dir = fs::temp_directory_path() / leaf;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace zeb::testkit
