// The one exception type of the error trap.
//
// Every file, device, memory or arithmetic failure is thrown as a ZebError with
// the error number the programs report (53 file not found, 76 path not found,
// 28..75 other I/O, 24..27 device, 7 memory, 11 overlapping contacts, 6 overflow,
// 5 illegal function call) and a location number naming the failing operation.
// Each program catches it at its safe point (the error trap of core/ reports it).
#pragma once

#include <stdexcept>
#include <string>

namespace zeb {

class ZebError : public std::runtime_error {
public:
    ZebError(int number, int location, const std::string& detail = {})
        : std::runtime_error(detail.empty() ? "error " + std::to_string(number) : detail),
          number_(number), location_(location) {}

    int number() const { return number_; }
    int location() const { return location_; }

private:
    int number_;
    int location_;
};

// Error numbers used across the system.
namespace err {
inline constexpr int IllegalFunctionCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int DivisionByZero = 11;
inline constexpr int DeviceTimeout = 24;
inline constexpr int DeviceFault = 25;
inline constexpr int OutOfPaper = 27;
inline constexpr int BadFileName = 64;
inline constexpr int InputPastEnd = 62;
inline constexpr int DiskFull = 61;
inline constexpr int FileNotFound = 53;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathNotFound = 76;
inline constexpr int DeviceIO = 57;
}  // namespace err

// End of standard input in a converter dialog (or of a headless key script).
// Not a trapped error: the program ends with a message.
class EndOfInput : public std::runtime_error {
public:
    EndOfInput() : std::runtime_error("end of input") {}
};

// Thrown to leave a program in an orderly way (quit command, script end, signal).
class ProgramExit : public std::runtime_error {
public:
    explicit ProgramExit(int status) : std::runtime_error("exit"), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

}  // namespace zeb
