/*
 * Checks how an alert goes from resource bytes to window geometry. UAlert::ReadLayout turns the
 * bytes into a record, GetLayout turns a record and a measured message height into rectangles,
 * titles and a cancel button, and MeasureMessage supplies that height from the font. The steps are
 * checked apart: the layout cases pass in a height directly and need no font, and just the
 * measuring test installs a font provider, which is shared state that it must reset. Failures take
 * two forms: ReadLayout returns false, while GetLayout throws an SError when there is nothing to
 * show.
 */
#include "framework/base/UError.h"
#include "framework/base/UPString.h"
#include "framework/ui/UAlert.h"
#include "framework/ui/UGraphics.h"
#include "platform/graphics/font.h"
#include "tests/support/PStringBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The first byte is the length and the text follows it. A null pointer reads "(none)", which keeps
// a missing string apart from an empty one.
std::string Str(CPstr p) { return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : "(none)"; }

// Builds the bytes ReadLayout expects: six 16-bit fields with the high byte first, 12 bytes in
// all, then strings that each start with a length byte. 1002 becomes 03 EA and -1 becomes FF FF.
// The 7, 8 and 9 fill the unused fields, so reading one of them back shows that the offsets are
// right.
std::vector<Uint8> Layout(Int16 icon, Int16 picture, Int16 sound, std::initializer_list<std::string> strings)
{
    std::vector<Uint8> v;
    for (Int16 n : {icon, picture, sound, Int16(7), Int16(8), Int16(9)}) {
        v.push_back(Uint8(Uint16(n) >> 8));
        v.push_back(Uint8(n));
    }
    for (const std::string& s : strings) {
        v.push_back(Uint8(s.size()));
        v.insert(v.end(), s.begin(), s.end());
    }
    return v;
}

