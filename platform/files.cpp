// Files and devices.
//
// A file is open for as long as its owner (the unique_ptr that openInput or
// createOutput returned) holds it: an error that unwinds the owner closes it.
// An ordinary output file is written to a temporary file of a fresh name in
// its target's folder, created exclusively and never through a link, and
// renamed over the target only when close() has written, flushed and synced
// all of it; an output that is abandoned (an error, or its owner going before
// close()) removes its temporary file and leaves the old file as it was. A
// target that exists and is not a regular file (a FIFO, a device) is written
// in place: renaming over it would put a regular file where the device was. A
// target whose hard links, owner or group a new file would lose gets the
// complete new text copied into it at close(), as editors keep such files.
//
// Every output holds a lock (flock) on its temporary file for as long as it
// lives, so that the next output to the same target can tell a leftover of a
// killed run (no lock) from the file of a run still writing.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

#include "base/error.h"
#include "platform/console.h"
#include "platform/locations.h"
#include "platform/process.h"

namespace zeb {

namespace {

constexpr int kBadFileNumber = 52;
constexpr int kFileAlreadyExists = 58;
constexpr int kTooManyFiles = 67;
constexpr int kDeviceUnavailable = 68;
constexpr int kPathFileAccess = 75;
constexpr size_t kWriteChunk = 1 << 16;

std::string lowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string parentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The error for a failed open of `path`: a missing folder is "path not found".
[[noreturn]] void throwOpenError(int e, const std::string& path, int location) {
    throw ZebError(errorNumberForPath(e, path), location, path + ": " + std::strerror(e));
}

void checkName(const std::string& name, int location) {
    if (name.empty() || name.find('\0') != std::string::npos) {
        throw ZebError(err::BadFileName, location, "empty file name");
    }
    if (isDirectory(name)) {
        throw ZebError(kPathFileAccess, location, name + " is a folder");
    }
}

[[noreturn]] void throwClosed(int location) {
    throw ZebError(kBadFileNumber, location, "file is closed");
}

// --- input -----------------------------------------------------------------

// Reads the file in blocks of 64 KiB and splits the lines out of the block in
// memory; a line that runs across the end of a block is gathered in carry_.
class FileInput final : public InputFile {
public:
    FileInput(std::FILE* f, std::string name) : file_(f), name_(std::move(name)), block_(kReadBlock) {}
    ~FileInput() override { close(); }

    bool readLine(std::string& line) override {
        std::string_view view;
        const bool any = nextLine(view);
        line.assign(view);
        return any;
    }

