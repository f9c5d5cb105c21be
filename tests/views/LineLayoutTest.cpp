/*
 * Checks the table of line starts that UEditText keeps for a text, both when built in full and
 * when updated by an insertion, deletion or replacement. The main rule is that an edit must leave
 * the same table as a full lay-out of the resulting text, and must report the range of lines it
 * changed. Fixed cases pin down the break rules and the edges, counted font calls bound the work,
 * and seeded random edits compare the two ways step by step. The font provider is global, so each
 * test sets its own and clears it at the end.
 */
#include "LayoutFixture.h"

#include "framework/base/UError.h"

#include <random>

using namespace layouttest;

namespace {

class LineLayout : public ::testing::Test {
protected:
    // Needed before each test, because TearDown takes the global provider away again.
    void SetUp() override { ctx = UseFont(); }
    void TearDown() override { platform::graphics::SetFontProvider(nullptr); }
    SGraphicsContext* ctx = nullptr;
};

using V = std::vector<Uint32>;

TEST_F(LineLayout, FullLayout)
{
    // The table holds the start of each line and then the text's length, so n lines make n + 1
    // entries. A width of 24 holds four bytes: "ab cdef" would reach into the second word and goes
    // back to the space, giving starts 0 and 3, while "abcdefghij" has no space and is cut at 4
    // and 8. A CR at the end opens an empty last line, hence the repeated final entry.
    struct Case {
        const char* what;
        std::string text;
        Int32 width; // 6 pixels a byte
        V want;
    } cases[] = {
        {"empty text", "", 24, {0, 0}},
        {"abc and CR", "abc\r", 24, {0, 4, 4}},
        {"a long word is cut", "abcdefghij", 24, {0, 4, 8, 10}},
        {"a space at the width's end starts the next line", "abcd ef", 24, {0, 4, 7}},
        {"the space at a break ends its line", "abc def", 24, {0, 4, 7}},
        {"no break inside a word when a space fits", "ab cdef", 24, {0, 3, 7}},
        {"space then bb before CR", "aaa bb\r", 24, {0, 4, 7, 7}},
        {"a full line before CR leaves CR alone", "abcd\r", 24, {0, 4, 5, 5}},
        {"CR inside the width ends the line", "ab\rcd", 24, {0, 3, 5}},
        {"empty lines", "\r\r", 24, {0, 1, 2, 2}},
        {"a byte wider than the width", "ab", 5, {0, 1, 2}},
        {"tab is no break", "ab\tcdef", 24, {0, 4, 7}},
        {"tab measured as one glyph", "a\tb c", 24, {0, 4, 5}},
        {"hyphen is no break", "ab-cdef", 24, {0, 4, 7}},
        {"exact fit", "abc", 18, {0, 3}},
        {"width 0: lines end only after CR", "ab cd\ref", 0, {0, 6, 8}},
        {"negative width too", "ab cd\r", -12, {0, 6, 6}},
    };
    for (const Case& c : cases) {
        Laid l(c.text);
        UEditText::LowLayout(ctx, l.text, l.table, c.width, &l.lineCount);
        EXPECT_EQ(l.Entries(), c.want) << c.what;
        // capacity: four entries for an empty text, else the lines and 17
        EXPECT_EQ(l.Capacity(), c.text.empty() ? 4 : l.lineCount + 17) << c.what;
    }
}

TEST_F(LineLayout, NullHandlesFail)
{
    Uint32 count = 0;
    SHandle h = UMemory::NewHandle(0);
    // Each pair has one null handle, so text and table are tried separately while the other one is
    // valid.
    for (auto [text, table] : {std::pair{h, SHandle(nullptr)}, std::pair{SHandle(nullptr), h}}) {
        try {
            UEditText::LowLayout(ctx, text, table, 24, &count);
            // Reached only when the call returns normally; without it a missing error would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const SError& e) {
            EXPECT_EQ(e.errClass, 1);
            EXPECT_EQ(e.code, 2);
        }
    }
    UMemory::DisposeHandle(h);
}

// The random test casts the numbers 0 to 2 to this type, so a new operation needs a wider draw
// there as well.
enum class Op { Insert, Delete, Replace };

// One edit and what it must leave: the return value, the whole table, and the first and last
// changed line. An insertion ignores removed, and a deletion ignores data.
struct EditCase {
    const char* what;
    std::string text;
    Int32 width;
    Op op;
    Uint32 offset, removed;
    std::string data;
    bool result;
    V want;
    Uint32 first, last;
};

// Gives the three edit calls one shape, so that tables of cases and random draws can choose among
// them. The result says whether the text changed. A null openWidth means the caller does not keep
// the width of the open last line.
bool Apply(SGraphicsContext* ctx, Laid& l, Int32 width, Op op, Uint32 offset, Uint32 removed, const std::string& data,
           Uint32* first, Uint32* last, Int32* openWidth = nullptr)
{
    switch (op) {
    case Op::Insert:
        return UEditText::LowInsert(ctx, l.text, l.table, width, &l.lineCount, offset, data.data(),
                                    Uint32(data.size()), first, last, openWidth);
    case Op::Delete:
        return UEditText::LowDelete(ctx, l.text, l.table, width, &l.lineCount, offset, removed, first, last,
                                    openWidth);
    // Takes Replace, and as the default also leaves no path without a return value.
    default:
        return UEditText::LowReplace(ctx, l.text, l.table, width, &l.lineCount, offset, removed, data.data(),
                                     Uint32(data.size()), first, last, openWidth);
    }
}

// The width of the last line while bytes appended would continue it.
Int32 OpenWidth(SGraphicsContext* ctx, const std::string& text, const V& entries, Int32 width)
{
    // Without a positive width lines end only after CR, so no width is kept and -1 stands for
    // unknown.
    if (width <= 0)
        return -1;
    // After a final CR the open line is the empty one that follows it, with width 0.
    if (!text.empty() && text.back() == '\r')
        return 0;
    // The last entry is the text's length, so the last line starts at the one before it. For
    // "abcdef" in 24 the entries are 0, 4, 6 and the open line is "ef", 12 pixels wide.
    const Uint32 start = entries[entries.size() - 2];
    const Int32 w = UGraphics::GetTextWidth(ctx, text.data() + start, Uint32(text.size() - start));
    // A line can exceed the width when its single byte is wider than the view; nothing can be
    // added to it, so it counts as unknown.
    return w <= width ? w : -1;
}

TEST_F(LineLayout, Edits)
{
    // Preset in first and last before each edit. A case that expects it back checks that an edit
    // without effect leaves both untouched.
    const Uint32 kAny = 0xFFFFFFFF;
    // An edit can change the line before the one it falls in. "ab cdefgh" in 36 pixels breaks at
    // 3; a space inserted at 4 makes "ab c defgh", whose first six bytes now hold a later space,
    // so the break moves to 5 and first is 0. Typing x into "ab\rcd\ref\r" only shifts the later
    // lines by one byte, so last stays 0.
    EditCase cases[] = {
        {"CR typed after abc", "abc", 24, Op::Insert, 3, 0, "\r", true, {0, 4, 4}, 0, 1},
        {"space and bb before the final CR", "aaa\r", 24, Op::Insert, 3, 0, " bb", true, {0, 4, 7, 7}, 0, 2},
        {"deleted final CR", "ab\r", 24, Op::Delete, 2, 1, "", true, {0, 2}, 0, 0},
        {"deleted final CR of two lines", "ab\rcd\r", 24, Op::Delete, 5, 1, "", true, {0, 3, 5}, 1, 1},
        {"a space moves part of a word up", "ab cdefgh", 36, Op::Insert, 4, 0, " ", true, {0, 5, 10}, 0, 1},
        {"middle of the first line to the end", "abc\rdef\rghi\r", 24, Op::Delete, 1, 11, "", true, {0, 1}, 0,
         0},
        {"a deleted line leaves no empty line", "abc\rdef\rghi", 24, Op::Delete, 4, 4, "", true, {0, 4, 7}, 1,
         1},
        {"append after a final CR", "abc\r", 24, Op::Insert, 4, 0, "de", true, {0, 4, 6}, 1, 1},
        {"an offset past the end appends", "abc", 24, Op::Insert, 99, 0, "d", true, {0, 4}, 0, 0},
        {"nothing to insert", "abc", 24, Op::Insert, 1, 0, "", false, {0, 3}, kAny, kAny},
        {"an offset past the end deletes nothing", "abc", 24, Op::Delete, 3, 1, "", false, {0, 3}, kAny, kAny},
        {"nothing to delete", "abc", 24, Op::Delete, 1, 0, "", false, {0, 3}, kAny, kAny},
        {"a deletion cut at the end", "abc\rdef", 24, Op::Delete, 5, 99, "", true, {0, 4, 5}, 1, 1},
        {"the whole text deleted", "abc\rdef", 24, Op::Delete, 0, 7, "", true, {0, 0}, 0, 0},
        {"typing in the first line stops at the second", "ab\rcd\ref\r", 24, Op::Insert, 1, 0, "x", true,
         {0, 4, 7, 10, 10}, 0, 0},
        {"typing on a middle line stops after it", "ab\rcd\ref\rgh", 24, Op::Insert, 4, 0, "x", true,
         {0, 3, 7, 10, 12}, 1, 1},
        {"replace with more lines", "ab\rcd", 24, Op::Replace, 1, 1, "x\ry\rz", true, {0, 3, 5, 7, 9}, 0, 3},
        {"replace without old bytes inserts", "ab", 24, Op::Replace, 1, 0, "\r", true, {0, 2, 3}, 0, 1},
        {"replace without new bytes deletes", "ab\r", 24, Op::Replace, 2, 1, "", true, {0, 2}, 0, 0},
        {"replace the final CR by a letter", "ab\r", 24, Op::Replace, 2, 1, "c", true, {0, 3}, 0, 0},
        {"width 0 keeps CR lines", "ab cd\ref", 0, Op::Insert, 2, 0, "\r", true, {0, 3, 7, 9}, 0, 2},
        // runs of CRs, a line each, up to the old line they meet
        {"CRs on top meet the old first line", "ab\rcd\r", 24, Op::Insert, 0, 0, "\r\r\r", true,
         {0, 1, 2, 3, 6, 9, 9}, 0, 5},
        {"CRs before old CRs stop at the first old start", "ab\r\r\rcd", 24, Op::Insert, 3, 0, "\r\r", true,
         {0, 3, 4, 5, 6, 7, 9}, 1, 5},
        {"CRs appended to the end", "ab", 24, Op::Insert, 2, 0, "\r\r", true, {0, 3, 4, 4}, 0, 2},
    };
    for (const EditCase& c : cases) {
        Laid l(c.text);
        UEditText::LowLayout(ctx, l.text, l.table, c.width, &l.lineCount);
        Uint32 first = kAny, last = kAny;
        EXPECT_EQ(Apply(ctx, l, c.width, c.op, c.offset, c.removed, c.data, &first, &last), c.result) << c.what;
        EXPECT_EQ(l.Entries(), c.want) << c.what;
        // A second check, independent of the table written by hand: the updated entries must also
        // match a lay-out from scratch.
        EXPECT_EQ(l.Entries(), FullLayout(ctx, l.Text(), c.width)) << c.what;
        EXPECT_EQ(first, c.first) << c.what;
        EXPECT_EQ(last, c.last) << c.what;
    }
}

TEST_F(LineLayout, EditsFailOnNullHandlesAndNoLines)
{
    Laid l("abc");
    Uint32 zero = 0;
    auto expectNil = [](auto&& f) {
        try {
            f();
            ADD_FAILURE() << "no error";
        } catch (const SError& e) {
            EXPECT_EQ(e.errClass, 1);
            EXPECT_EQ(e.code, 2);
        }
    };
    expectNil([&] { UEditText::LowInsert(ctx, nullptr, l.table, 24, &l.lineCount, 0, "x", 1); });
    // A line count of 0 is refused by an insertion like a null handle, while the deletion further
    // down returns false without an error.
    expectNil([&] { UEditText::LowInsert(ctx, l.text, l.table, 24, &zero, 0, "x", 1); });
    expectNil([&] { UEditText::LowReplace(ctx, l.text, nullptr, 24, &l.lineCount, 0, 1, "x", 1); });
    expectNil([&] { UEditText::LowDelete(ctx, l.text, nullptr, 24, &l.lineCount, 0, 1); });
    EXPECT_FALSE(UEditText::LowDelete(ctx, l.text, l.table, 24, &zero, 0, 1));
    // None of the calls above may have touched the text before giving up.
    EXPECT_EQ(l.Text(), "abc");
}

// Growth by typing: the table grows in steps and only deleting shrinks it.
TEST_F(LineLayout, TableGrowsInStepsAndShrinksOnDelete)
{
    Laid l("");
    UEditText::LowLayout(ctx, l.text, l.table, 24, &l.lineCount);
    // An offset past the end appends, so the text becomes 400 lines of three bytes and the empty
    // line after the last CR: 401 lines and 402 entries.
    for (int i = 0; i < 400; i++)
        UEditText::LowInsert(ctx, l.text, l.table, 24, &l.lineCount, 0xFFFFFFFF, "ab\r", 3);
    EXPECT_EQ(l.lineCount, 401u);
    const Uint32 grown = l.Capacity();
    EXPECT_GE(grown, 402u);
    EXPECT_LT(grown, 402u + 32);
    // Of 1200 bytes the first 3 stay, "ab\r", which make two lines. The table then has 35 entries:
    // the 3 in use and 32 spare.
    UEditText::LowDelete(ctx, l.text, l.table, 24, &l.lineCount, 3, 1197);
    EXPECT_EQ(l.Entries(), (V{0, 3, 3}));
    EXPECT_EQ(l.Capacity(), l.lineCount + 33);
}

// Lines outside [first, last] keep their bytes and their index.
void ExpectUnchangedOutside(const std::string& oldText, const V& oldE, const std::string& newText, const V& newE,
                            Uint32 first, Uint32 last, const std::string& what)
{
    const Uint32 oldCount = Uint32(oldE.size() - 1), newCount = Uint32(newE.size() - 1);
    // An empty range, with first one past last, is allowed. If an edit reports a change but leaves
    // both at the preset 0xFFFFFFFF, last + 1 wraps to 0 and the check fails.
    ASSERT_LE(first, last + 1) << what;
    // Before the changed range both the start and the end of a line must be the same offsets as
    // before.
    for (Uint32 j = 0; j < first && j < newCount; j++) {
        EXPECT_EQ(newE[j], oldE[j]) << what << " line " << j;
        EXPECT_EQ(newE[j + 1], oldE[j + 1]) << what << " line " << j;
    }
    // After the range the offsets may shift, so the bytes are compared instead. The line number is
    // the same on both sides, so when an edit adds or removes lines, the range must also cover the
    // later lines whose numbers moved, unless their bytes happen to agree.
    for (Uint32 j = last + 1; j < newCount && j < oldCount; j++)
        EXPECT_EQ(newText.substr(newE[j], newE[j + 1] - newE[j]), oldText.substr(oldE[j], oldE[j + 1] - oldE[j]))
            << what << " line " << j;
}

std::string FirstDifference(const V& a, const V& b)
{
    // When one table is the beginning of the other, this stops at the shorter one's size, and the
    // two sizes in the message show the difference.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        i++;
    return ": first difference at entry " + std::to_string(i) + " of " + std::to_string(a.size()) + " and " +
           std::to_string(b.size());
}

// A fixed font that counts what it measures.
class CountingProvider : public platform::graphics::FontProvider {
public:
    // The counter belongs to the caller and is held by reference, here and in each font opened, so
    // it must exist for as long as they measure.
    CountingProvider(std::vector<std::pair<char32_t, int>> widths, Uint64& count) : mWidths(std::move(widths)), mCount(count)
    {
    }
    std::shared_ptr<platform::graphics::Font> Open(const platform::graphics::FontSpec& spec) override
    {
        auto f = std::make_shared<Counting>(spec, mCount);
        for (auto [c, w] : mWidths)
            f->SetAdvance(c, w);
        return f;
    }

private:
    class Counting : public FixedFont {
    public:
        Counting(const platform::graphics::FontSpec& spec, Uint64& count) : FixedFont(spec, Metrics{}), mCount(count)
        {
        }
        std::int32_t Advance(char32_t c) override
        {
            // Counts requests, not pixels, so a byte without width adds one like any other.
            ++mCount;
            return FixedFont::Advance(c);
        }

