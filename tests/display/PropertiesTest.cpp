// The readers of what other programs write: properties and selection text.
#include "platform/display_properties.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace platform::display;

PropertyData Longs(const std::vector<long>& v, int format = 32)
{
    static std::vector<long> keep;
    keep = v;
    return {format, v.size(), reinterpret_cast<const std::uint8_t*>(keep.data()), v.size() * sizeof(long)};
}

TEST(PropertiesTest, FrameExtentsAndWorkArea)
{
    EXPECT_EQ(ReadFrameExtents(Longs({4, 5, 24, 6})), (Insets{4, 24, 5, 6}));
    EXPECT_FALSE(ReadFrameExtents(Longs({4, 5, 24})));      // too few
    EXPECT_FALSE(ReadFrameExtents(Longs({4, 5, 24, 6}, 8))); // wrong format
    EXPECT_FALSE(ReadFrameExtents(Longs({4, 5, 24, 60000})));
    PropertyData cut = Longs({4, 5, 24, 6});
    cut.size = 3 * sizeof(long); // the count says more than the bytes hold
    EXPECT_FALSE(ReadFrameExtents(cut));
    EXPECT_EQ(ReadWorkArea(Longs({0, 30, 1280, 994, 9, 9, 9, 9})), (Rect{0, 30, 1280, 1024}));
    EXPECT_FALSE(ReadWorkArea(Longs({0, 0, 0, 768})));
    EXPECT_EQ(ReadAtomList(Longs({7, 8, 9})), (std::vector<std::uint64_t>{7, 8, 9}));
    EXPECT_TRUE(ReadAtomList(Longs({7, 8}, 16)).empty());
}

std::vector<std::uint8_t> Settings(bool msb)
{
    std::vector<std::uint8_t> b;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(std::uint8_t(msb ? v >> (24 - 8 * i) : v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(std::uint8_t(msb ? v >> 8 : v));
        b.push_back(std::uint8_t(msb ? v : v >> 8));
    };
    auto name = [&](const char* n) {
        u16(std::uint16_t(std::strlen(n)));
        for (const char* p = n; *p; ++p)
            b.push_back(std::uint8_t(*p));
        while (b.size() % 4)
            b.push_back(0);
    };
    b = {std::uint8_t(msb ? 1 : 0), 0, 0, 0};
    u32(7);
    u32(3);
    b.push_back(1); // a string first
    b.push_back(0);
    name("Net/ThemeName");
    u32(0);
    u32(5);
    for (char c : std::string("Adw\0\0\0\0\0", 8))
        b.push_back(std::uint8_t(c));
    b.push_back(0);
    b.push_back(0);
    name("Net/DoubleClickTime");
    u32(0);
    u32(400);
    b.push_back(0);
    b.push_back(0);
    name("Net/CursorBlinkTime");
    u32(0);
    u32(1000);
    return b;
}

TEST(PropertiesTest, XSettings)
{
    for (bool msb : {false, true}) {
        auto b = Settings(msb);
        auto s = ReadXSettings(b.data(), b.size());
        ASSERT_TRUE(s) << msb;
        EXPECT_EQ(s->doubleClickMs, 400u);
        EXPECT_EQ(s->caretBlinkMs, 1000u);
        for (std::size_t cut = 0; cut < b.size(); ++cut)
            EXPECT_FALSE(ReadXSettings(b.data(), cut)) << cut;
    }
}

PropertyData Text(const std::string& s)
{
    return {8, s.size(), reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(PropertiesTest, IncomingTextWholeOrInPieces)
{
    IncomingText whole;
    const std::string hello = "hello";
    EXPECT_EQ(whole.Begin(false, Text(hello)), IncomingText::Step::Done);
    EXPECT_EQ(whole.Take(), "hello");

    IncomingText incr;
    EXPECT_EQ(incr.Begin(true, Longs({12})), IncomingText::Step::More);
    const std::string a = "abc", b = "defgh", none;
    EXPECT_EQ(incr.Piece(Text(a)), IncomingText::Step::More);
    EXPECT_EQ(incr.Piece(Text(b)), IncomingText::Step::More);
    EXPECT_EQ(incr.Piece(Text(none)), IncomingText::Step::Done);
    EXPECT_EQ(incr.Take(), "abcdefgh");

    IncomingText wide;
    EXPECT_EQ(wide.Begin(false, Longs({1, 2})), IncomingText::Step::Failed);
    IncomingText huge;
    EXPECT_EQ(huge.Begin(true, Longs({long(kMaxSelectionBytes) + 1})), IncomingText::Step::Failed);
    IncomingText over;
    over.Begin(true, Longs({10}));
    const std::string mib(1u << 20, 'x');
    IncomingText::Step step = IncomingText::Step::More;
    for (int i = 0; i < 17 && step == IncomingText::Step::More; ++i)
        step = over.Piece(Text(mib));
    EXPECT_EQ(step, IncomingText::Step::Failed);
    EXPECT_TRUE(over.Take().empty());
}

} // namespace
