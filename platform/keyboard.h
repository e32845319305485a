// The type-ahead buffer of keys. A key is one character, or a zero byte
// followed by a scan code ("\0H" is Up) for extended keys.
#pragma once

#include <deque>
#include <string>

namespace zeb {

// Scan codes of the extended keys the programs use.
namespace scan {
inline constexpr char F1 = 59, F2 = 60, F3 = 61, F10 = 68;
inline constexpr char F5 = 63, F6 = 64;
inline constexpr char Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77;
inline constexpr char End = 79, Down = 80, PgDn = 81, Ins = 82, Del = 83;
}  // namespace scan

inline std::string extendedKey(char scanCode) { return std::string(1, '\0') + scanCode; }
inline bool isExtended(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }

class Keyboard {
public:
    void push(const std::string& key) { buffer_.push_back(key); }
    // Puts a key taken too early back in front of the others.
    void putBack(const std::string& key) { buffer_.push_front(key); }
    bool empty() const { return buffer_.empty(); }
    size_t size() const { return buffer_.size(); }
    // Takes the next key, "" when none.
    std::string take();
    // The next key without taking it, "" when none.
    std::string peek() const { return buffer_.empty() ? std::string() : buffer_.front(); }
    // Throws away up to n keys; returns how many were thrown away.
    int discard(int n);

private:
    std::deque<std::string> buffer_;
};

}  // namespace zeb
