/*
 * Checks where the parts of a scroll bar lie, which part a point hits and what value a dragged
 * thumb stands for, then compares drawn scroll bars, check boxes, focus rectangles and push
 * buttons pixel by pixel. The geometry tests ask UAppearance for rectangles through Part and need
 * no image. The face tests draw into a white Image and turn a piece of it into letters with Greys,
 * so that the expected picture can be read in the source.
 */
#include "PixelArt.h"

#include "framework/ui/UAppearance.h"

#include <gtest/gtest.h>

#include <string>

using pixelart::Image;
using pixelart::Rows;

namespace {

// The grey scheme as letters: '.' white, 'L' face, 'S' shadow, 'D' dark
// shadow, '#' black, '?' anything else.
std::string Greys(const Image& img, const SRect& r)
{
    std::string s;
    for (Int32 y = r.top; y < r.bottom; ++y) {
        for (Int32 x = r.left; x < r.right; ++x) {
            switch (img.At(x, y)) {
            case 0xFFFFFF: s += '.'; break;
            case 0xC0C0C0: s += 'L'; break;
            case 0x808080: s += 'S'; break;
            case 0x404040: s += 'D'; break;
            case 0x000000: s += '#'; break;
            default: s += '?';
            }
        }
        s += '\n';
    }
    return s;
}

// Parts 1 and 2 are the arrow cells at the start and the end of the bar, 4 and 3 the second pair
// just inside them, 5 and 6 the page areas before and after the thumb, and 7 the thumb. A part the
// bar has no room for, or an unknown number such as 99, comes back as an empty rectangle.
SRect Part(const SRect& bar, const SScrollBarInfo& info, Uint32 part)
{
    SRect r;
    UAppearance::GetScrollBarPart(bar, info, part, r);
    return r;
}

TEST(ScrollBar, PartsByLength)
{
    // The heights sit on and just below the limits: 30 has none of these parts and 31 has arrows,
    // 127 has one pair of arrows and 128 has two.
    struct Case {
        Int32 height;
        bool arrows, doubleArrows, thumb;
    } cases[] = {
        {30, false, false, false}, {31, true, false, false}, {62, true, false, true},
        {127, true, false, true},  {128, true, true, true},
    };
    const SScrollBarInfo info{0, 100, 10, 100, 0};
    for (const Case& c : cases) {
        const SRect bar{0, 0, 16, c.height};
        EXPECT_EQ(!Part(bar, info, 1).IsEmpty(), c.arrows) << c.height;
        EXPECT_EQ(!Part(bar, info, 3).IsEmpty(), c.doubleArrows) << c.height;
        EXPECT_EQ(!Part(bar, info, 4).IsEmpty(), c.doubleArrows) << c.height;
        EXPECT_EQ(!Part(bar, info, 7).IsEmpty(), c.thumb) << c.height;
    }
    // 128: the second pair sits inside the first, sharing a border line
    const SRect bar{0, 0, 16, 128};
    EXPECT_EQ(Part(bar, info, 4), (SRect{0, 15, 16, 31}));
    EXPECT_EQ(Part(bar, info, 3), (SRect{0, 97, 16, 113}));
    EXPECT_EQ(Part(bar, info, 5).top, 30);
    EXPECT_EQ(Part(bar, info, 6).bottom, 98);
    EXPECT_EQ(Part(bar, info, 99), kZeroRect);
}

TEST(ScrollBar, ThumbSizeAndPlace)
{
    // a 120-pixel bar: single arrows, track from 15 to 105, 90 long
    const SRect bar{0, 0, 16, 120};
    // The thumb's length is track * visible / total, the third and fourth numbers: 90 * 50 / 100 =
    // 45, so 15..60. Its start moves over the remaining 45 pixels by value / maximum: 45 * 50 /
    // 100 = 22, which gives 37..82 for the last case.
    struct Case {
        SScrollBarInfo info;
        SRect thumb;
    } cases[] = {
        {{0, 100, 50, 100, 0}, {0, 15, 16, 60}},     // half visible: half the track
        {{0, 100, 1, 1000, 0}, {0, 15, 16, 31}},     // never below 16
        {{0, 100, 500, 100, 0}, {0, 15, 16, 105}},   // all visible: the whole track
        {{100, 100, 50, 100, 0}, {0, 60, 16, 105}},  // value at the maximum: at the end
        {{7, 0, 50, 100, 0}, {0, 60, 16, 105}},      // no maximum: at the end
        {{50, 100, 50, 100, 0}, {0, 37, 16, 82}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Part(bar, c.info, 7), c.thumb) << c.info.value << " " << c.info.visible;
        // the page areas overlap the thumb by one pixel
        EXPECT_EQ(Part(bar, c.info, 5).bottom, c.thumb.top + 1);
        EXPECT_EQ(Part(bar, c.info, 6).top, c.thumb.bottom - 1);
    }
    // horizontal bars lie along x
    EXPECT_EQ(Part({0, 0, 120, 16}, {0, 100, 50, 100, 0}, 7), (SRect{15, 0, 60, 16}));
}

TEST(ScrollBar, HitTest)
{
    const SRect bar{0, 0, 16, 120};
    const SScrollBarInfo info{50, 100, 50, 100, 0}; // thumb 37..82
    // Where parts share pixels, the arrows win over the page areas and those win over the thumb:
    // 15 belongs to part 1, and 37 and 81, the thumb's first and last lines, answer as 5 and 6.
    struct Case {
        Int32 y;
        Uint32 part;
    } cases[] = {
        {0, 1}, {15, 1}, {16, 5}, {37, 5}, {38, 7}, {80, 7}, {81, 6}, {103, 6}, {104, 2}, {119, 2}, {120, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UAppearance::FindScrollBarPart(bar, info, {5, c.y}), c.part) << c.y;
    // too short for anything, or a track without thumb: nothing answers
    EXPECT_EQ(UAppearance::FindScrollBarPart({0, 0, 16, 30}, info, {5, 5}), 0u);
    // A bar 60 high has arrows but no thumb, so its track answers 0 while the arrow at y 2 still
    // answers 1.
    EXPECT_EQ(UAppearance::FindScrollBarPart({0, 0, 16, 60}, info, {5, 30}), 0u);
    EXPECT_EQ(UAppearance::FindScrollBarPart({0, 0, 16, 60}, info, {5, 2}), 1u);
}

TEST(ScrollBar, DraggedThumbValue)
{
    const SRect bar{0, 0, 16, 120};
    const SScrollBarInfo info{0, 1000, 50, 100, 0}; // thumb 15..60, travels 15..60
    // The grab offset is how far into the thumb the drag began, 20 - 15 = 5. It is subtracted from
    // later positions so that the thumb does not jump to the pointer: y 42 means 42 - 5 - 15 = 22
    // of 45 pixels, and 22 * 1000 / 45 rounds down to 488. Positions beyond either end are held at
    // 0 and at the maximum.
    const Int32 grab = UAppearance::GetThumbOffset(bar, info, {5, 20});
    EXPECT_EQ(grab, 5);
    struct Case {
        Int32 y;
        Uint32 value;
    } cases[] = {{0, 0}, {20, 0}, {42, 488}, {65, 1000}, {400, 1000}};
    for (const Case& c : cases)
        EXPECT_EQ(UAppearance::GetThumbValue(bar, info, {5, c.y}, grab), c.value) << c.y;
    // no thumb: 0
    EXPECT_EQ(UAppearance::GetThumbValue({0, 0, 16, 60}, info, {5, 30}, 0), 0u);
    // a maximum whose product with the distance overflows 32 bits
    const SScrollBarInfo big{0, 0xFFFFFFF0u, 50, 100, 0};
    // The product needs 64 bits: 22 * 0xFFFFFFF0 is far above 2^32, although the quotient fits in
    // a Uint32 again.
    EXPECT_EQ(UAppearance::GetThumbValue(bar, big, {5, 37}, 0), Uint32(Uint64(22) * 0xFFFFFFF0u / 45));
}

TEST(ScrollBar, TooShortIsOneRaisedCell)
{
    Image img(16, 30);
    UAppearance::DrawScrollBar(img.ctx, {0, 0, 16, 30}, {0, 10, 1, 10, 0}, 0);
    const std::string art = Greys(img, {0, 0, 16, 30});
    EXPECT_EQ(art.substr(0, 17), "DDDDDDDDDDDDDDDD\n");
    EXPECT_EQ(art.substr(17, 17), "D.............LD\n");
    EXPECT_EQ(art.substr(34, 17), "D.LLLLLLLLLLLLSD\n");
}

TEST(ScrollBar, ArrowsPointTheirWay)
{
    Image img(16, 62);
    UAppearance::DrawScrollBar(img.ctx, {0, 0, 16, 62}, {0, 10, 1, 10, 0}, 0);
    // up arrow of the top cell: 2, 4, 6, 8 pixels from row 6
    EXPECT_EQ(Greys(img, {4, 6, 12, 10}), Rows({"LLLDDLLL", "LLDDDDLL", "LDDDDDDL", "DDDDDDDD"}));
    // The bottom cell covers rows 46 to 61, so its arrow starts six rows in, like the one at the
    // top, but has its widest row first.
    EXPECT_EQ(Greys(img, {4, 52, 12, 56}), Rows({"DDDDDDDD", "LDDDDDDL", "LLDDDDLL", "LLLDDLLL"}));
    // below the thumb the track is the white and grey pattern
    EXPECT_EQ(Part({0, 0, 16, 62}, {0, 10, 1, 10, 0}, 7), (SRect{0, 15, 16, 31}));
    EXPECT_EQ(Greys(img, {1, 35, 5, 37}), Rows({"L.L.", ".L.L"}));

    Image off(16, 62);
    UAppearance::DrawScrollBarDisabled(off.ctx, {0, 0, 16, 62}, {0, 10, 1, 10, 0});
    EXPECT_EQ(Greys(off, {4, 6, 12, 10}), Rows({"LLLSSLLL", "LLSSSSLL", "LSSSSSSL", "SSSSSSSS"}));
}

TEST(CheckBox, Faces)
{
    // The drawing function is part of the case, so enabled and disabled faces run through one
    // loop. Style 0 is the box and 1 the radio button; value 1 is on and 2 is mixed. The disabled
    // face has the same mark in shadow grey on the face colour.
    struct Case {
        const char* name;
        Uint16 style, value;
        void (*draw)(SGraphicsContext*, const SRect&, const SCheckBoxInfo&);
        std::string art;
    } cases[] = {
        {"off", 0, 0, UAppearance::DrawCheckBox,
         Rows({"SSSSSSSSSSSS.", "SDDDDDDDDDDL.", "SD.........L.", "SD.........L.", "SD.........L.",
               "SD.........L.", "SD.........L.", "SD.........L.", "SD.........L.", "SD.........L.",
               "SD.........L.", "SLLLLLLLLLLL.", "............."})},
        {"on", 0, 1, UAppearance::DrawCheckBox,
         Rows({"SSSSSSSSSSSS.", "SDDDDDDDDDDL.", "SD.........L.", "SD.......#.L.", "SD......##.L.",
               "SD.#...###.L.", "SD.##.###..L.", "SD.#####...L.", "SD..###....L.", "SD...#.....L.",
               "SD.........L.", "SLLLLLLLLLLL.", "............."})},
        {"mixed", 0, 2, UAppearance::DrawCheckBox,
         Rows({"SSSSSSSSSSSS.", "SDDDDDDDDDDL.", "SD.........L.", "SD.........L.", "SD.........L.",
               "SD.........L.", "SD..#####..L.", "SD..#####..L.", "SD.........L.", "SD.........L.",
               "SD.........L.", "SLLLLLLLLLLL.", "............."})},
        {"disabled on", 0, 1, UAppearance::DrawCheckBoxDisabled,
         Rows({"SSSSSSSSSSSS.", "SDDDDDDDDDDL.", "SDLLLLLLLLLL.", "SDLLLLLLLSLL.", "SDLLLLLLSSLL.",
               "SDLSLLLSSSLL.", "SDLSSLSSSLLL.", "SDLSSSSSLLLL.", "SDLLSSSLLLLL.", "SDLLLSLLLLLL.",
               "SDLLLLLLLLLL.", "SLLLLLLLLLLL.", "............."})},
        {"radio on", 1, 1, UAppearance::DrawCheckBox,
         Rows({"....SSSS.....", "..SSDDDDSS...", ".SDD....DD...", ".SD......L...", "SD...##...L..",
               "SD..####..L..", "SD..####..L..", "SD...##...L..", ".SD......L...", ".SLL....LL...",
               "....LLLL.....", ".............", "............."})},
    };
    for (const Case& c : cases) {
        Image img(20, 13);
        SCheckBoxInfo info;
        info.style = c.style;
        info.value = c.value;
        c.draw(img.ctx, {0, 0, 20, 13}, info);
        EXPECT_EQ(Greys(img, {2, 0, 15, 13}), c.art) << c.name;
    }
}

TEST(CheckBox, FocusedWithoutTitleHasNoFocusRect)
{
    Image plain(40, 13), focused(40, 13);
    SCheckBoxInfo info;
    UAppearance::DrawCheckBox(plain.ctx, {0, 0, 40, 13}, info);
    UAppearance::DrawCheckBoxFocused(focused.ctx, {0, 0, 40, 13}, info);
    EXPECT_EQ(Greys(plain, {0, 0, 40, 13}), Greys(focused, {0, 0, 40, 13}));
}

TEST(FocusRect, DottedAndGoneWhenDrawnTwice)
{
    Image img(6, 4);
    UAppearance::DrawFocusRect(img.ctx, {0, 0, 6, 4});
    // The dots lie where x + y is even, also around the corners. Drawing inverts them, so the
    // second call brings the white back.
    EXPECT_EQ(img.Art(), Rows({"#.#.#.", ".....#", "#.....", ".#.#.#"}));
    UAppearance::DrawFocusRect(img.ctx, {0, 0, 6, 4});
    EXPECT_EQ(img.Art(), Rows({"......", "......", "......", "......"}));
}

TEST(PushButton, Faces)
{
    // In the pressed default face the '?' is a pixel that is not one of the five greys; the
    // picture fixes its place but not its colour.
    struct Case {
        const char* name;
        Uint32 flags;
        void (*draw)(SGraphicsContext*, const SRect&, const SPushButtonInfo&);
        std::string art;
    } cases[] = {
        {"plain", 0, UAppearance::DrawPushButton,
         Rows({"........D", ".LLLLLLSD", ".LLLLLLSD", ".LLLLLLSD", ".LLLLLLSD", ".LLLLLLSD", ".SSSSSSSD",
               "DDDDDDDDD"})},
        // the default ring: a dark outer frame around the raised face
        {"default", kPushButtonDefault, UAppearance::DrawPushButton,
         Rows({"DDDDDDDDD", "D......DD", "D.LLLLSDD", "D.LLLLSDD", "D.LLLLSDD", "D.SSSSSDD", "DDDDDDDDD",
               "DDDDDDDDD"})},
        {"pressed default", kPushButtonDefault, UAppearance::DrawPushButtonPressed,
         Rows({"DDDDDDDDD", "DSSSSSSSD", "DSLLLLLSD", "DSL?LLLSD", "DSLLLLLSD", "DSLLLLLSD", "DSSSSSSSD",
               "DDDDDDDDD"})},
    };
    for (const Case& c : cases) {
        Image img(9, 8);
        SPushButtonInfo info;
        info.flags = c.flags;
        c.draw(img.ctx, {0, 0, 9, 8}, info);
        EXPECT_EQ(Greys(img, {0, 0, 9, 8}), c.art) << c.name;
    }
}

} // namespace
