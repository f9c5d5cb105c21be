// The readers of what other programs write: properties and selection text.
#include "platform/display_properties.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>

namespace {

using namespace platform::display;

// The returned view points into the static vector, so it holds only until the next call: a second
// Longs() overwrites the items of the first, and a test must finish with one property before
// making another.
PropertyData Longs(const std::vector<long>& v, int format = 32)
{
    // Static, so the bytes are still there after the return; a local vector would leave the view
    // dangling.
    static std::vector<long> keep;
    keep = v;
    // The second field counts items and the last counts bytes. Format 32 items lie in memory as
    // one long each, so four items take 32 bytes where long has eight, not 16.
    return {format, v.size(), reinterpret_cast<const std::uint8_t*>(keep.data()), v.size() * sizeof(long)};
}

TEST(PropertiesTest, FrameExtentsAndWorkArea)
{
    // The property lists left, right, top, bottom, while Insets takes left, top, right, bottom:
    // 24, third in the property, comes out second.
    EXPECT_EQ(ReadFrameExtents(Longs({4, 5, 24, 6})), (Insets{4, 24, 5, 6}));
    EXPECT_FALSE(ReadFrameExtents(Longs({4, 5, 24})));      // too few
    EXPECT_FALSE(ReadFrameExtents(Longs({4, 5, 24, 6}, 8))); // wrong format
    // Four items in the right format, so only the size of the last one can be the reason for
    // refusing.
    EXPECT_FALSE(ReadFrameExtents(Longs({4, 5, 24, 60000})));
    PropertyData cut = Longs({4, 5, 24, 6});
    cut.size = 3 * sizeof(long); // the count says more than the bytes hold
    EXPECT_FALSE(ReadFrameExtents(cut));
    // Position and size become edges: top 30 plus height 994 gives bottom 1024. Only the first
    // four items count; the nines belong to a further area and are left alone.
    EXPECT_EQ(ReadWorkArea(Longs({0, 30, 1280, 994, 9, 9, 9, 9})), (Rect{0, 30, 1280, 1024}));
    // A width of 0 makes the whole area unusable, even with a good height.
    EXPECT_FALSE(ReadWorkArea(Longs({0, 0, 0, 768})));
    EXPECT_EQ(ReadAtomList(Longs({7, 8, 9})), (std::vector<std::uint64_t>{7, 8, 9}));
    // A list has no separate failure value: the wrong format reads as an empty list.
    EXPECT_TRUE(ReadAtomList(Longs({7, 8}, 16)).empty());
}

// Builds an XSETTINGS block of three settings in either byte order. The header takes 12 bytes and
// the settings 36, 32 and 32, so the block is 112 bytes long and ends exactly with the last
// integer.
std::vector<std::uint8_t> Settings(bool msb)
{
    std::vector<std::uint8_t> b;
    // Appends four bytes in the chosen order: 400 is 0x190, so it goes out as 00 00 01 90 with the
    // high byte first, or 90 01 00 00 with the low byte first.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(std::uint8_t(msb ? v >> (24 - 8 * i) : v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(std::uint8_t(msb ? v >> 8 : v));
        b.push_back(std::uint8_t(msb ? v : v >> 8));
    };
    // A name is a 16-bit length without the padding, the characters, then zeros up to a multiple
    // of four.
    auto name = [&](const char* n) {
        u16(std::uint16_t(std::strlen(n)));
        for (const char* p = n; *p; ++p)
            b.push_back(std::uint8_t(*p));
        // Measuring from the start of the block works because the header and each setting are
        // whole multiples of four. The 13 characters of the first name get three zeros, the 19 of
        // the others get one.
        while (b.size() % 4)
            b.push_back(0);
    };
    // The first byte tells the reader which order to use for all later numbers; three unused bytes
    // follow.
    b = {std::uint8_t(msb ? 1 : 0), 0, 0, 0};
    // The serial of the block, then the number of settings that follow.
    u32(7);
    u32(3);
    // Type 1 is a string and type 0 an integer. With the string in front, the reader has to step
    // over a setting of variable length to reach the two it wants.
    b.push_back(1); // a string first
    b.push_back(0);
    name("Net/ThemeName");
    u32(0);
    // The length says 5 but 8 bytes follow: the reader must round up to 8, or it would look for
    // the next setting three bytes early.
    u32(5);
    // The explicit count of 8 keeps the zeros; built from the literal alone, the string would end
    // after three characters.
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
        // The last integer ends the block, so each shorter prefix, from 0 to 111 bytes, lacks
        // something the count of three settings promises and must be refused whole.
        for (std::size_t cut = 0; cut < b.size(); ++cut)
            EXPECT_FALSE(ReadXSettings(b.data(), cut)) << cut;
        // As the property: only format 8, and no more than its items.
        EXPECT_TRUE(ReadXSettings(PropertyData{8, b.size(), b.data(), b.size()}));
        EXPECT_FALSE(ReadXSettings(PropertyData{32, b.size(), b.data(), b.size()}));
        // One item more than there are bytes: the count must not lead the reader past the end.
        EXPECT_FALSE(ReadXSettings(PropertyData{8, b.size() + 1, b.data(), b.size()}));
        // One item fewer: the last byte exists but lies outside the property, so this fails like a
        // cut block.
        EXPECT_FALSE(ReadXSettings(PropertyData{8, b.size() - 1, b.data(), b.size()}));
    }
}

