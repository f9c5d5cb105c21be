/*
 * Checks CBoolArray, a list of flags with positions counted from 1, through tables of small cases,
 * a random run against a std::vector<bool>, and a long list with few flags set. The small cases
 * write the flags as strings of T and F, which Fill and Flags turn into an array and back.
 * Together they fix what happens at the edges: index 0, positions past the end, runs cut short and
 * counts of zero. The byte size and the first and last set positions are checked too, as they must
 * stay in step with each insert and removal.
 */
#include "framework/views/CBoolArray.h"

#include "framework/base/UError.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// "TFFT" <-> the flags at positions 1..n
void Fill(CBoolArray& a, const std::string& flags)
{
    // Appends at count + 1, so filling an array that already has flags adds to them.
    for (char c : flags)
        a.InsertItem(a.GetCount() + 1, c == 'T');
}

std::string Flags(const CBoolArray& a)
{
    std::string s;
    for (Uint32 i = 1; i <= a.GetCount(); i++)
        s += a.GetItem(i) ? 'T' : 'F';
    return s;
}

// Turns a thrown SError into one number, class times 1000 plus code, so 1004 is class 1, code 4; 0
// means that nothing was thrown. The operation is a plain function pointer, so the lambdas can't
// capture and get the array as their argument.
int ErrorOf(void (*op)(CBoolArray&), CBoolArray& a)
{
    try {
        op(a);
    } catch (const SError& e) {
        return e.errClass * 1000 + e.code;
    }
    return 0;
}

} // namespace

TEST(CBoolArray, InsertPlacesFlagsAndReturnsTheFirstPosition)
{
    // An index past the end is pulled back to count + 1, and the result is the position really
    // used: 99 on three flags gives 4. With n of 0 the position is still returned. The last row
    // splits eight set flags after the fourth and puts nine clear ones between, so both the run
    // and the moved tail cross a byte boundary.
    struct Case {
        const char* before;
        Uint32 index, n;
        bool value;
        Uint32 result;
        const char* after;
    } cases[] = {
        {"", 7, 3, true, 1, "TTT"},          // past the end of an empty array: appended
        {"FF", 0, 1, true, 1, "TFF"},        // index 0 counts as 1
        {"FF", 1, 2, true, 1, "TTFF"},
        {"FTF", 2, 1, false, 2, "FFTF"},     // the tail moves up
        {"FTF", 4, 2, true, 4, "FTFTT"},     // just past the end
        {"FTF", 99, 1, true, 4, "FTFT"},
        {"FTF", 2, 0, true, 2, "FTF"},       // nothing inserted
        {"TTTTTTTT", 5, 9, false, 5, "TTTTFFFFFFFFFTTTT"},
    };
    for (const Case& c : cases) {
        CBoolArray a;
        Fill(a, c.before);
        EXPECT_EQ(a.InsertItems(c.index, c.n, c.value), c.result) << c.before << " @" << c.index;
        EXPECT_EQ(Flags(a), c.after) << c.before << " @" << c.index;
    }
}

TEST(CBoolArray, RemoveTakesRunsAndCutsThemAtTheEnd)
{
    // A run that reaches past the end is cut: index 4 with n of 9 on five flags takes positions 4
    // and 5. A start beyond the end is not pulled back as it is for inserts, but removes nothing.
    struct Case {
        const char* before;
        Uint32 index, n;
        const char* after;
    } cases[] = {
        {"TFTFT", 2, 2, "TFT"},
        {"TFTFT", 0, 1, "FTFT"},   // index 0 counts as 1
        {"TFTFT", 4, 9, "TFT"},    // cut to the end
        {"TFTFT", 6, 1, "TFTFT"},  // beyond the end: nothing
        {"TFTFT", 5, 1, "TFTF"},
        {"TFTFT", 1, 5, ""},
        {"TFTFT", 3, 0, "TFTFT"},
        {"", 1, 1, ""},
    };
    for (const Case& c : cases) {
        CBoolArray a;
        Fill(a, c.before);
        a.RemoveItems(c.index, c.n);
        EXPECT_EQ(Flags(a), c.after) << c.before << " -" << c.index << "," << c.n;
    }
}

// The size in bytes is count / 8 + 1, and 0 for an empty array. So 3 and 7 flags take 1 byte,
// while 8 take 2 although they would fit in one.
TEST(CBoolArray, BlockSizeFollowsTheCount)
{
    CBoolArray a;
    EXPECT_EQ(a.InsertItems(7, 3, true), 1u);
    EXPECT_EQ(a.GetByteSize(), 1u);
    a.Clear();
    a.InsertItems(1, 8, true);
    EXPECT_EQ(a.GetCount(), 8u);
    EXPECT_EQ(a.GetByteSize(), 2u);
    a.RemoveItem(3);
    EXPECT_EQ(a.GetCount(), 7u);
    EXPECT_EQ(a.GetByteSize(), 1u);
    a.RemoveItems(1, 99);
    EXPECT_EQ(a.GetCount(), 0u);
    EXPECT_EQ(a.GetByteSize(), 0u);
    EXPECT_EQ(a.GetFirstSet(), 0u);
    EXPECT_EQ(a.GetLastSet(), 0u);
    // a block made again after emptying is zero where nothing was written
    a.InsertItems(1, 20, false);
    EXPECT_EQ(a.GetFirstSet(), 0u);
}