TEST(AlertLayoutReader, ReadsFieldsAndStopsAtTheFirstStringPastTheEnd)
{
    const auto full = Layout(1002, 0, -1, {"Delete Accounts", "Delete %#s?", "Delete", "Cancel"});
    auto cutMessage = full;
    // 12 bytes of fields, 16 for the title with its length byte, then the message's length byte
    // and 4 of its 11 characters.
    cutMessage.resize(12 + 16 + 5); // the message's bytes run past the end
    auto lengthAtEnd = Layout(1, 2, 3, {"Title"});
    lengthAtEnd.push_back(0); // an empty message, then nothing
    auto badTitle = Layout(0, 0, 0, {});
    // The bytes behind it must not be taken for a message: once one string does not fit, the
    // strings after it are missing too.
    badTitle.push_back(200); // a title longer than what follows
    for (char c : PStringBytes("ab"_pstr))
        badTitle.push_back(Uint8(c));

    struct Case {
        const char* name;
        std::vector<Uint8> bytes;
        std::string title, message, b1, b2, b3;
    } cases[] = {
        {"full", full, "Delete Accounts", "Delete %#s?", "Delete", "Cancel", "(none)"},
        {"message cut", cutMessage, "Delete Accounts", "(none)", "(none)", "(none)", "(none)"},
        {"empty message last", lengthAtEnd, "Title", "", "(none)", "(none)", "(none)"},
        {"title past the end hides the rest", badTitle, "(none)", "(none)", "(none)", "(none)", "(none)"},
        {"fixed part only", Layout(0, 0, 0, {}), "(none)", "(none)", "(none)", "(none)", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SAlertRecord r;
        // A string that is cut off is no failure: the call succeeds and leaves that string and the
        // later ones null.
        ASSERT_TRUE(UAlert::ReadLayout(c.bytes.data(), Uint32(c.bytes.size()), r));
        EXPECT_EQ(Str(r.title), c.title);
        const std::string message =
            r.message ? std::string(static_cast<const char*>(r.message), r.messageLength) : "(none)";
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(Str(r.buttons[0]), c.b1);
        EXPECT_EQ(Str(r.buttons[1]), c.b2);
        EXPECT_EQ(Str(r.buttons[2]), c.b3);
    }
    SAlertRecord r;
    ASSERT_TRUE(UAlert::ReadLayout(full.data(), Uint32(full.size()), r));
    EXPECT_EQ(r.iconID, 1002);
    EXPECT_EQ(r.pictureID, 0);
    EXPECT_EQ(r.sound, -1);
    EXPECT_EQ(r.unused[2], 9);
    // 11 bytes are one short of the fixed fields, and null data fails whatever size is given.
    EXPECT_FALSE(UAlert::ReadLayout(full.data(), 11, r));
    EXPECT_FALSE(UAlert::ReadLayout(nullptr, 40, r));
}

constexpr CPstr kDelete = "Delete"_pstr;
constexpr CPstr kCancel = "Cancel"_pstr;
constexpr CPstr kThird = "Third"_pstr;
const Uint8 kEmpty[] = "";

TEST(AlertLayout, ButtonsAndAreaFollowTheMessage)
{
    const char kText[] = "x";
    struct Case {
        const char* name;
        Int16 icon, picture;
        bool message;
        // The text height handed to GetLayout. The area is 6 pixels taller: 10 gives 16, and 144
        // gives 150, the tallest label. From 145 on the box stays 150 high and scrolls. With the
        // scroll flag the box is 80 high while the text fits, and 150 as soon as it does not: 75 +
        // 6 = 81.
        Int32 measured;
        Uint8 scroll;
        CPstr b1, b2, b3;
        Uint8 shows;
        // The area is 275 wide, starting at 60 beside an icon and at 10 without one. The first
        // button is 90 by 26 and ends at the area's right edge; the others are 84 by 20, each 16
        // further left. Without an icon a third button would start at -5, so the three move 15 to
        // the right, to start at 10, and the window grows from 295 to 310.
        SRect area, button1, button2, button3;
        // The button number that cancels: the last one when there are two or three, 0 for a lone
        // button.
        Uint32 cancel;
        // Ends 7 pixels below the first button. That button starts 7 below the area, but no higher
        // than 67, so short messages share a window height of 100.
        SRect content;
    } cases[] = {
        {"icon and one line", 1002, 0, true, 10, 0, nullptr, nullptr, nullptr, kAlertShowsLabel,
         {60, 10, 335, 26}, {245, 67, 335, 93}, {}, {}, 0, {0, 0, 345, 100}},
        {"lone button centred without an icon", 0, 0, true, 10, 0, kEmpty, nullptr, nullptr, kAlertShowsLabel,
         {10, 10, 285, 26}, {102, 67, 192, 93}, {}, {}, 0, {0, 0, 295, 100}},
        {"Delete and Cancel", 0, 0, true, 10, 0, kDelete, kCancel, nullptr, kAlertShowsLabel,
         {10, 10, 285, 26}, {195, 67, 285, 93}, {95, 70, 179, 90}, {}, 2, {0, 0, 295, 100}},
        {"third title without a second", 1002, 0, true, 10, 0, kDelete, nullptr, kThird, kAlertShowsLabel,
         {60, 10, 335, 26}, {245, 67, 335, 93}, {}, {}, 0, {0, 0, 345, 100}},
        {"three buttons", 1002, 0, true, 10, 0, kDelete, kCancel, kThird, kAlertShowsLabel,
         {60, 10, 335, 26}, {245, 67, 335, 93}, {145, 70, 229, 90}, {45, 70, 129, 90}, 3, {0, 0, 345, 100}},
        {"three buttons without an icon stay inside the window", 0, 0, true, 10, 0, kDelete, kCancel, kThird,
         kAlertShowsLabel, {10, 10, 285, 26}, {210, 67, 300, 93}, {110, 70, 194, 90}, {10, 70, 94, 90}, 3,
         {0, 0, 310, 100}},
        {"144 measured stays a label", 1002, 0, true, 144, 0, nullptr, nullptr, nullptr, kAlertShowsLabel,
         {60, 10, 335, 160}, {245, 167, 335, 193}, {}, {}, 0, {0, 0, 345, 200}},
        {"145 measured scrolls in the tall box", 1002, 0, true, 145, 0, nullptr, nullptr, nullptr,
         kAlertShowsScrolling, {60, 10, 335, 160}, {245, 167, 335, 193}, {}, {}, 0, {0, 0, 345, 200}},
        {"600 measured, the same box", 1002, 0, true, 594, 0, nullptr, nullptr, nullptr, kAlertShowsScrolling,
         {60, 10, 335, 160}, {245, 167, 335, 193}, {}, {}, 0, {0, 0, 345, 200}},
        {"scroll flag, short text", 1002, 0, true, 10, 1, nullptr, nullptr, nullptr, kAlertShowsScrolling,
         {60, 10, 335, 90}, {245, 97, 335, 123}, {}, {}, 0, {0, 0, 345, 130}},
        {"scroll flag, 81 high", 1002, 0, true, 75, 1, nullptr, nullptr, nullptr, kAlertShowsScrolling,
         {60, 10, 335, 160}, {245, 167, 335, 193}, {}, {}, 0, {0, 0, 345, 200}},
        {"picture instead of a message", 1002, 128, false, 0, 0, nullptr, nullptr, nullptr, kAlertShowsPicture,
         {60, 10, 160, 110}, {70, 117, 160, 143}, {}, {}, 0, {0, 0, 170, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SAlertRecord r;
        r.iconID = c.icon;
        r.pictureID = c.picture;
        if (c.message) {
            r.message = kText;
            r.messageLength = 1;
        }
        r.scroll = c.scroll;
        r.buttons[0] = c.b1;
        r.buttons[1] = c.b2;
        r.buttons[2] = c.b3;
        SAlertLayout l;
        UAlert::GetLayout(r, c.measured, l);
        EXPECT_EQ(l.hasIcon, c.icon != 0);
        if (l.hasIcon) {
            EXPECT_EQ(l.icon, (SRect{10, 10, 42, 42}));
        }
        EXPECT_EQ(l.shows, c.shows);
        EXPECT_EQ(l.area, c.area);
        EXPECT_EQ(l.buttons[0], c.button1);
        // Derived from the expected rectangles: an empty one means there is no such button. A
        // third title without a second therefore expects one button.
        const Uint32 count = c.button3.IsEmpty() ? c.button2.IsEmpty() ? 1 : 2 : 3;
        ASSERT_EQ(l.buttonCount, count);
        if (count > 1) {
            EXPECT_EQ(l.buttons[1], c.button2);
        }
        if (count > 2) {
            EXPECT_EQ(l.buttons[2], c.button3);
        }
        // A first title that is null or has a length of 0 falls back to "OK", so an alert can
        // always be dismissed.
        EXPECT_EQ(Str(l.titles[0]), c.b1 && c.b1[0] ? Str(c.b1) : "OK");
        EXPECT_EQ(l.cancel, c.cancel);
        EXPECT_EQ(l.content, c.content);
    }
}

TEST(AlertLayout, NothingToShowFails)
{
    SAlertRecord r;
    SAlertLayout l;
    try {
        UAlert::GetLayout(r, 0, l);
        FAIL() << "no error";
    } catch (const SError& e) {
        EXPECT_EQ(e.errClass, 1);
        EXPECT_EQ(e.code, 2);
    }
    // The length is not set here, so the pointer alone must not count as a message.
    r.message = "x"; // a message of no length is none
    EXPECT_THROW(UAlert::GetLayout(r, 0, l), SError);
}

// The message is measured as the label draws it: wrapped at 275 pixels in
// the default font (here 6 pixels a character, 10 a line).
TEST(AlertLayout, MeasuresTheMessageAsTheLabelWrapsIt)
{
    // The provider is global, so it is set for this test and reset at the end; the checks between
    // do not return early when they fail.
    platform::graphics::SetFontProvider(
        std::make_shared<platform::graphics::FixedFontProvider>(platform::graphics::FixedFont::Metrics{}));
    // 45 * 6 = 270 fits into 275, and one more character would make 276.
    const std::string oneLine(45, 'a');                                    // 270 pixels
    // 61 characters would need 366 pixels; broken at the space, each half takes 180.
    const std::string twoLines = std::string(30, 'a') + " " + std::string(30, 'b'); // breaks at the space
    const std::string crLines = "one\rtwo\rthree";
    EXPECT_EQ(UAlert::MeasureMessage(oneLine.data(), Uint32(oneLine.size())), 10);
    EXPECT_EQ(UAlert::MeasureMessage(twoLines.data(), Uint32(twoLines.size())), 20);
    EXPECT_EQ(UAlert::MeasureMessage(crLines.data(), Uint32(crLines.size())), 30);
    platform::graphics::SetFontProvider(nullptr);
}

} // namespace
