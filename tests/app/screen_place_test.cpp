// Where a window's frame goes in a screen's free area: the designed place
// and size where they fit, moved and then shrunk where they do not.
#include "app/gui/screen_place.h"

#include <QRect>

#include <gtest/gtest.h>

namespace fazorys {
namespace {

// Runs one table of frames through FrameInside. Each row gives a designed rectangle, a free area
// and the exact result wanted, and the loop also asks that the area contain the result, so a wrong
// expectation in the table would show up too. Position and size are judged apart in each
// direction.
TEST(FrameInside, KeepsWhatFitsMovesWhatLiesOutsideAndShrinksOnlyWhatIsLarger)
{
    struct Case
    {
        const char *what;
        QRect designed, available, expected;
    };
    // Rows read left, top, width, height. For the laptop, 748 + 950 passes 1366, so left becomes
    // 1366 - 950 = 416; the height 860 exceeds 768, so it becomes 768 from the top.
    const Case cases[] = {
        {"fits: as designed", {0, 1, 1370, 749}, {0, 0, 1920, 1080}, {0, 1, 1370, 749}},
        {"fits exactly", {0, 0, 1024, 768}, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
        {"past the right and the bottom edge: moved", {900, 500, 400, 300}, {0, 0, 1024, 768}, {624, 468, 400, 300}},
        {"before the left and the top edge: moved", {-9, -20, 400, 300}, {0, 0, 1024, 768}, {0, 0, 400, 300}},
        {"taller than the screen: at its top, lower, as wide", {748, 182, 950, 860}, {0, 0, 1920, 768},
         {748, 0, 950, 768}},
        {"the waveforms on a laptop: moved left, lower", {748, 182, 950, 860}, {0, 0, 1366, 768}, {416, 0, 950, 768}},
        {"larger both ways: the whole area", {0, 1, 1382, 784}, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
        {"a panel above and a screen to the left", {0, 1, 400, 300}, {1366, 32, 1280, 688}, {1366, 32, 400, 300}},
        {"a screen to the right, taller than its free area", {1500, 10, 300, 900}, {1366, 32, 1280, 688},
         {1500, 32, 300, 688}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QRect placed = FrameInside(c.designed, c.available);
        EXPECT_EQ(placed, c.expected);
        EXPECT_TRUE(c.available.contains(placed));
    }
}

} // namespace
} // namespace fazorys
