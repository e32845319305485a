// Clean UTF-8 text (typeset/modeltext.h) as XML character data.
#pragma once

#include <string>
#include <string_view>

#include "typeset/modeltext.h"

namespace zeb {

// UTF-8 text escaped for XML content and attribute values: & < > " become
// entity references. The text must already be clean (see modelTextUtf8).
std::string xmlEscaped(std::string_view utf8);

}  // namespace zeb