    bool nextLine(std::string_view& line) override {
        if (!file_) throwClosed(loc::ReadInput);
        // A line wholly in the block is handed out where it lies; one that
        // runs across the end of the block is gathered in carry_.
        carry_.clear();
        line = {};
        bool any = false;
        bool ended = false;  // a line end was found
        while (ahead_ < aheadEnd_ || fill()) {
            any = true;
            const char* start = ahead_;
            const size_t left = static_cast<size_t>(aheadEnd_ - ahead_);
            const void* newline = std::memchr(start, '\n', left);
            const size_t length =
                newline ? static_cast<size_t>(static_cast<const char*>(newline) - start) : left;
            // As many characters as a line may hold (and the one at which a
            // longer line is noticed).
            if (carry_.size() + length > MaxLineLength + 1) throw LineTooLong();
            if (newline) {
                ahead_ += length + 1;
                ended = true;
                if (carry_.empty()) {
                    line = std::string_view(start, length);
                } else {
                    carry_.append(start, length);
                    line = carry_;
                }
                break;
            }
            carry_.append(start, left);
            ahead_ = aheadEnd_;
        }
        if (!ended) line = carry_;
        if (!ended && readError_ != 0) {
            const int e = readError_;
            throw ZebError(errorNumberFor(e), loc::ReadInput, name_ + ": " + std::strerror(e));
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A DOS end-of-file mark ends the text.
        if (!line.empty() && line[0] == '\x1a') {
            line = {};
            skipToEnd();
            return false;
        }
        return any;
    }

    bool atEnd() override {
        if (!file_) return true;
        if (ahead_ == aheadEnd_ && !fill()) return true;
        if (*ahead_ == '\x1a') {
            skipToEnd();
            return true;
        }
        return false;
    }

    void close() override {
        if (!file_) return;
        std::fclose(file_);
        file_ = nullptr;
        ahead_ = aheadEnd_ = nullptr;  // a read after close() is refused
    }

private:
    static constexpr size_t kReadBlock = 1 << 16;

    // The next block of the file: what one read returns, so that a pipe
    // delivers its lines as they come. False at the end of the file or on a
    // read error (readError_ tells which, as errno did).
    bool fill() {
        if (atEof_) return false;
        ahead_ = aheadEnd_ = block_.data();
        ssize_t n;
        do {
            n = ::read(::fileno(file_), block_.data(), block_.size());
        } while (n < 0 && errno == EINTR);
        if (n <= 0) {
            if (n < 0) readError_ = errno;
            atEof_ = true;
            return false;
        }
        aheadEnd_ = block_.data() + n;
        return true;
    }

    void skipToEnd() {
        ahead_ = aheadEnd_ = block_.data();
        atEof_ = true;
    }

    std::FILE* file_;
    std::string name_;
    std::vector<char> block_;
    // The unread part of block_.
    const char* ahead_ = nullptr;
    const char* aheadEnd_ = nullptr;
    std::string carry_;  // a line that ran across the end of a block
    bool atEof_ = false;
    int readError_ = 0;
};

// --- output to an ordinary file --------------------------------------------

int injectedWriteFault = 0;

// Copies the whole content of the file `from` over the file `to` in place
// (the same inode, truncated to the new length) and syncs it; 0 or the errno
// value of the failure.
int copyInPlace(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    const int out = ::open(to.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return e;
    }
    int e = injectedWriteFault;
    std::vector<char> block(kWriteChunk);
    while (e == 0) {
        const ssize_t n = ::read(in, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) e = errno;
        if (n <= 0) break;
        for (ssize_t done = 0; e == 0 && done < n;) {
            const ssize_t w = ::write(out, block.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR) e = errno;
            if (w > 0) done += w;
        }
    }
    if (e == 0 && ::fsync(out) != 0) e = errno;
    if (::close(out) != 0 && e == 0) e = errno;
    ::close(in);
    return e;
}

int createTemporaryBeside(const std::string& target, std::string& temp);

// The new text, complete in `temp`, becomes the text of `target` itself, so
// that every hard link, the owner and the group stay as they were. A copy of
// the old text is made first; if writing the new text fails, it is put back.
// 0 or the errno value of the failure.
int replaceInPlace(const std::string& temp, const std::string& target) {
    std::string saved;
    const int lock = createTemporaryBeside(target, saved);  // held while the copy is needed
    if (lock < 0) return errno;
    int e = copyInPlace(target, saved);
    bool oldTextSafe = true;
    if (e == 0) {
        e = copyInPlace(temp, target);
        // The old text back; should that fail too, its copy stays beside the target.
        if (e != 0) oldTextSafe = copyInPlace(saved, target) == 0;
    }
    if (oldTextSafe) ::unlink(saved.c_str());
    ::close(lock);
    return e;
}

// Puts the complete `temp` in the place of `target` only if no file of that
// name exists: never over a file another program put there meanwhile.
int publishIfAbsent(const std::string& temp, const std::string& target) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the no-replace rename: a new link fails alike.
    if (::link(temp.c_str(), target.c_str()) != 0) return errno;
    ::unlink(temp.c_str());
    return 0;
}

// How the finished temporary file takes the target's place.
enum class Publish { Rename, InPlace, IfAbsent };

// `temp` is the temporary file that replaces `target` on close; empty when the
// target itself is being written (a device or a FIFO).
class FileOutput final : public OutputFile {
public:
    FileOutput(int fd, std::string target, std::string temp, Publish publish = Publish::Rename)
        : fd_(fd), target_(std::move(target)), temp_(std::move(temp)), publish_(publish) {}
    ~FileOutput() override { abandon(); }

