// Reading numbers back from text.
//
// Model files and option strings hold numbers the way they were printed. A
// field's value is the longest number at its start; anything after it is
// ignored, and a field that does not start with a number reads as 0.
#include "core/numvalue.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace zeb {

double numericValue(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    {
        // Plain integers, the common case, without building a text.
        size_t j = i;
        bool negative = j < s.size() && s[j] == '-';
        if (negative) ++j;
        size_t digitsStart = j;
        int64_t n = 0;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9' && j - digitsStart < 15) n = n * 10 + (s[j++] - '0');
        bool plain = j > digitsStart && (j == s.size() || (s[j] != '.' && s[j] != 'E' && s[j] != 'e' &&
                                                            s[j] != 'D' && s[j] != 'd' && (s[j] < '0' || s[j] > '9')));
        if (plain) return static_cast<double>(negative ? -n : n);
    }
    size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t mantStart = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i < s.size() && s[i] == '.') ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    bool anyDigit = false;
    for (size_t j = mantStart; j < i; ++j) anyDigit = anyDigit || (s[j] >= '0' && s[j] <= '9');
    if (!anyDigit) return 0.0;
    size_t end = i;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        size_t expStart = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
        if (j > expStart) end = j;
    }
    std::string text(s.substr(start, end - start));
    for (char& c : text)
        if (c == 'D' || c == 'd' || c == 'e') c = 'E';
    if (text[0] == '+') text.erase(0, 1);
    double v = 0.0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: huge magnitudes are infinite (with
        // their sign), tiny ones are 0.
        size_t e = text.find('E');
        bool tiny = e != std::string::npos && e + 1 < text.size() && text[e + 1] == '-';
        if (tiny) return 0.0;
        return text[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    return v;
}

}  // namespace zeb
