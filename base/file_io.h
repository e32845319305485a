// The byte-level file interface: sequential text input and output, as the
// model code reads and writes it. The operating system's files, the console
// device and the printer behind it live in platform/files.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zeb {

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

}  // namespace zeb
