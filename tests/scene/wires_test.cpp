#include "scene/wires.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/common/writer_fixture.h"

namespace zeb {
namespace {

// The rule the index stands for: the first row from 1 whose owner and pin lie
// within 0.01 of the element and pin numbers.
int firstMatchingRow(const Model& model, int element, int pin) {
    for (int c = 1; c < static_cast<int>(model.contacts.size()); ++c) {
        const Contact& row = model.contact(c);
        if (std::fabs(row.pin - float(pin)) + std::fabs(row.owner - float(element)) <= 0.01f) return c;
    }
    return 0;
}

void setRow(Model& model, int c, float owner, float pin) {
    Contact& row = model.contact(c);
    row.x = float(c);
    row.y = 0;
    row.owner = owner;
    row.pin = pin;
}

// Rows a damaged or hand-made table can hold: the same pin twice, owners and
// pins a little off their integers (inside and outside the tolerance, and
// split between the two), free rows, numbers far out of range.
TEST(ContactIndex, FindsTheSameRowAsASearchFromTheTop) {
    Model model(50);
    setRow(model, 3, 7, 2);
    setRow(model, 5, 7, 2);             // a later duplicate: row 3 stays the answer
    setRow(model, 6, 7.004f, 1.004f);   // 0.008 off: matches (7, 1)
    setRow(model, 8, 9.006f, 1.006f);   // 0.012 off: matches nothing
    setRow(model, 9, 9, 1);             // so (9, 1) is here
    setRow(model, 10, 11.5f, 1);        // halfway: matches nothing
    setRow(model, 12, -3, -1);          // negative numbers
    setRow(model, 13, 1e9f, 1);         // beyond 16 bits
    setRow(model, 14, 12, 40000);
    // The edges of the array of the model's own owners and pins, and past them.
    setRow(model, 15, 50, 4);
    setRow(model, 16, 50, 5);
    setRow(model, 17, 51, 1);
    setRow(model, 18, 50, 4);           // a later duplicate at the edge
    setRow(model, 19, 0, 4);
    ContactIndex index(model);

    for (int element : {-4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 49, 50, 51, 52}) {
        for (int pin = -2; pin <= 6; ++pin) {
            EXPECT_EQ(index.find(element, pin), firstMatchingRow(model, element, pin))
                << "element " << element << " pin " << pin;
        }
    }
    EXPECT_EQ(index.find(7, 2), 3);
    EXPECT_EQ(index.find(9, 1), 9);
    EXPECT_EQ(index.find(50, 4), 15);
    EXPECT_EQ(index.find(50, 5), 16);
    EXPECT_EQ(index.find(51, 1), 17);
    EXPECT_EQ(index.find(0, 0), 1);  // a free row owns nothing, as a search from the top finds
}

TEST(ContactIndex, WireEndsFromDerivedContacts) {
    Model model(50);
    testing::exampleModel(model);
    ContactIndex index(model);
    WireEnds ends;
    ASSERT_TRUE(wireEnds(model, index, 2, ends));
    EXPECT_EQ(ends.x1, 8.0f);   // the block's output pin
    EXPECT_EQ(ends.x2, 40.0f);  // the output element
    EXPECT_TRUE(ends.arrowhead);

    testing::addWire(model, 3, 2, 3, 3, 1);  // a block has no pin 3
    EXPECT_FALSE(wireEnds(model, index, 3, ends));
}

}  // namespace
}  // namespace zeb
