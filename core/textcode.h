// The characters of a model text. Texts are bytes: UTF-8 when a file was
// written by a text editor of today, single bytes when typed into the editor
// (which stores the PC characters of its keyboard) or written in ISO Latin-1.
#pragma once

#include <string>
#include <string_view>

namespace zeb {

// The Unicode characters of a text. A text that is valid UTF-8 is read as
// UTF-8. Any other text is read byte by byte as ISO Latin-1, except the bytes
// 0x80..0x9F, which are control codes in Latin-1 and are read as the PC
// characters the editor's keyboard stores there (0x82 is "é", 0x81 "ü").
std::u32string modelTextCharacters(std::string_view text);

// The text in ISO Latin-1, one byte per character; a character that Latin-1
// does not have becomes "?".
std::string latin1Text(std::string_view text);

}  // namespace zeb
