/*
 * Finds and runs external programs, and moves whole files between disk and strings. A caller finds
 * a program, makes a temporary folder, writes the inputs there, runs the program and reads its
 * outputs while the folder object still lives. Failures to start a program or to handle a file are
 * thrown as ToolFailed, but a program's own nonzero exit status is returned for the caller to
 * judge.
 */
#include "fig/tools.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace zeb {

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty PATH entry means the current folder, so ":/usr/bin" tries "." first.
        if (folder.empty()) folder = ".";
        const std::string candidate = folder + "/" + name;
        struct stat st {};
        // Folders can carry the execute bit too, so the candidate must also be a regular file.
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

PrivateFolder::PrivateFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zebfig-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer, which
    // afterwards holds the real name.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp makes the folder with mode 0700.
    if (mkdtemp(buffer.data()) == nullptr) {
        throw ToolFailed("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
    }
    path_ = buffer.data();
}

PrivateFolder::~PrivateFolder() {
    std::error_code ec;
    // The error_code form reports file errors without throwing, which matters when the destructor
    // runs while a ToolFailed is already unwinding.
    std::filesystem::remove_all(path_, ec);
}

int runProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& folder, const std::string& transcript) {
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers refer into argvText, which must stay alive and unchanged until the spawn.
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Actions run in the order added: the transcript opens before the change of folder, so a
    // relative path would start from the caller's folder. Standard error is then duplicated from
    // the opened output.
    posix_spawn_file_actions_addopen(&actions, 1, transcript.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The child works in the private folder (glibc 2.29 and later).
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number, so the message uses that value and not errno.
    if (spawned != 0) throw ToolFailed("cannot run " + program + ": " + std::strerror(spawned));

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A wait interrupted by a signal is simply repeated.
        if (errno != EINTR) throw ToolFailed("lost " + program + ": " + std::strerror(errno));
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A program killed by signal 9 yields 137, so callers that test for nonzero see a failure.
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ToolFailed("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test below also catches late write errors such as a full
    // disk.
    out.close();
    if (!out) throw ToolFailed("cannot write " + path);
}

}  // namespace zeb