    void write(std::string_view text) override {
        if (fd_ < 0) throwClosed(loc::WriteOutput);
        // A writer that gathers its own pieces hands them over whole: they go
        // out as they are, without a second copy through the buffer.
        if (text.size() >= kWriteChunk / 4) {
            flush(loc::WriteOutput);
            writeAll(text, loc::WriteOutput);
            return;
        }
        buffer_.append(text);
        if (buffer_.size() >= kWriteChunk) flush(loc::WriteOutput);
    }

    void close() override {
        if (fd_ < 0) return;
        flush(loc::CloseOutput);
        if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) fail(errno, loc::CloseOutput);
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) fail(errno, loc::CloseOutput);
        if (!temp_.empty()) {
            const int e = publish_ == Publish::InPlace    ? replaceInPlace(temp_, target_)
                          : publish_ == Publish::IfAbsent ? publishIfAbsent(temp_, target_)
                          : std::rename(temp_.c_str(), target_.c_str()) == 0 ? 0
                                                                               : errno;
            if (e != 0) fail(e, loc::CloseOutput);
            if (publish_ == Publish::InPlace) ::unlink(temp_.c_str());
        }
        temp_.clear();
    }

private:
    // Closes the file at once and discards an unfinished text.
    void abandon() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        if (!temp_.empty()) {
            ::unlink(temp_.c_str());
            temp_.clear();
        }
    }

    void flush(int location) {
        writeAll(buffer_, location);
        buffer_.clear();
    }

    void writeAll(std::string_view text, int location) {
        if (injectedWriteFault != 0 && !text.empty()) fail(injectedWriteFault, location);
        size_t done = 0;
        while (done < text.size()) {
            ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fail(errno, location);
            done += static_cast<size_t>(n);
        }
    }

    [[noreturn]] void fail(int e, int location) {
        std::string target = target_;
        abandon();
        throw ZebError(errorNumberFor(e), location, target + ": " + std::strerror(e));
    }

    int fd_;
    std::string target_, temp_;
    Publish publish_;
    std::string buffer_;
};

// --- the console device ----------------------------------------------------

class ConsoleOutput final : public OutputFile {
public:
    explicit ConsoleOutput(Console& console) : console_(console) {}

    void write(std::string_view text) override {
        if (closed_) throwClosed(loc::WriteOutput);
        while (!text.empty()) {
            size_t end = text.find('\n');
            std::string_view part = text.substr(0, end);
            if (!part.empty() && part.back() == '\r') part.remove_suffix(1);
            if (!part.empty()) console_.print(part);
            if (end == std::string_view::npos) break;
            console_.newline();
            text.remove_prefix(end + 1);
        }
    }
    void close() override { closed_ = true; }
    bool isConsole() const override { return true; }

private:
    Console& console_;
    bool closed_ = false;
};

// --- the printer: a pipe to the print spooler --------------------------------

class PrinterOutput final : public OutputFile {
public:
    PrinterOutput() {
        const std::string lp = findProgram("lp");
        if (lp.empty()) {
            throw ZebError(err::DeviceFault, loc::Printer, "no print spooler (lp) on this system");
        }
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw ZebError(err::DeviceFault, loc::Printer, "cannot reach the print spooler");
        // A spooler that ends early must give a device error, not end the program.
        std::signal(SIGPIPE, SIG_IGN);
        ChildProcess spooler;
        spooler.program = lp;
        spooler.args = {"lp"};
        spooler.input = ChildStream::descriptor(fds[0]);
        spooler.output = ChildStream::nullDevice();
        const int rc = startProcess(spooler, pid_);
        ::close(fds[0]);
        if (rc != 0) {
            ::close(fds[1]);
            throw ZebError(err::DeviceFault, loc::Printer, "cannot start the print spooler");
        }
        fd_ = fds[1];
    }
    ~PrinterOutput() override {
        try {
            finish();
        } catch (...) {
        }
    }

