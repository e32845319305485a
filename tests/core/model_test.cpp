// Model tables: sizing, clearing, highest used rows, built-in kind tables.
#include "core/model.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace zeb {
namespace {

TEST(ModelTables, ModsizeIsClampedAndSizesAllThreeTables) {
    const int cases[][2] = {
        // asked, got
        {0, 50}, {-7, 50}, {20, 50}, {50, 50}, {200, 200}, {1000, 1000},
        {Model::MaxModsize, Model::MaxModsize}, {Model::MaxModsize + 1, Model::MaxModsize}, {100000, Model::MaxModsize},
    };
    for (const auto& c : cases) {
        Model m(c[0]);
        EXPECT_EQ(m.modsize(), c[1]) << "asked " << c[0];
        EXPECT_LE(m.items.size(), static_cast<size_t>(c[1]) + 1);
        m.holdAllRows();
        EXPECT_EQ(m.items.size(), static_cast<size_t>(c[1]) + 1);
        EXPECT_EQ(m.links.size(), static_cast<size_t>(c[1]) + 1);
        EXPECT_EQ(m.contacts.size(), static_cast<size_t>(c[1]) + 5);
    }
    // Contact row numbers are stored in 16-bit columns (itemcon, linkfromcon).
    EXPECT_LE(Model(Model::MaxModsize).contactRows(), 32767);
}

TEST(ModelTables, TablesGrowAsTheyFillUpToTheCapacity) {
    Model m(Model::MaxModsize);
    EXPECT_LT(m.items.size(), 1000u) << "a new model holds few rows";
    const Model& view = m;
    // A row beyond those held reads as a free row and adds none.
    EXPECT_EQ(view.item(20000), Element{});
    EXPECT_EQ(view.link(Model::MaxModsize), Link{});
    EXPECT_EQ(view.contact(m.contactRows()), Contact{});
    EXPECT_LT(m.items.size(), 1000u);
    // Writing a row holds it, and every row below it.
    m.item(20000).itemt = KindInput;
    EXPECT_GE(m.items.size(), 20001u);
    EXPECT_LE(m.items.size(), static_cast<size_t>(Model::MaxModsize) + 1);
    EXPECT_EQ(m.highestElement(), 20000);
    EXPECT_EQ(view.item(19999), Element{});
    m.contact(m.contactRows()).owner = 3;
    EXPECT_EQ(m.contacts.size(), static_cast<size_t>(m.contactRows()) + 1);
    EXPECT_EQ(m.highestContact(), m.contactRows());
    // The capacity stays the limit, for reading and for writing.
    EXPECT_THROW(m.item(Model::MaxModsize + 1), std::out_of_range);
    EXPECT_THROW(view.item(Model::MaxModsize + 1), std::out_of_range);
    EXPECT_THROW(m.link(-1), std::out_of_range);
    EXPECT_THROW(m.contact(m.contactRows() + 1), std::out_of_range);
}

TEST(ModelTables, NewTablesAreFree) {
    Model m(50);
    EXPECT_EQ(m.contactRows(), 54);
    EXPECT_EQ(m.highestElement(), 0);
    EXPECT_EQ(m.highestLink(), 0);
    EXPECT_EQ(m.highestContact(), 0);
    for (int c = 1; c <= m.contactRows(); ++c) {
        EXPECT_EQ(m.contact(c).x, FreeContactX);
        EXPECT_EQ(m.contact(c).owner, 0.0f);
    }
}

// Each table has its own mark for a used row: itemt, linkfrom and owner. The search must pass over
// free rows, so elements 3 and 7 give 7, and row 60 no longer counts once its kind is KindFree.
TEST(ModelTables, HighestUsedRowsSkipHoles) {
    Model m(60);
    m.item(3).itemt = KindBlock;
    m.item(7).itemt = KindInput;
    m.item(60).itemt = KindLabel;
    m.item(60).itemt = KindFree;  // freed again
    m.link(2).linkfrom = -3;      // an inverted wire counts as used
    m.link(5).linkfrom = 0;
    m.link(5).linkto = 7;         // only linkfrom marks a row used
    m.contact(64).owner = 7;      // the last reserve row
    EXPECT_EQ(m.highestElement(), 7);
    EXPECT_EQ(m.highestLink(), 2);
    EXPECT_EQ(m.highestContact(), 64);
}

// clear() returns the sketch flag as it was before the call and then resets it, which is why the
// second call returns false.
TEST(ModelTables, ClearKeepsSizesAndReportsSketch) {
    Model m(50);
    // This reference is read again after clear(), so clear() must reset the rows in place and not
    // reallocate the table.
    Element& e = m.item(4);
    e = Element{KindBlock, 10, -20, 8, 5, East, 3, "G", "G(s)", "1", "s+1"};
    m.link(1) = Link{4, 1, 4, 2, 5, 6};
    m.contact(3) = Contact{1, 2, 4, 1};
    m.sketch = true;

    EXPECT_TRUE(m.clear());
    EXPECT_FALSE(m.sketch);
    EXPECT_EQ(e.itemt, 0);
    EXPECT_EQ(e.itemx, 0);
    EXPECT_EQ(e.itemy, 0);
    EXPECT_TRUE(e.itemtxt.empty() && e.itemset.empty() && e.itemnum.empty() && e.itemden.empty());
    EXPECT_EQ(e.itemw, 8);  // half-sizes and direction are left as they were
    EXPECT_EQ(e.itemd, East);
    const Link& l = m.link(1);
    // The bitwise OR of the six columns is 0 just when each of them is 0.
    EXPECT_EQ(l.linkfrom | l.linkfrompin | l.linkto | l.linktopin | l.linkfromcon | l.linktocon, 0);
    EXPECT_EQ(m.contact(3).x, FreeContactX);
    EXPECT_EQ(m.highestContact(), 0);
    EXPECT_FALSE(m.clear());  // a block diagram stays one
}

// The blanks at the end of the names belong to them, since they appear in the element lines of the
// model file. Numbers outside the kinds must give an empty name and no pins.
TEST(KindTables, NamesAndPins) {
    const struct {
        int kind;
        const char* name;
        int pins;
    } cases[] = {
        {KindInput, "In ", 1}, {KindOutput, "Out", 1}, {KindCorner, "Cor", 1}, {KindBlock, "G(s)  ", 2},
        {KindSummer, "Sum", 4}, {KindLabel, "Lab ", 0}, {KindJunction, "Jun", 1}, {KindCircle, "Cir", 0},
        {0, "", 0}, {9, "", 0}, {-1, "", 0}, {32767, "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(kindName(c.kind)), c.name) << c.kind;
        EXPECT_EQ(pinCount(c.kind), c.pins) << c.kind;
    }
}

}  // namespace
}  // namespace zeb
