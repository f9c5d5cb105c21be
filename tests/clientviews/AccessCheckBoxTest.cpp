// The account editor's access boxes: each right's bit of the access set.
#include "tests/support/ManualLoop.h"

#include "client/views/CMyAccessCheckBoxView.h"
#include "framework/ui/UWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Owner : CViewHandler {
    std::vector<SHitRecord> hits;
    void HandleViewHit(CView*, const SHitRecord* hit) override { hits.push_back(*hit); }
};

TEST(AccessCheckBox, MarksAndReadsItsRightsBit)
{
    struct Case {
        Uint32 right;
        Uint32 byte;
        Uint8 mask;
    } cases[] = {{0, 0, 0x80}, {7, 0, 0x01}, {27, 3, 0x10}, {39, 4, 0x01}, {40, 5, 0x80}};
    for (const Case& c : cases) {
        CMyAccessCheckBoxView box(nullptr, {16, 0, 210, 18});
        box.accessBit = c.right;
        Uint8 access[8] = {};
        access[c.byte] = c.mask;
        box.ReadAccess(access);
        EXPECT_EQ(box.GetMark(), kMarkOn) << c.right;
        // every other bit set leaves it clear
        Uint8 others[8];
        for (Uint8& b : others)
            b = 0xFF;
        others[c.byte] = Uint8(~c.mask);
        box.ReadAccess(others);
        EXPECT_EQ(box.GetMark(), kMarkClear) << c.right;

        box.SetMark(kMarkOn);
        Uint8 out[8] = {};
        box.WriteAccess(out);
        for (Uint32 i = 0; i < 8; ++i)
            EXPECT_EQ(out[i], i == c.byte ? c.mask : 0) << c.right << " byte " << i;
        box.SetMark(kMarkClear);
        box.WriteAccess(others);
        EXPECT_EQ(others[c.byte], Uint8(~c.mask)) << "the other bits stay";
    }
}

TEST(AccessCheckBox, AClickTogglesAndReportsAsItsCheckBox)
{
    ManualLoop loop;
    Owner owner;
    CMyAccessCheckBoxView box(&owner, {16, 0, 210, 18});
    box.accessBit = 39;
    box.SetVisible(true);
    box.SetState(kViewActive);
    SMouseEvent e;
    e.button = kMouseButtonPrimary;
    box.MouseEnter(e);
    box.MouseDown(e);
    box.MouseUp(e);
    EXPECT_EQ(box.GetMark(), kMarkOn);
    ASSERT_EQ(owner.hits.size(), 1u);
    EXPECT_EQ(owner.hits[0].type, kHitChanged);
    Uint8 out[8] = {};
    box.WriteAccess(out);
    EXPECT_EQ(out[4], 0x01);
}

} // namespace