// The view borrows the string's bytes, so the string must outlive it; the tests pass named
// strings, not temporaries.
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
    // In the piecewise form the first property carries a size, not text. The 12 announced here is
    // no promise: eight bytes arrive and the transfer still ends well.
    EXPECT_EQ(incr.Begin(true, Longs({12})), IncomingText::Step::More);
    const std::string a = "abc", b = "defgh", none;
    EXPECT_EQ(incr.Piece(Text(a)), IncomingText::Step::More);
    EXPECT_EQ(incr.Piece(Text(b)), IncomingText::Step::More);
    // An empty piece is the end mark of a piecewise transfer.
    EXPECT_EQ(incr.Piece(Text(none)), IncomingText::Step::Done);
    EXPECT_EQ(incr.Take(), "abcdefgh");

    IncomingText wide;
    // Text must come in format 8; items of format 32 fail at once.
    EXPECT_EQ(wide.Begin(false, Longs({1, 2})), IncomingText::Step::Failed);
    IncomingText huge;
    // An announced size one past the limit fails before any piece is taken.
    EXPECT_EQ(huge.Begin(true, Longs({long(kMaxSelectionBytes) + 1})), IncomingText::Step::Failed);
    IncomingText over;
    over.Begin(true, Longs({10}));
    const std::string mib(1u << 20, 'x');
    IncomingText::Step step = IncomingText::Step::More;
    // Only 10 bytes were announced, so the limit has to be held against what really arrives:
    // somewhere within 17 pieces of 1 MiB the transfer must fail. The loop stops at the first step
    // other than More.
    for (int i = 0; i < 17 && step == IncomingText::Step::More; ++i)
        step = over.Piece(Text(mib));
    EXPECT_EQ(step, IncomingText::Step::Failed);
    // After a failure the pieces already gathered are not handed out.
    EXPECT_TRUE(over.Take().empty());
}

TEST(PropertiesTest, WhatTheServerHandsOver)
{
    // Reply sizes as the display library hands them; a format it has not is nothing.
    EXPECT_EQ(PropertyReplyBytes(8, 5), 5u);
    EXPECT_EQ(PropertyReplyBytes(16, 5), 10u);
    // Format 32 counts a long for each item, the same layout Longs() builds.
    EXPECT_EQ(PropertyReplyBytes(32, 5), 5 * sizeof(long));
    EXPECT_EQ(PropertyReplyBytes(24, 5), 0u);
    // The product would overflow size_t, so the answer is 0 rather than a small wrapped number.
    EXPECT_EQ(PropertyReplyBytes(32, SIZE_MAX / 2), 0u);

    EXPECT_TRUE(ReadWindowManagerCheck(Longs({0x400001})));
    EXPECT_FALSE(ReadWindowManagerCheck(Longs({0x400001}, 8)));
    EXPECT_FALSE(ReadWindowManagerCheck(Longs({})));

    // The second word names the selection, here 2, and the third the new owner's window. The calls
    // below pass 1 as the expected message type and 2 as the selection.
    const long manager[5] = {0, 2, 0x200001, 0, 0}, other[5] = {0, 3, 0, 0, 0};
    EXPECT_TRUE(IsManagerOf(1, 32, manager, 1, 2));
    EXPECT_FALSE(IsManagerOf(1, 32, other, 1, 2)); // another selection's owner
    EXPECT_FALSE(IsManagerOf(1, 8, manager, 1, 2));
    EXPECT_FALSE(IsManagerOf(9, 32, manager, 1, 2));

    constexpr std::uint64_t kAtom = 4;
    // A missing version means the property does not count at all, through a wrong type, a wrong
    // format or no items. A version of 0 is a different answer: the property was read, but 2 and
    // -1 are too low to use. 9 is brought down to 5.
    struct Aware {
        std::vector<long> items;
        int format;
        std::uint64_t type;
        std::optional<long> version;
    } aware[] = {
        {{5}, 32, kAtom, 5},  {{4}, 32, kAtom, 4}, {{9}, 32, kAtom, 5},      {{2}, 32, kAtom, 0},
        {{-1}, 32, kAtom, 0}, {{5}, 32, 31, std::nullopt}, {{5}, 8, kAtom, std::nullopt}, {{}, 32, kAtom, std::nullopt},
    };
    for (const Aware& a : aware)
        EXPECT_EQ(ReadXdndAware(Longs(a.items, a.format), a.type, kAtom), a.version) << a.items.size();

    EXPECT_EQ(ReadTypeList(Longs({10, 11, 12}), kAtom, kAtom), (std::vector<unsigned long>{10, 11, 12}));
    EXPECT_TRUE(ReadTypeList(Longs({10, 11, 12}), 31, kAtom).empty());
    // A list of 100 is cut to 64 entries, not refused.
    EXPECT_EQ(ReadTypeList(Longs(std::vector<long>(100, 7)), kAtom, kAtom).size(), 64u);
    PropertyData cut = Longs({10, 11, 12});
    // The count says three items and the bytes hold one: the whole list is dropped, not just the
    // missing part.
    cut.size = sizeof(long);
    EXPECT_TRUE(ReadTypeList(cut, kAtom, kAtom).empty());
}

