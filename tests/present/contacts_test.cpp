// The contacts' messages on the console, each on a line of its own.
#include "present/contacts.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "tests/core/recording_console.h"

namespace zeb {
namespace {

using test::RecordingConsole;

TEST(ContactsShown, EveryLineInOrderAndTheOutcome) {
    RecordingConsole con;
    EXPECT_FALSE(present(con, ContactsReport{false, {"WARNING: Only  4  contacts left. Use `u' to check",
                                                     "Insufficient contacts. Use `u' to check"}}));
    EXPECT_EQ(con.text,
              "WARNING: Only  4  contacts left. Use `u' to check\n"
              "Insufficient contacts. Use `u' to check\n");
    con.text.clear();
    EXPECT_TRUE(present(con, ContactsReport{}));
    EXPECT_EQ(present(con, WireResolution{Resolve::Ok, ""}), Resolve::Ok);
    EXPECT_EQ(con.text, "");
}

}  // namespace
}  // namespace zeb
