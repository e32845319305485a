/*
 * Turns the text of a key script into a flat list of ScriptItem values in script order; nothing is
 * played here. parseKeyScript cuts the text into lines, takes a lower-cased command word from each
 * and checks its arguments with the small helpers. A bad line throws, so a caller gets the whole
 * list or none of it. keyByName gives keys in the form the keyboard buffer holds: one character,
 * or a zero byte and a scan code.
 */
#include "platform/headless/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "platform/keyboard.h"

namespace zeb {

namespace {

// A wait longer than a day would only make the clock meaningless (it reads
// seconds since midnight); "inf" and "nan" are refused with it.
constexpr double kLongestWait = 86400;
// A pointer far beyond any window, or a wheel turned further than any hand
// turns it in one go, is a mistake in the script.
constexpr int kFarthestPixel = 100000;
constexpr int kMostWheelSteps = 1000;

// The cast to unsigned char matters: where char is signed, a byte above 127 is negative, and
// std::tolower is undefined for such a value.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The words are views into s, so they live only as long as the text behind it. A run of blanks
// counts as one separator.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        size_t j = i;
        while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j]))) ++j;
        // Trailing blanks leave j equal to i at the end of the text; without the test they would
        // add an empty word.
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word must be the number: "12x" stops early and fails on r.ptr, and a value too large
// for int fails on r.ec. std::from_chars takes "-5" but not "+5". After a failure v may or may not
// have been written.
bool toInt(std::string_view s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// std::strtod needs a terminating zero, which a view need not have, hence the copy. It also reads
// "inf" and "nan", so the range check is the caller's.
bool toDouble(std::string_view s, double& v) {
    std::string text(s);
    char* end = nullptr;
    v = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

int buttonByName(std::string_view name) {
    std::string n = lower(name);
    if (n == "left") return 0;
    if (n == "right") return 1;
    if (n == "middle") return 2;
    return -1;
}

}  // namespace

// Names are matched in lower case against a table built once, on the first call.
std::string keyByName(std::string_view name) {
    struct Named { const char* name; std::string key; };
    static const Named table[] = {
        {"enter", "\r"}, {"return", "\r"}, {"esc", "\x1b"}, {"escape", "\x1b"},
        {"backspace", "\b"}, {"tab", "\t"}, {"space", " "}, {"ctrlc", "\x03"},
        {"up", extendedKey(scan::Up)}, {"down", extendedKey(scan::Down)},
        {"left", extendedKey(scan::Left)}, {"right", extendedKey(scan::Right)},
        {"home", extendedKey(scan::Home)}, {"end", extendedKey(scan::End)},
        {"pgup", extendedKey(scan::PgUp)}, {"pgdn", extendedKey(scan::PgDn)},
        {"ins", extendedKey(scan::Ins)}, {"del", extendedKey(scan::Del)},
        {"f1", extendedKey(scan::F1)}, {"f2", extendedKey(scan::F2)},
        {"f3", extendedKey(scan::F3)}, {"f5", extendedKey(scan::F5)},
        {"f6", extendedKey(scan::F6)}, {"f10", extendedKey(scan::F10)},
    };
    const std::string n = lower(name);
    for (const Named& k : table) {
        if (n == k.name) return k.key;
    }
    // Control keys are the letter's place in the alphabet: "ctrla" gives 1 and "ctrlz" gives 26.
    // The result for "ctrlc" would be 3, the same as its table entry.
    if (n.size() == 5 && n.compare(0, 4, "ctrl") == 0 && n[4] >= 'a' && n[4] <= 'z') {
        return std::string(1, static_cast<char>(n[4] - 'a' + 1));
    }
    // Empty can stand for "unknown" because no key is an empty string.
    return {};
}

std::vector<ScriptItem> parseKeyScript(std::string_view text) {
    std::vector<ScriptItem> items;
    int lineNo = 0;
    size_t pos = 0;
    // pos ends up one past the text after the last line: for "a\nb" it goes 0, 2, 4. The <= gives
    // the empty line after a final newline its own pass, which is skipped as blank.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // With CRLF line ends the '\r' would otherwise become an extra Enter key at the end of a
        // "type" line.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // body serves the blank and comment test and the error message only. The text items are
        // cut from raw, so their trailing blanks survive.
        std::string_view body = trim(raw);
        if (body.empty() || body.front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        // Never returns, so the code after a failed check can rely on the values being good.
        auto fail = [&](const std::string& why) {
            throw ScriptError("key script line " + std::to_string(lineNo) + ": " + why + ": \"" +
                              std::string(body) + "\"");
        };
        // The command word, and for the text items everything after its one blank.
        std::string_view left = raw;
        while (!left.empty() && std::isspace(static_cast<unsigned char>(left.front()))) left.remove_prefix(1);
        // Just one separator is dropped: "type  a" with two blanks gives the keys " " and "a".
        size_t sp = left.find_first_of(" \t");
        const std::string command = lower(left.substr(0, sp));
        // npos + 1 wraps to 0, so without this test a lone command word would get itself as its
        // text.
        const std::string_view rest = sp == std::string_view::npos ? std::string_view() : left.substr(sp + 1);
        const std::vector<std::string_view> args = words(rest);

        ScriptItem item;
        item.line = lineNo;
        if (command == "type" || command == "line") {
            for (char c : rest) {
                item.kind = ScriptItem::Kind::Key;
                item.text = std::string(1, c);
                items.push_back(item);
            }
            // A bare "line" skips the loop above and still gives an Enter key, since Key is the
            // default kind. "line ok" gives three items: "o", "k" and "\r".
            if (command == "line") {
                item.text = "\r";
                items.push_back(item);
            }
        } else if (command == "typeahead") {
            item.kind = ScriptItem::Kind::Typeahead;
            item.text = std::string(rest);
            items.push_back(item);
        } else if (command == "key") {
            item.kind = ScriptItem::Kind::Key;
            if (args.size() == 2 && lower(args[0]) == "char") {
                int code;
                // toInt comes first so that code is read only once it has been set.
                if (!toInt(args[1], code) || code < 0 || code > 255) fail("character code must be 0..255");
                // Code 0 gives a string of one zero byte, which isExtended does not take for an
                // extended key because that needs two characters.
                item.text = std::string(1, static_cast<char>(code));
            } else if (args.size() == 1) {
                item.text = keyByName(args[0]);
                if (item.text.empty()) fail("unknown key name");
            } else {
                fail("expected one key name");
            }
            items.push_back(item);
        } else if (command == "mouse") {
            item.kind = ScriptItem::Kind::Motion;
            if (args.size() != 2 || !toInt(args[0], item.dx) || !toInt(args[1], item.dy)) {
                fail("expected two whole numbers");
            }
            items.push_back(item);
        } else if (command == "pointer") {
            item.kind = ScriptItem::Kind::Pointer;
            if (args.size() != 2 || !toInt(args[0], item.dx) || !toInt(args[1], item.dy) ||
                std::abs(item.dx) > kFarthestPixel || std::abs(item.dy) > kFarthestPixel) {
                fail("expected two whole numbers of pixels");
            }
            items.push_back(item);
        } else if (command == "wheel") {
            item.kind = ScriptItem::Kind::Wheel;
            const std::string modifier = args.size() == 3 ? lower(args[2]) : "";
            // An unknown third word leaves the value at 0, which is how the check below tells
            // "wheel 0 1 alt" from a plain "wheel 0 1".
            item.value = modifier == "ctrl" ? WheelCtrl : modifier == "shift" ? WheelShift : 0;
            if (args.size() < 2 || args.size() > 3 || !toInt(args[0], item.dx) || !toInt(args[1], item.dy) ||
                (args.size() == 3 && item.value == 0) || std::abs(item.dx) > kMostWheelSteps ||
                std::abs(item.dy) > kMostWheelSteps) {
                fail("expected two whole numbers of steps, then ctrl or shift");
            }
            items.push_back(item);
        } else if (command == "press" || command == "release") {
            item.kind = command == "press" ? ScriptItem::Kind::Hold : ScriptItem::Kind::Release;
            // The count is tested before args[0] is touched; the button is stored in the same
            // condition, and -1 for an unknown name fails it.
            if (args.size() != 1 || (item.value = buttonByName(args[0])) < 0) {
                fail("expected left, right or middle");
            }
            items.push_back(item);
        } else if (command == "click" || command == "dclick") {
            // A double click stays a single item; its second press is not listed separately.
            item.kind = command == "click" ? ScriptItem::Kind::Press : ScriptItem::Kind::DoublePress;
            if (args.size() != 1 || (item.value = buttonByName(args[0])) < 0) {
                fail("expected left, right or middle");
            }
            items.push_back(item);
        } else if (command == "wait") {
            item.kind = ScriptItem::Kind::Wait;
            // Written as !(x >= 0) because each comparison with nan is false, so x < 0 would let
            // nan through. Infinity fails the upper limit, while 86400 itself passes.
            if (args.size() != 1 || !toDouble(args[0], item.seconds) || !(item.seconds >= 0) ||
                item.seconds > kLongestWait) {
                fail("expected a number of seconds up to a day");
            }
            items.push_back(item);
        } else if (command == "screenshot") {
            item.kind = ScriptItem::Kind::Screenshot;
            // Takes the rest of the line rather than one word, so a file name may contain blanks.
            item.text = std::string(trim(rest));
            if (item.text.empty()) fail("expected a file name");
            items.push_back(item);
        } else if (command == "buttons") {
            item.kind = ScriptItem::Kind::Buttons;
            if (args.size() != 1 || !toInt(args[0], item.value) || item.value < 0 || item.value > 3) {
                fail("expected 0..3 buttons");
            }
            items.push_back(item);
        } else {
            fail("unknown item");
        }
        if (end == text.size()) break;
    }
    return items;
}

}  // namespace zeb
