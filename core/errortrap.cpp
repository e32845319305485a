// The error trap's message for each error number.
#include "core/errortrap.h"

namespace zeb {

std::string errorMessage(int number) {
    switch (number) {
    case 7: return "Out of memory";
    case 11: return "Delete one of a set of overlapping contacts";
    case 53: return "File not found";
    case 76: return "Path not found";
    default: break;
    }
    if (number >= 24 && number <= 27) return "Device problem";
    if (number >= 28 && number <= 75) return "I/O problem";
    return "";
}

}  // namespace zeb
