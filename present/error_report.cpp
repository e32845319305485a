#include "present/error_report.h"

#include "base/error.h"
#include "core/errortrap.h"
#include "core/numfmt.h"
#include "platform/console.h"

namespace zeb {
namespace {

constexpr int kNumberColumn = 70;

}  // namespace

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
