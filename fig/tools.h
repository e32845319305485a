// The external programs ZEBFIG makes PDF and EPS figures with, run in a
// private temporary folder so that nothing they write lands beside the
// user's files.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace zeb {

// A program that is not installed: the Debian package that brings it.
class MissingTool : public std::runtime_error {
public:
    MissingTool(const std::string& program, const std::string& package)
        : std::runtime_error(program + " is not installed (Debian package " + package + ")"),
          program_(program), package_(package) {}
    const std::string& program() const { return program_; }
    const std::string& package() const { return package_; }

private:
    std::string program_, package_;
};

// A program that ran and failed, or a file of the private folder that could
// not be written or read.
class ToolFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A program that ran longer than its time limit and was stopped.
class TimeLimitReached : public ToolFailed {
public:
    using ToolFailed::ToolFailed;
};

// A folder only this user can enter, under TMPDIR (or /tmp), removed with
// everything in it when the object goes. A SIGINT, SIGTERM or SIGHUP that
// comes while such a folder exists (see stopChildrenOnSignals) ends the
// program only once the folder is removed.
class PrivateFolder {
public:
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// From now on, SIGINT, SIGTERM and SIGHUP kill the program runProgram runs
// (its whole process group) and then end this program with the same signal,
// after the private folders are removed.
void stopChildrenOnSignals();

// Runs `program` (a full path) with `args` in `folder`, in a process group of
// its own: standard input from /dev/null, standard output and error into the
// file `transcript`. Returns the exit status (128 + the signal when a signal
// ended it). When it runs longer than `limitSeconds` its process group is
// killed and TimeLimitReached thrown.
int runProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& folder, const std::string& transcript, double limitSeconds);

std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& bytes);

}  // namespace zeb