TEST(CBoolArray, MoveAndSwapOneFlag)
{
    // For a move, x is the place to go to and y the place to take from: 2, 5 on FFFFT takes the
    // flag at 5 and puts it at 2, giving FTFFF. The flags between shift by one. A move with either
    // position outside does nothing, but a swap still writes the side that is inside.
    struct Case {
        const char* before;
        bool swap;
        Uint32 x, y;
        const char* after;
    } cases[] = {
        {"FFFFT", false, 2, 5, "FTFFF"},
        {"FTFFF", false, 5, 2, "FFFFT"},
        {"TFFTF", false, 1, 4, "TTFFF"},
        {"TFFTF", false, 4, 1, "FFTTF"},
        {"TFFTF", false, 3, 3, "TFFTF"},
        {"TFFTF", false, 0, 1, "TFFTF"},   // outside: nothing
        {"TFFTF", false, 1, 6, "TFFTF"},
        {"TFFTF", true, 1, 2, "FTFTF"},
        {"TFFTF", true, 4, 4, "TFFTF"},
        {"TFFFF", true, 1, 9, "FFFFF"},    // reads false outside, writes nothing there
        {"FFFFF", true, 0, 5, "FFFFF"},
    };
    for (const Case& c : cases) {
        CBoolArray a;
        Fill(a, c.before);
        if (c.swap)
            a.SwapItems(c.x, c.y, 1);
        else
            a.MoveItems(c.x, c.y, 1);
        EXPECT_EQ(Flags(a), c.after) << c.before << (c.swap ? " swap " : " move ") << c.x << "," << c.y;
    }
}

// The error must come before the first change, hence the look at the flags afterwards. A count of
// 0 returns without an error.
TEST(CBoolArray, MovingOrSwappingSeveralFlagsFailsAndChangesNothing)
{
    CBoolArray a;
    Fill(a, "TFFTF");
    EXPECT_EQ(ErrorOf([](CBoolArray& x) { x.MoveItems(1, 3, 2); }, a), 1004);
    EXPECT_EQ(ErrorOf([](CBoolArray& x) { x.SwapItems(1, 3, 2); }, a), 1004);
    EXPECT_EQ(Flags(a), "TFFTF");
    // n of 0 is no request at all
    EXPECT_EQ(ErrorOf([](CBoolArray& x) { x.SwapItems(1, 2, 0); }, a), 0);
    EXPECT_EQ(ErrorOf([](CBoolArray& x) { x.MoveItems(1, 2, 0); }, a), 0);
}

// Position 0 and the one just past the end are the nearest wrong ones on both sides. A write there
// must not make the array grow.
TEST(CBoolArray, ReadsAndWritesOutsideTheFlagsAreIgnored)
{
    CBoolArray a;
    EXPECT_FALSE(a.GetItem(1));
    a.SetItem(1, true);
    EXPECT_EQ(a.GetCount(), 0u);
    Fill(a, "FTF");
    EXPECT_FALSE(a.GetItem(0));
    EXPECT_FALSE(a.GetItem(4));
    a.SetItem(4, true);
    a.SetItem(0, true);
    EXPECT_EQ(Flags(a), "FTF");
    EXPECT_EQ(a.GetFirstSet(), 2u);
    EXPECT_EQ(a.GetLastSet(), 2u);
}