// The window manager's WM_PROTOCOLS messages: delete, take focus with its
// time, a ping about the window it came to; anything else is nothing.
TEST(PropertiesTest, WindowManagerProtocolMessages)
{
    // 10 is the message type; 11, 12 and 13 are delete, take focus and ping, as they appear in the
    // first word.
    const ProtocolAtoms atoms{10, 11, 12, 13};
    using K = ProtocolMessage::Kind;
    constexpr std::uint64_t kWindow = 0x400007;
    // The second word is the time and, for a ping, the third is the window. Only the low 32 bits
    // of a word count: 0x10000000B is still atom 11.
    struct SCase {
        const char* name;
        std::uint64_t type;
        int format;
        long words[5];
        K kind;
        std::uint32_t time;
    } cases[] = {
        {"delete", 10, 32, {11, 77, 0, 0, 0}, K::Delete, 77},
        {"take focus", 10, 32, {12, 4242, 0, 0, 0}, K::TakeFocus, 4242},
        {"take focus, the time in the low 32 bits", 10, 32, {12, long(0x1FFFFFFFFull), 0, 0, 0}, K::TakeFocus,
         0xFFFFFFFFu},
        {"ping about this window", 10, 32, {13, 5, long(kWindow), 0, 0}, K::Ping, 5},
        {"ping about another window", 10, 32, {13, 5, long(kWindow + 1), 0, 0}, K::None, 5},
        {"an atom in the high bits", 10, 32, {long(0x10000000Bull), 1, 0, 0, 0}, K::Delete, 1},
        {"an unknown protocol", 10, 32, {99, 1, 0, 0, 0}, K::None, 1},
        {"no protocol", 10, 32, {0, 1, 0, 0, 0}, K::None, 1},
        {"another message type", 9, 32, {11, 1, 0, 0, 0}, K::None, 0},
        {"format 8", 10, 8, {11, 1, 0, 0, 0}, K::None, 0},
    };
    for (const SCase& c : cases) {
        const ProtocolMessage m = ReadProtocolMessage(c.type, c.format, c.words, kWindow, atoms);
        EXPECT_EQ(m.kind, c.kind) << c.name;
        // A message that is nothing has no time worth checking, so the time in those rows is not
        // compared.
        if (c.kind != K::None) {
            EXPECT_EQ(m.time, c.time) << c.name;
        }
    }
    // A display without the atoms yet answers nothing.
    const long words[5] = {0, 0, 0, 0, 0};
    // Type 0 and first word 0 would equal atoms that are still zero, so a plain comparison would
    // take this for a real message.
    EXPECT_EQ(ReadProtocolMessage(0, 32, words, kWindow, ProtocolAtoms{}).kind, K::None);
}

TEST(PropertiesTest, SelectionRequestsAnswerOnlyWhatWasOffered)
{
    const std::vector<std::uint64_t> offered{20, 21, 22};
    using K = SelectionAnswer::Kind;
    // The second number of a request is the target and the third the property to answer in. A
    // refusal still reports the property; offer is the index of the target in the offered list.
    struct Case {
        SelectionRequest request;
        bool ours;
        K kind;
        std::uint64_t property;
        std::size_t offer;
    } cases[] = {
        {{3, 1, 30, 9}, true, K::Targets, 30, 0},
        {{3, 21, 30, 9}, true, K::Offer, 30, 1},
        {{3, 22, 0, 9}, true, K::Offer, 22, 2}, // no property: the target's name
        {{3, 23, 30, 9}, true, K::Refuse, 30, 0},
        {{3, 21, 30, 9}, false, K::Refuse, 30, 0},
        {{3, 0, 30, 9}, true, K::Refuse, 30, 0},
    };
    for (const Case& c : cases) {
        // The 1 is the target that asks for the list of targets, which is answered without being
        // among the offered ones.
        const SelectionAnswer a = AnswerSelection(c.request, c.ours, 1, offered);
        EXPECT_EQ(a.kind, c.kind) << c.request.target;
        EXPECT_EQ(a.property, c.property) << c.request.target;
        // The index means something only for an offer, so the other rows leave it at 0 unchecked.
        if (a.kind == K::Offer) {
            EXPECT_EQ(a.offer, c.offer);
        }
    }
}

} // namespace
