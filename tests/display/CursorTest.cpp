// Cursors by framework id, the double-click and caret times.
#include "DisplayFixture.h"

#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/ui/UCaret.h"
#include "framework/ui/UCursor.h"
#include "framework/ui/UMouse.h"

namespace {

using platform::display::PointerShape;

// Sets state through static calls on UCursor, UMouse and UCaret and reads the outcome back from
// the off-screen display, the cursor per window. The current cursor isn't held by the fixture, so
// the tests that change it set id 0 before they end.
struct CursorTest : DisplayFixture {};

TEST_F(CursorTest, SystemShapes)
{
    SWindowRecord* w = Make(kLayerDocument);
    struct SCase {
        Int16 id;
        PointerShape shape;
    } cases[] = {{1, PointerShape::IBeam},   {2, PointerShape::Cross},  {3, PointerShape::Cross},
                 {4, PointerShape::Wait},    {5, PointerShape::No},     {6, PointerShape::SizeAll},
                 {7, PointerShape::SizeWE},  {8, PointerShape::SizeNS}, {9, PointerShape::SizeNWSE},
                 {10, PointerShape::SizeNESW}, {13, PointerShape::Arrow}, {0, PointerShape::Arrow}};
    for (const SCase& c : cases) {
        UCursor::Set(c.id);
        // The shape can't tell 2 from 3, both Cross, or 13 from 0, both Arrow, so the id is read
        // back too.
        EXPECT_EQ(UCursor::Get(), c.id);
        EXPECT_EQ(display.GetPointerShape(w->window), int(c.shape)) << c.id;
    }
    // No item 11: the cursor and the id stay.
    UCursor::Set(7);
    UCursor::Set(11);
    EXPECT_EQ(UCursor::Get(), 7);
    EXPECT_EQ(display.GetPointerShape(w->window), int(PointerShape::SizeWE));
    UCursor::Set(0);
}

TEST_F(CursorTest, TheProgramsOwnCursorsFromTheDataFile)
{
    static constexpr CPstr name = "Data//mlc19.dat"_pstr;
    SRezFile* file = URez::OpenFromPath(name);
    SWindowRecord* w = Make(kLayerDocument);
    struct SCase {
        Int16 id;
        int width, height, hotX, hotY;
    } cases[] = {{16, 16, 16, 4, 0}, {17, 32, 32, 15, 15}, {18, 32, 32, 15, 15}};
    for (const SCase& c : cases) {
        UCursor::Set(c.id);
        EXPECT_EQ(UCursor::Get(), c.id);
        const auto* image = display.GetCursorImage(w->window);
        ASSERT_NE(image, nullptr) << c.id;
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        EXPECT_EQ(image->hotX, c.hotX);
        EXPECT_EQ(image->hotY, c.hotY);
        // The hot spot is on the drawing, not on a transparent pixel.
        const std::size_t rowBytes = std::size_t(c.width + 7) / 8;
        // Rows are whole bytes with the leftmost pixel in the high bit. Id 17 has rowBytes 4 and
        // hot spot 15, 15: byte 15 * 4 + 1 = 61, bit 0x80 >> 7 = 0x01.
        EXPECT_TRUE(image->mask[std::size_t(c.hotY) * rowBytes + std::size_t(c.hotX / 8)] & (0x80 >> (c.hotX % 8)))
            << c.id;
    }
    // The cursor leaves the file's ids before the file is closed.
    UCursor::Set(0);
    URez::Close(file);
}

TEST_F(CursorTest, TimesFromTheDesktopElseDefaults)
{
    EXPECT_EQ(UMouse::GetDoubleClickTime(), 500u);
    EXPECT_EQ(UCaret::GetBlinkTime(), 530u);
    display.SetSettings(250, 1200);
    EXPECT_EQ(UMouse::GetDoubleClickTime(), 250u);
    EXPECT_EQ(UCaret::GetBlinkTime(), 1200u);
    display.SetSettings(0, 0);
}

} // namespace