    void write(std::string_view text) override {
        if (fd_ < 0) throwClosed(loc::WriteOutput);
        while (!text.empty()) {
            ssize_t n = ::write(fd_, text.data(), text.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                finish();
                throw ZebError(err::DeviceFault, loc::Printer, "the print spooler stopped taking text");
            }
            text.remove_prefix(static_cast<size_t>(n));
        }
    }
    void close() override {
        if (!finish()) throw ZebError(err::DeviceFault, loc::Printer, "the print spooler reported a failure");
    }

private:
    // Ends the job; false when the spooler failed.
    bool finish() {
        if (fd_ < 0) return true;
        ::close(fd_);
        fd_ = -1;
        // A spooler that cannot be waited for has taken the whole text.
        const int status = waitForProcess(pid_);
        return status == 0 || status == LostProcess;
    }

    int fd_ = -1;
    pid_t pid_ = -1;
};

// --- DOS file patterns -------------------------------------------------

bool globMatch(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// "*.zem" matches "loop.ZEM"; "name.*" (and so "*.*") also matches names
// without an extension, as DOS does.
bool dosMatch(const std::string& pattern, const std::string& name) {
    const std::string p = lowerCase(pattern), n = lowerCase(name);
    if (globMatch(p, n)) return true;
    if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0 && n.find('.') == std::string::npos) {
        return globMatch(std::string_view(p).substr(0, p.size() - 2), n);
    }
    return false;
}

// The temporary files of a target: ".NAME.XXXXXXXX.zebtmp" in its folder,
// NAME its file name (at most 200 characters of it), X a letter or digit.
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kTagLength = 8;
constexpr const char* kTempSuffix = ".zebtmp";

std::string folderPart(const std::string& target) {
    const size_t slash = target.rfind('/');
    return slash == std::string::npos ? "" : target.substr(0, slash + 1);
}

std::string temporaryPrefix(const std::string& target) {
    return "." + lastComponent(target).substr(0, 200) + ".";
}

bool isTemporaryOf(const std::string& entry, const std::string& prefix) {
    const size_t suffix = std::strlen(kTempSuffix);
    if (entry.size() != prefix.size() + kTagLength + suffix || entry.compare(0, prefix.size(), prefix) != 0 ||
        entry.compare(entry.size() - suffix, suffix, kTempSuffix) != 0) {
        return false;
    }
    const std::string_view tag = std::string_view(entry).substr(prefix.size(), kTagLength);
    return tag.find_first_not_of(kLetters) == std::string_view::npos;
}

// Removes the temporary files of `target` that a killed run left behind:
// older than a minute, and locked by no output that is still being written.
void removeLeftovers(const std::string& target) {
    const std::string folder = folderPart(target), prefix = temporaryPrefix(target);
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(d)) {
        if (!isTemporaryOf(entry->d_name, prefix)) continue;
        const std::string path = folder + entry->d_name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > 60 &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.c_str());
        }
        ::close(fd);
    }
    ::closedir(d);
}

// A new, empty file of a fresh name in the folder of `target`, for the text
// that will replace it. It is created exclusively and not through a link, so
// a file or link planted beside the target is never written; the name starts
// with "." so that listings do not show it. It is locked while the returned
// descriptor is open. Returns the descriptor, or -1 with errno set.
int createTemporaryBeside(const std::string& target, std::string& temp) {
    const std::string start = folderPart(target) + temporaryPrefix(target);
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<unsigned long long>(::getpid())};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tag;
        for (size_t i = 0; i < kTagLength; ++i) tag += kLetters[random() % (sizeof kLetters - 1)];
        temp = start + tag + kTempSuffix;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) ::flock(fd, LOCK_EX);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Gives the new file the old one's owner and group; false when the process
