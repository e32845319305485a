// The common part of the error trap: what every trapping program prints for a
// failure before it returns to its safe point.
#include "core/errortrap.h"

#include "base/error.h"
#include "core/numfmt.h"
#include "platform/console.h"

namespace zeb {
namespace {

constexpr int kNumberColumn = 70;

}  // namespace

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

void reportError(const ZebError& error, Console& console) {
    console.print(errorMessage(error.number()));
    // The numbers go to column 70 of the same row, or of the next row when
    // the text already reaches past it.
    if (console.column() > kNumberColumn) console.newline();
    for (int guard = 0; console.column() < kNumberColumn && guard < kNumberColumn; ++guard) {
        console.print(" ");
    }
    console.print(printForm(static_cast<double>(error.number())) + " " +
                  printForm(static_cast<double>(error.location())));
    console.newline();
}

}  // namespace zeb
