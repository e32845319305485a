// Files and devices: the operating system's files behind the byte-level
// interface of base/file_io.h. Ordinary files are plain files; "con" (any extension) is
// the console; "prn" is the system's print spooler. Operating-system failures
// are thrown as ZebError with the programs' error numbers.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_io.h"
#include "base/file_names.h"

namespace zeb {

class Console;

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

}  // namespace zeb