    private:
        Uint64& mCount;
    };
    std::vector<std::pair<char32_t, int>> mWidths;
    Uint64& mCount;
};

// Laying out measures each byte a bounded number of times, whatever the
// bytes: runs of CRs and of bytes without width (as control bytes are in the
// system's fonts) make one line a byte or one line of all, and each line is
// measured from its own start, not to the end of the text.
TEST_F(LineLayout, EachByteMeasuredBoundedTimes)
{
    constexpr Uint32 kLength = 8192;
    const auto run = [](char c) { return std::string(kLength, c); };
    std::string spaced;
    // Ten bytes a round, so the text ends at 8200. The space after the last control byte also ends
    // its hex escape, which would otherwise take in the letters a and b as digits.
    while (spaced.size() < kLength)
        spaced += "\x01\x01\x01\x01\x01\x01\x01 ab";
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::pair<char32_t, int>> widths;
        // A width of 600 holds 100 letters, so 8192 of them make 81 full lines and one of 92. CRs
        // make a line each and the empty one at the end. Bytes without width never fill a line and
        // stay in one.
        Uint32 lines; // 0: not checked
    } cases[] = {
        {"CRs measured like letters", run('\r'), {}, kLength + 1},
        {"CRs without width", run('\r'), {{U'\r', 0}}, kLength + 1},
        {"control bytes without width", run('\x01'), {{U'\x01', 0}}, 1},
        {"letters", run('a'), {}, kLength / 100 + 1},
        {"words between bytes without width", spaced, {{U'\x01', 0}}, 0},
    };
    for (const Case& c : cases) {
        Uint64 measured = 0;
        platform::graphics::SetFontProvider(std::make_shared<CountingProvider>(c.widths, measured));
        ctx = UGraphics::GetScreenContext();
        // Selects the font again after the provider has changed, so that the context measures with
        // the counting one.
        UGraphics::SetFontDesc(ctx, nullptr);
        Laid l(c.text);
        // Drops whatever was measured while the font was set up, leaving only the lay-out to
        // count.
        measured = 0;
        UEditText::LowLayout(ctx, l.text, l.table, 600, &l.lineCount);
        if (c.lines) {
            EXPECT_EQ(l.lineCount, c.lines) << c.what;
        }
        // The bound grows with the text and not with the number of lines. For 8192 CRs it is
        // 24578, whereas measuring from each line's start to the end of the text would take over
        // 33 million calls.
        EXPECT_LE(measured, 3 * Uint64(c.text.size()) + 2) << c.what << ": " << l.lineCount << " lines";
        // appending the same bytes again lays out only them and the last line
        const V before = l.Entries();
        // The last line may continue into the new bytes and so is allowed for: with the letters
        // that is 8192 + 92 = 8284 bytes. With CRs the last line is empty and adds nothing.
        const Uint64 relaid = c.text.size() + (before[l.lineCount] - before[l.lineCount - 1]);
        measured = 0;
        UEditText::LowInsert(ctx, l.text, l.table, 600, &l.lineCount, 0xFFFFFFFF, c.text.data(),
                             Uint32(c.text.size()));
        EXPECT_LE(measured, 3 * relaid + 2) << c.what << " appended";
        // Must follow the check of the count, because this full lay-out measures with the same
        // font and adds to it.
        EXPECT_EQ(l.Entries(), FullLayout(ctx, l.Text(), 600)) << c.what;
    }
}

