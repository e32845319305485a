/*
 * Gathers the pieces of a line in one growing buffer and hands the finished line to the output
 * file in a single write.
 */
#include "converter/lineoutput.h"

#include "platform/files.h"

namespace zeb {

char* LineOutput::room(size_t count) {
    if (text_.size() < length_ + count) text_.resize(2 * (length_ + count));
    return text_.data() + length_;
}

void LineOutput::append(std::initializer_list<LinePiece> pieces) {
    size_t count = 0;
    for (const LinePiece& p : pieces) count += p.room();
    char* at = room(count);
    for (const LinePiece& p : pieces) at = p.put(at);
    // A number may take less than the room reserved, so the length comes from where the last piece
    // ended.
    length_ = static_cast<size_t>(at - text_.data());
}

void LineOutput::appendBlanks(size_t count) {
    std::memset(room(count), ' ', count);
    length_ += count;
}

void LineOutput::end() {
    char* at = room(2);
    at[0] = '\r';
    at[1] = '\n';
    out_.write(std::string_view(text_.data(), length_ + 2));
    length_ = 0;
}

}  // namespace zeb
