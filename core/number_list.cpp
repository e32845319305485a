/*
 * Splits a coefficient text into its numbers in one left-to-right scan and gives up on the whole
 * text at the first thing that is neither a number nor a separator. The scan yields views of each
 * number's spelling, and the conversion to doubles runs on that result, so both forms accept
 * exactly the same texts. The views point into the caller's text, which must outlive them.
 */
#include "core/number_list.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace zeb {

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

// One decimal number at the start of `text`: sign, digits with at most one
// point (at least one digit), then an optional exponent. Returns its length, 0 if none.
size_t numberLength(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    // Lets "5." and ".5" through but turns down a lone sign or point.
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j, ++expDigits;
        // An exponent mark without digits, as in "2e+", voids the number instead of leaving 2
        // behind.
        if (expDigits == 0) return 0;
        i = j;
    }
    return i;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<std::vector<std::string_view>> numberListTexts(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '[') {
        if (text.size() < 2 || text.back() != ']') return std::nullopt;
        text = text.substr(1, text.size() - 2);
    }
    std::vector<std::string_view> coefficients;
    bool separated = true;   // a number may follow
    bool afterComma = true;  // no number since the last comma (or the start)
    while (!text.empty()) {
        if (isSeparator(text.front())) {
            if (text.front() == ',') {
                if (afterComma) return std::nullopt;  // "[,1]", "[1,,2]"
                afterComma = true;
            }
            // A blank leaves afterComma as it was, so "1 , 2" passes while "1, ,2" fails at its
            // second comma.
            separated = true;
            text.remove_prefix(1);
            continue;
        }
        const size_t length = numberLength(text);
        // Numbers must not touch: "1-2" yields 1, then meets "-2" with separated false, so a
        // difference is not misread as two coefficients.
        if (length == 0 || !separated) return std::nullopt;
        coefficients.push_back(text.substr(0, length));
        text.remove_prefix(length);
        separated = false;
        afterComma = false;
    }
    if (coefficients.empty()) return std::nullopt;
    return coefficients;
}

std::optional<std::vector<double>> parseNumberList(std::string_view text) {
    const std::optional<std::vector<std::string_view>> texts = numberListTexts(text);
    if (!texts) return std::nullopt;
    std::vector<double> coefficients;
    // strtod needs a terminated string, which a view does not guarantee, hence the copy.
    for (std::string_view t : *texts) coefficients.push_back(std::strtod(std::string(t).c_str(), nullptr));
    return coefficients;
}

}  // namespace zeb