// Seeded random edits on texts of few letters, spaces and CRs, checked after
// every step against a full lay-out of the result, under fonts where CR
// measures like any byte, where it measures 0 and where one byte is wider
// than narrow views; half the runs keep the open last line's width, which
// appends resume from, and check it.
TEST_F(LineLayout, RandomEditsMatchFullLayout)
{
    const std::vector<std::vector<std::pair<char32_t, int>>> fonts = {{}, {{U'\r', 0}}, {{U'W', 20}, {U' ', 3}}};
    // Letter a, space and CR appear twice to be drawn twice as often; the draw leaves out the
    // terminating zero.
    const char alphabet[] = "aab W \r\r\t";
    int resumed = 0; // appends measured on from a known open line
    for (size_t f = 0; f < fonts.size(); f++) {
        ctx = UseFont(fonts[f]);
        // A fixed seed for each font makes a failure repeat at the same run and step. Taking the
        // remainder directly also avoids the standard distributions, whose results differ between
        // libraries.
        std::mt19937 rng(1234 + unsigned(f));
        auto pick = [&](Uint32 n) { return Uint32(rng() % n); };
        auto randomText = [&](Uint32 max) {
            std::string s(pick(max + 1), ' ');
            for (char& c : s)
                c = alphabet[pick(sizeof alphabet - 1)];
            return s;
        };
        for (int run = 0; run < 40; run++) {
            const Int32 width = Int32(pick(60)) - 4; // some widths 0 or less
            Laid l(randomText(80));
            Int32 open = -1;
            Int32* openWidth = run % 2 ? &open : nullptr;
            UEditText::LowLayout(ctx, l.text, l.table, width, &l.lineCount, openWidth);
            for (int step = 0; step < 60; step++) {
                const std::string before = l.Text();
                const V beforeE = l.Entries();
                const Op op = Op(pick(3));
                const Uint32 size = Uint32(before.size());
                // Reaches up to two past the end, so appends and offsets outside the text come up
                // too.
                const Uint32 offset = pick(size + 3);
                // One draw in twelve asks for as many bytes as the text has, which from offset 0
                // empties it; the others ask for at most 7.
                const Uint32 removed = pick(12) == 0 ? size : pick(8);
                const std::string data = randomText(pick(4) == 0 ? 40 : 4);
                Uint32 first = 0xFFFFFFFF, last = 0xFFFFFFFF;
                // Counted before the edit, which changes both the text and the open width that
                // decide it.
                if (openWidth && open != -1 && op == Op::Insert && offset >= size && !data.empty())
                    ++resumed;
                const bool changed = Apply(ctx, l, width, op, offset, removed, data, &first, &last, openWidth);
                const std::string what = "font " + std::to_string(f) + " run " + std::to_string(run) + " step " +
                                         std::to_string(step);
                const V full = FullLayout(ctx, l.Text(), width);
                // Stops the test at the first mismatch, since the later steps would build on a
                // wrong table.
                ASSERT_EQ(l.Entries(), full) << what << FirstDifference(l.Entries(), full) << " after "
                                             << int(op) << " at " << offset << " of " << removed << " by "
                                             << data.size() << " bytes, width " << width;
                ASSERT_GE(l.Capacity(), l.lineCount + 1) << what;
                // The edit may answer -1 for unknown; only a width it claims to know is compared.
                if (openWidth && open != -1) {
                    ASSERT_EQ(open, OpenWidth(ctx, l.Text(), full, width)) << what;
                }
                if (changed)
                    ExpectUnchangedOutside(before, beforeE, l.Text(), l.Entries(), first, last, what);
                else
                    EXPECT_EQ(l.Text(), before) << what;
            }
        }
    }
    // Makes sure the random draws really took the path of resumed appends, so that the test cannot
    // pass without having tried it.
    EXPECT_GT(resumed, 40);
}

} // namespace
