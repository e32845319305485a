// File-name helpers: the rules that look for "." apply to the last path
// component only (after the last "/").
#pragma once

#include <string>
#include <string_view>

namespace zeb {

std::string lastComponent(std::string_view path);
bool hasDotInName(std::string_view path);
// What follows the last "." of the last component, in lower case; empty without one.
std::string lowerExtension(std::string_view path);
// The name with every control character (a line feed, a carriage return, an
// escape, DEL) made a blank: a file name written into an output stays on its
// line there, in a comment or a string, and never becomes code.
std::string blankedControls(std::string_view name);

}  // namespace zeb
