/*
 * Takes keys out oldest first; an empty buffer gives an empty string or a count of zero.
 */
#include "platform/keyboard.h"

namespace zeb {

std::string Keyboard::take() {
    if (buffer_.empty()) return {};
    std::string key = std::move(buffer_.front());
    buffer_.pop_front();
    return key;
}

int Keyboard::discard(int n) {
    int thrown = 0;
    while (thrown < n && !buffer_.empty()) {
        buffer_.pop_front();
        ++thrown;
    }
    return thrown;
}

}  // namespace zeb
