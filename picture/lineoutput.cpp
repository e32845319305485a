/*
 * Sends each buffered line out in one write.
 */
#include "picture/lineoutput.h"

#include "platform/files.h"

namespace zeb {

void LineOutput::end() {
    text_ += "\r\n";
    out_.write(text_);
    // Otherwise the next line would repeat this one.
    text_.clear();
}

}  // namespace zeb