// may not (then the old file is written in place to keep them).
bool keepOwner(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return true;
    return ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

std::unique_ptr<OutputFile> outputTo(int fd, const std::string& target, const std::string& temp, Publish publish) {
    try {
        return std::make_unique<FileOutput>(fd, target, temp, publish);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
}

// A file that must not replace anything: refused at once when the name is
// taken (by a file, a folder, a link even to nowhere), and at close() when
// another program took it meanwhile.
std::unique_ptr<OutputFile> createIfAbsent(const std::string& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0) {
        throw ZebError(kFileAlreadyExists, loc::CreateOutput, name + " already exists");
    }
    removeLeftovers(name);
    std::string temp;
    const int fd = createTemporaryBeside(name, temp);
    if (fd < 0) throwOpenError(errno, name, loc::CreateOutput);
    return outputTo(fd, name, temp, Publish::IfAbsent);
}

// A device or a FIFO is written as it is: opened for writing, nothing renamed.
std::unique_ptr<OutputFile> openInPlace(const std::string& target) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throwOpenError(errno, target, loc::CreateOutput);
    return std::make_unique<FileOutput>(fd, target, std::string());
}

}  // namespace

void setWriteFaultForTests(int errnoValue) { injectedWriteFault = errnoValue; }

// --- public functions ----------------------------------------------------------

int errorNumberFor(int errnoValue, bool pathMissing) {
    switch (errnoValue) {
    case ENOENT: return pathMissing ? err::PathNotFound : err::FileNotFound;
    case ENOTDIR: return err::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return err::PermissionDenied;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG: return err::DiskFull;
    case ENAMETOOLONG:
    case EINVAL: return err::BadFileName;
    case EEXIST: return kFileAlreadyExists;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    case ENXIO:
    case ENODEV: return kDeviceUnavailable;
    case EIO: return err::DeviceIO;
    case ENOMEM: return err::OutOfMemory;
    default: return kPathFileAccess;
    }
}

int errorNumberForPath(int errnoValue, const std::string& path) {
    return errorNumberFor(errnoValue, errnoValue == ENOENT && !isDirectory(parentOf(path)));
}

std::unique_ptr<InputFile> openInput(const std::string& name) {
    checkName(name, loc::OpenInput);
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) throwOpenError(errno, name, loc::OpenInput);
    return std::make_unique<FileInput>(f, name);
}

std::unique_ptr<OutputFile> createOutput(const std::string& name, Console& console, Existing existing) {
    if (isConsoleName(name)) return std::make_unique<ConsoleOutput>(console);
    if (isPrinterName(name)) return std::make_unique<PrinterOutput>();
    checkName(name, loc::CreateOutput);
    if (existing == Existing::Keep) return createIfAbsent(name);

    // Writing through a link replaces the file it points to, not the link.
    std::string target = name;
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(name.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) return openInPlace(target);
    // The new file replaces the old one by a rename, which the old file's own
    // permissions would not stop: a file the user may not write, or has
    // marked read-only, is refused here instead, and a writable one keeps its
    // permissions.
    if (replacing && (::access(target.c_str(), W_OK) != 0 || (old.st_mode & 0222) == 0)) {
        throw ZebError(err::PermissionDenied, loc::CreateOutput, target + " is read-only");
    }
    removeLeftovers(target);
    std::string temp;
    const int fd = createTemporaryBeside(target, temp);
    if (fd < 0) throwOpenError(errno, target, loc::CreateOutput);
    // The owner first: a change of owner clears the set-id bits of the mode.
    const bool sameFileKept = replacing && (old.st_nlink > 1 || !keepOwner(fd, old));
    if (replacing) ::fchmod(fd, old.st_mode & 07777);
    return outputTo(fd, target, temp, sameFileKept ? Publish::InPlace : Publish::Rename);
}

