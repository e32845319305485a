/*
 * Works on path strings alone, without touching the file system. The dot rules go through
 * lastComponent, so a dot in a directory name does not count: "a.b/c" has none.
 */
#include "base/file_names.h"

#include <cctype>

namespace zeb {

std::string lastComponent(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool hasDotInName(std::string_view path) { return lastComponent(path).find('.') != std::string::npos; }

std::string lowerExtension(std::string_view path) {
    const std::string name = lastComponent(path);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return "";
    std::string extension = name.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

std::string blankedControls(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        // Without the cast, bytes above 127 could be negative as char and would be blanked as if
        // below 32.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) c = ' ';
    }
    return out;
}

}  // namespace zeb
