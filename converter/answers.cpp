/*
 * Reads numbers typed at the console and repeats a question until the answer can be used. Text
 * goes through parseNumber to a double and then through toInt16, which rounds before it checks the
 * range. NumberRow adds a queue, so that one typed line can answer several questions in turn.
 */
#include "converter/answers.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/console.h"

namespace zeb {
namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Nearest integer, halves to even, when it fits 16 bits.
std::optional<int16_t> toInt16(double v) {
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4, while 32767.5 rounds to 32768
    // and is refused. The range check must come before the cast, which is undefined for values
    // that do not fit.
    const double r = std::nearbyint(v);
    if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;
    return static_cast<int16_t>(r);
}

constexpr std::string_view kNotANumber = "Please enter a number.";
constexpr std::string_view kOutOfRange = "Please enter a number from -32768 to 32767.";

// Splits a line into the numbers it holds (blanks or commas between them).
bool parseNumbers(std::string_view line, std::vector<double>& values) {
    values.clear();
    std::string item;
    auto flush = [&]() {
        // Empty items are skipped, not read as 0, so "1,,2" holds two numbers.
        if (item.empty()) return true;
        auto v = parseNumber(item);
        item.clear();
        if (!v) return false;
        values.push_back(*v);
        return true;
    };
    for (char c : line) {
        if (c == ' ' || c == ',' || c == '\t' || c == '\r') {
            if (!flush()) return false;
        } else {
            item += c;
        }
    }
    // The last number has no separator after it, so it is still waiting in `item`.
    return flush();
}

}  // namespace

std::optional<double> parseNumber(std::string_view answer) {
    const std::string text(trimmed(answer));
    if (text.empty()) return 0.0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod must have used up the whole text, so "12a" and "1 2" fail; "1e999" overflows to
    // infinity and fails too.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    // strtod also reads hexadecimal and "infinity"; a user means decimal digits.
    for (char c : text) {
        if (c == 'x' || c == 'X' || c == 'n' || c == 'N' || c == 'i' || c == 'I') return std::nullopt;
    }
    return v;
}

int16_t askNumber(Console& console, std::string_view prompt) {
    return askNumber(console, prompt, -32768, 32767);
}

int16_t askNumber(Console& console, std::string_view prompt, int16_t low, int16_t high) {
    for (;;) {
        const auto v = parseNumber(console.input(prompt));
        if (!v) {
            console.printLine(kNotANumber);
            continue;
        }
        // The limits apply to the rounded value: with `low` at 1, an answer of 0.6 passes as 1. An
        // empty answer counts as 0 and is asked again when 0 lies outside the limits.
        if (const auto n = toInt16(*v); n && *n >= low && *n <= high) return *n;
        if (low == -32768 && high == 32767) {
            console.printLine(kOutOfRange);
        } else {
            console.printLine("Please enter a number from " + std::to_string(low) + " to " + std::to_string(high) + ".");
        }
    }
}

int16_t NumberRow::next(std::string_view prompt) {
    while (pending_.empty()) {
        std::vector<double> values;
        const std::string line = console_.input(prompt);
        // A blank line answers this field alone with 0 and queues nothing for the next.
        if (trimmed(line).empty()) return 0;
        if (!parseNumbers(line, values)) {
            console_.printLine(kNotANumber);
            continue;
        }
        std::deque<int16_t> row;
        bool fits = true;
        for (double v : values) {
            const auto n = toInt16(v);
            if (!n) fits = false;
            else row.push_back(*n);
        }
        if (!fits) {
            console_.printLine(kOutOfRange);
            continue;
        }
        // Reached only when every number on the line fits, so a refused line leaves nothing
        // queued. After "10 20 30" this call returns 10, and the next two return 20 and 30 without
        // a prompt.
        pending_ = std::move(row);
    }
    const int16_t v = pending_.front();
    pending_.pop_front();
    return v;
}

}  // namespace zeb
