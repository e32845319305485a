// Location numbers of the platform's failing operations, reported by the error
// trap beside the error number (stable identifiers, one per operation).
#pragma once

namespace zeb::loc {
inline constexpr int SetMode = 9001;
inline constexpr int Color = 9002;
inline constexpr int Palette = 9003;
inline constexpr int Window = 9004;
inline constexpr int Locate = 9005;
inline constexpr int OpenInput = 9010;
inline constexpr int ReadInput = 9011;
inline constexpr int CreateOutput = 9012;
inline constexpr int WriteOutput = 9013;
inline constexpr int CloseOutput = 9014;
inline constexpr int Printer = 9015;
inline constexpr int ListDirectory = 9016;
inline constexpr int ChangeDirectory = 9017;
inline constexpr int RunCommand = 9018;
inline constexpr int SavePng = 9019;
inline constexpr int OpenWindow = 9020;

// The operations that write a program's output: a failure there means that
// the output was not written.
inline constexpr bool isOutputLocation(int location) {
    return location == CreateOutput || location == WriteOutput || location == CloseOutput || location == Printer;
}
}  // namespace zeb::loc