// Random operations against a vector of flags.
TEST(CBoolArray, FollowsAPlainVectorOfFlags)
{
    // The fixed seed makes a failing trial and step come back on the next run.
    std::mt19937 rng(16);
    for (int trial = 0; trial < 40; trial++) {
        CBoolArray a;
        std::vector<bool> model;
        for (int step = 0; step < 300; step++) {
            const Uint32 count = Uint32(model.size());
            // Positions run from 0 to count + 2, so each operation also meets index 0 and places
            // past the end, on an empty array too.
            const Uint32 x = rng() % (count + 3), y = rng() % (count + 3);
            const Uint32 n = rng() % 20;
            const bool v = rng() % 2;
            switch (rng() % 5) {
            case 0: {
                // The model has to apply the same pull-back as the array, since an iterator past
                // the end of a vector is undefined.
                const Uint32 at = x > count ? count + 1 : (x < 1 ? 1 : x);
                EXPECT_EQ(a.InsertItems(x, n, v), at);
                model.insert(model.begin() + (at - 1), n, v);
                break;
            }
            case 1:
                a.RemoveItems(x, n);
                // The end of the run is cut at count: with five flags, at 4 and n 9, the offsets
                // are 3 to min(5, 12) = 5.
                if (Uint32 at = x < 1 ? 1 : x; at <= count)
                    model.erase(model.begin() + (at - 1), model.begin() + std::min(count, at - 1 + n));
                break;
            case 2:
                a.SetItem(x, v);
                if (x >= 1 && x <= count)
                    model[x - 1] = v;
                break;
            case 3:
                a.MoveItems(x, y, 1);
                if (x >= 1 && x <= count && y >= 1 && y <= count) {
                    // Take out first, then insert: x is the position after the move, so it needs
                    // no correction when y lies before it.
                    const bool f = model[y - 1];
                    model.erase(model.begin() + (y - 1));
                    model.insert(model.begin() + (x - 1), f);
                }
                break;
            case 4: {
                a.SwapItems(x, y, 1);
                // Both flags are read before either is written, and one outside reads as false.
                const bool fx = x >= 1 && x <= count && model[x - 1];
                const bool fy = y >= 1 && y <= count && model[y - 1];
                if (x >= 1 && x <= count)
                    model[x - 1] = fy;
                if (y >= 1 && y <= count)
                    model[y - 1] = fx;
                break;
            }
            }
            ASSERT_EQ(a.GetCount(), model.size());
            for (Uint32 i = 1; i <= a.GetCount(); i++)
                ASSERT_EQ(a.GetItem(i), model[i - 1]) << "trial " << trial << " step " << step;
            // Found by a plain walk over the model; both stay 0 when no flag is set, which is also
            // the array's answer.
            Uint32 first = 0, last = 0;
            for (Uint32 i = 1; i <= model.size(); i++)
                if (model[i - 1]) {
                    last = i;
                    if (!first)
                        first = i;
                }
            ASSERT_EQ(a.GetFirstSet(), first);
            ASSERT_EQ(a.GetLastSet(), last);
            ASSERT_EQ(a.GetByteSize(), model.empty() ? 0u : Uint32(model.size() / 8 + 1));
        }
    }
}

// A selection of a few rows in a long list: rows come and go above and
// below the set flags, runs longer than a word; flags removed, cleared or
// moved off the end never come back when the list grows again.
TEST(CBoolArray, FewFlagsInALongListFollowInsertsAndRemovals)
{
    CBoolArray a;
    a.InsertItems(1, 10000, false);
    a.SetItem(5000, true);
    a.SetItem(7001, true);
    // One row less above both flags: 5000 becomes 4999 and 7001 becomes 7000.
    a.RemoveItems(10, 1);
    a.RemoveItems(9000, 500); // above both: nothing moves
    EXPECT_EQ(a.GetFirstSet(), 4999u);
    EXPECT_EQ(a.GetLastSet(), 7000u);
    // 130 rows in front move both flags by that much, to 5129 and 7130. The run is more than two
    // words of 64 bits and no multiple of one, so whole words and odd bits are both shifted.
    a.InsertItems(1, 130, false);
    EXPECT_EQ(a.GetFirstSet(), 5129u);
    EXPECT_EQ(a.GetLastSet(), 7130u);
    a.InsertItems(6000, 3, true);
    EXPECT_EQ(a.GetLastSet(), 7133u);
    EXPECT_TRUE(a.GetItem(6002));
    EXPECT_FALSE(a.GetItem(6003));
    a.RemoveItems(6000, 3);
    // The last flag is back at 7130 once the three set rows are gone, and this run covers 7000 to
    // 7199.
    a.RemoveItems(7000, 200); // takes the last flag
    EXPECT_EQ(a.GetLastSet(), 5129u);
    a.SetItem(5129, false);
    EXPECT_EQ(a.GetFirstSet(), 0u);
    const Uint32 count = a.GetCount();
    // Growing at the end must bring clear flags; the loop reads each position instead of trusting
    // the first and last set ones.
    a.InsertItems(count + 1, 400, false);
    for (Uint32 i = 1; i <= a.GetCount(); i++)
        ASSERT_FALSE(a.GetItem(i)) << i;

    CBoolArray full;
    full.InsertItems(1, 100, true);
    full.RemoveItems(51, 50); // the block keeps its room
    full.InsertItems(51, 50, false);
    EXPECT_EQ(full.GetLastSet(), 50u) << "the flags taken at the end stay gone";
    // Now the set flags move down to 1 to 40 and leave old bits at 41 to 50, which the insert has
    // to clear.
    full.RemoveItems(1, 10);
    full.InsertItems(41, 20, false);
    EXPECT_EQ(full.GetLastSet(), 40u);
    EXPECT_FALSE(full.GetItem(41));
}
