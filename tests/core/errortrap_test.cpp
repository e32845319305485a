// The error trap's message table.
#include "core/errortrap.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

// Runs a table of error numbers through errorMessage and compares the text for each. Different
// numbers may share a text, as 24, 25 and 27 do, and a number without one, such as 0 or -1, gives
// an empty string.
TEST(ErrorMessage, TableOfNumbers) {
    const struct {
        int number;
        const char* message;
    } cases[] = {
        {7, "Out of memory"},
        {11, "Delete one of a set of overlapping contacts"},
        {24, "Device problem"},
        {25, "Device problem"},
        {27, "Device problem"},
        {28, "I/O problem"},
        {52, "I/O problem"},
        {53, "File not found"},
        {54, "I/O problem"},
        {61, "I/O problem"},
        {75, "I/O problem"},
        {76, "Path not found"},
        {77, ""},
        {23, ""},
        {6, ""},
        {5, ""},
        {0, ""},
        {-1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(errorMessage(c.number), c.message) << c.number;
}

}  // namespace
}  // namespace zeb