bool fileExists(const std::string& name) {
    struct stat st {};
    return !name.empty() && ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return !a.empty() && !b.empty() && ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace {
bool isDeviceName(std::string_view path, const char* device) {
    const std::string last = lowerCase(lastComponent(path));
    const size_t n = std::strlen(device);
    return last.compare(0, n, device) == 0 && (last.size() == n || last[n] == '.');
}
}  // namespace

bool isConsoleName(std::string_view name) { return isDeviceName(name, "con"); }
bool isPrinterName(std::string_view name) { return isDeviceName(name, "prn"); }

std::vector<std::string> listDirectory(const std::string& fileSpec) {
    std::string dir = ".", pattern = fileSpec.empty() ? "*.*" : fileSpec;
    if (!fileSpec.empty() && isDirectory(fileSpec)) {
        dir = fileSpec;
        pattern = "*.*";
    } else if (size_t slash = fileSpec.rfind('/'); slash != std::string::npos) {
        dir = slash == 0 ? "/" : fileSpec.substr(0, slash);
        pattern = fileSpec.substr(slash + 1);
        if (pattern.empty()) pattern = "*.*";
    }
    DIR* d = ::opendir(dir.c_str());
    if (!d) {
        int e = errno;
        throw ZebError(errorNumberFor(e, true), loc::ListDirectory, dir + ": " + std::strerror(e));
    }
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(d)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (name[0] == '.' && pattern[0] != '.') continue;
        if (!dosMatch(pattern, name)) continue;
        if (isDirectory(dir + "/" + name)) name += "/";
        names.push_back(name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string la = lowerCase(a), lb = lowerCase(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

void changeDirectory(const std::string& path) {
    const std::string target = path.empty() ? "." : path;
    if (::chdir(target.c_str()) != 0) {
        int e = errno;
        throw ZebError(errorNumberFor(e, true), loc::ChangeDirectory, target + ": " + std::strerror(e));
    }
}

int runCommand(const std::string& commandLine) {
    std::fflush(stdout);
    std::fflush(stderr);
    ChildProcess command;
    if (commandLine.find_first_not_of(" \t") == std::string::npos) {
        const char* shell = std::getenv("SHELL");
        command.args = {shell && *shell ? shell : "/bin/sh"};
    } else {
        command.args = {"/bin/sh", "-c", commandLine};
    }
    command.program = command.args[0];
    pid_t pid;
    const int rc = startProcess(command, pid);
    if (rc != 0) throw ZebError(errorNumberFor(rc), loc::RunCommand, command.program + ": " + std::strerror(rc));
    return waitForProcess(pid);
}

int runCommandCaptured(const std::string& commandLine, std::string& output, size_t limit) {
    output.clear();
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw ZebError(errorNumberFor(errno), loc::RunCommand, std::strerror(errno));
    ChildProcess command;
    command.program = "/bin/sh";
    command.args = {"/bin/sh", "-c", commandLine};
    command.input = ChildStream::nullDevice();
    command.output = ChildStream::descriptor(pipeEnds[1]);
    command.errorsToOutput = true;
    pid_t pid;
    const int rc = startProcess(command, pid);
    ::close(pipeEnds[1]);
    if (rc != 0) {
        ::close(pipeEnds[0]);
        throw ZebError(errorNumberFor(rc), loc::RunCommand, command.program + ": " + std::strerror(rc));
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output.append(buffer, static_cast<size_t>(n));
        // A command that writes without end keeps only its newest output.
        if (output.size() > 2 * limit) output.erase(0, output.size() - limit);
    }
    ::close(pipeEnds[0]);
    if (output.size() > limit) output.erase(0, output.size() - limit);
    return waitForProcess(pid);
}

bool inTerminal() { return ::isatty(0) == 1 && ::isatty(1) == 1; }

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (folder.empty()) folder = ".";
        const std::string candidate = folder + "/" + name;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

}  // namespace zeb
