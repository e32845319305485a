// The error trap's words: the message for an error number. The trap itself,
// which prints it, is present/error_report.
#pragma once

#include <string>

namespace zeb {

// "File not found", "I/O problem", ...; "" for numbers without a message.
std::string errorMessage(int number);

}  // namespace zeb
