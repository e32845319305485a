// Files and devices. Ordinary files are plain files; "con" (any extension) is
// the console; "prn" is the system's print spooler. Operating-system failures
// are thrown as ZebError with the programs' error numbers.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zeb {

class Console;

// The longest line a text file may hold; readLine() of a longer one throws
// LineTooLong (so that a "file" that never ends a line, /dev/zero say, cannot
// eat the memory).
inline constexpr size_t MaxLineLength = 65536;

class LineTooLong : public std::runtime_error {
public:
    LineTooLong() : std::runtime_error("line longer than 65536 characters") {}
};

// Sequential reading of a text file. Lines are returned without their line end
// (CR LF or LF).
class InputFile {
public:
    virtual ~InputFile() = default;
    // False at end of file.
    virtual bool readLine(std::string& line) = 0;
    // The same line as a view, valid until the next read: a file read in
    // blocks hands out its lines where they lie, without copying them. By
    // default through readLine().
    virtual bool nextLine(std::string_view& line) {
        const bool any = readLine(held_);
        line = held_;
        return any;
    }
    virtual bool atEnd() = 0;
    virtual void close() = 0;

private:
    std::string held_;
};

// Sequential writing. For an ordinary file the text goes to a temporary file
// of a fresh name beside it (".NAME.XXXXXXXX.zebtmp", created exclusively,
// never through a link) that replaces the old file only when close() has
// written it all, so a failed write never loses the previous file. The new
// file keeps the old one's permissions, owner and group; a read-only old file
// is refused (error 70) and kept. An old file with more than one hard link,
// or whose owner or group the new file could not be given, is kept as the
// same file instead: when the new text is complete, it is copied into the old
// file in place, after a complete copy of the old text beside it that puts
// the old text back if that copy fails. A name that is a link to a file
// replaces the file it names and keeps the link; an existing target that is
// not a regular file (a FIFO, a device) is written in place.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual void write(std::string_view text) = 0;
    // Writes the text and a CR LF line end.
    void writeLine(std::string_view text) { write(text); write("\r\n"); }
    virtual void close() = 0;
    // True when this output is the console device.
    virtual bool isConsole() const { return false; }
};

// How an output treats a file that is there already.
enum class Existing {
    Replace,  // replaced when the new text is complete
    Keep,     // kept: the output is refused (error 58), also when the file
              // appears while the text is written (another program's)
};

std::unique_ptr<InputFile> openInput(const std::string& name);
// `console` receives the text for the "con" device. Temporary files of the
// same target that a killed run left behind are removed first: those older
// than a minute that no running program holds (each output holds a lock on
// its temporary file while it lives).
std::unique_ptr<OutputFile> createOutput(const std::string& name, Console& console,
                                         Existing existing = Existing::Replace);
bool fileExists(const std::string& name);
// True when the two names reach one existing file (the same device and inode),
// whatever the spelling: "./m.zem", "sub/../m.zem", a link.
bool sameFile(const std::string& a, const std::string& b);
// "con", "con.zem", "CON.txt": the console device.
bool isConsoleName(std::string_view name);
bool isPrinterName(std::string_view name);

// Tests only: every later write to a file output fails with this errno value
// (ENOSPC: a full disk); 0 ends it.
void setWriteFaultForTests(int errnoValue);

// Directory listing for a DOS-style file pattern ("*.*", "*.zem", "models/*.zem",
// or a folder name), matched without regard to case; sorted, folders marked
// with a trailing "/". A missing folder throws ZebError 76.
std::vector<std::string> listDirectory(const std::string& fileSpec);
void changeDirectory(const std::string& path);
// Runs a command line through /bin/sh; an empty line starts the user's shell.
int runCommand(const std::string& commandLine);
// Runs a non-empty command line through /bin/sh with its standard output and
// error collected in `output` (at most the last `limit` bytes) and its input
// from /dev/null; returns its exit status as runCommand does.
int runCommandCaptured(const std::string& commandLine, std::string& output,
                       size_t limit = size_t{1} << 20);
// The full path of a program found in PATH (an executable regular file);
// empty when there is none.
std::string findProgram(const std::string& name);
// True when the program's standard input and output are a terminal.
bool inTerminal();

// Maps an errno value to the programs' error number.
int errorNumberFor(int errnoValue, bool pathMissing = false);
// The same for a failed open of `path`: a missing folder is "path not found".
int errorNumberForPath(int errnoValue, const std::string& path);

// File-name helpers: the rules that look for "." apply to the last path
// component only (after the last "/").
std::string lastComponent(std::string_view path);
bool hasDotInName(std::string_view path);
// What follows the last "." of the last component, in lower case; empty without one.
std::string lowerExtension(std::string_view path);
// The name with every control character (a line feed, a carriage return, an
// escape, DEL) made a blank: a file name written into an output stays on its
// line there, in a comment or a string, and never becomes code.
std::string blankedControls(std::string_view name);

}  // namespace zeb
