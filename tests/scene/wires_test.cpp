#include "scene/wires.h"

#include <gtest/gtest.h>

#include "tests/common/writer_fixture.h"

namespace zeb {
namespace {

TEST(WireEnds, ComeFromTheResolvedContactRows) {
    Model model(50);
    testing::exampleModel(model);
    WireEnds ends;
    ASSERT_TRUE(wireEnds(model, 2, ends));
    EXPECT_EQ(ends.x1, 8.0f);   // the block's output pin
    EXPECT_EQ(ends.x2, 40.0f);  // the output element
    EXPECT_TRUE(ends.arrowhead);
    EXPECT_FALSE(ends.negative);

    // The ends are the rows the resolution chose, not a search of their own.
    model.link(2).linktocon = 1;
    ASSERT_TRUE(wireEnds(model, 2, ends));
    EXPECT_EQ(ends.x2, -40.0f);

    testing::addWire(model, 3, 2, 3, 3, 1);  // a block has no pin 3
    EXPECT_FALSE(resolveAllWires(model).complete);
    EXPECT_FALSE(wireEnds(model, 3, ends));
    model.link(3).linkfromcon = 2;
    model.link(3).linktocon = 60;  // outside the table
    EXPECT_FALSE(wireEnds(model, 3, ends));
}

}  // namespace
}  // namespace zeb
