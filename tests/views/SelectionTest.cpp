// Selection by clicks, drags and keys as the behaviour flags choose it,
// told as gesture -> selection and hits on a list of ten rows.
#include "ItemsFixture.h"

#include "framework/base/UError.h"
#include "framework/ui/UKeyboard.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The owner is declared ahead of the list because the list holds a pointer to it: members are
// destroyed in reverse order, so the list goes first. The bounds are ten rows of 19 pixels, 190 in
// height.
struct SelectionTest : ::testing::Test {
    RecordingOwner owner;
    TestList list{&owner, {0, 0, 200, 190}, 10};

    // Without a drag handler no drag starts and drops are refused, so the drag cases depend on
    // this.
    void SetUp() override { list.SetDragHandler(&owner); }

    // Tokens: dN press on row N (with the case's modifiers), mN move to row
    // N, uN release on row N.
    void Play(const std::string& gesture, Uint16 modifiers)
    {
        // Tokens are split at white space and what follows the letter is the row, so "d10" presses
        // row 10. A token without a number makes stoul throw.
        std::istringstream in(gesture);
        std::string token;
        while (in >> token) {
            const Uint32 row = Uint32(std::stoul(token.substr(1)));
            const SMouseEvent e = MouseAt(10, list.RowY(row), token[0] == 'd' ? modifiers : 0);
            switch (token[0]) {
            case 'd': list.MouseDown(e); break;
            case 'm': list.MouseMove(e); break;
            case 'u': list.MouseUp(e); break;
            }
        }
    }
};

TEST_F(SelectionTest, GesturesByBehaviour)
{
    // Selections are written one character per row, '#' for selected. The same gesture "d2 m3 m4
    // u4" shows the flags at work: 0x0161 keeps row 2 and starts a drag, 0x0061 lets the selection
    // follow the pointer to row 4, and 0x0001 leaves rows 2, 3 and 4 selected.
    struct SCase {
        Uint16 behaviour;
        const char* before;
        // A gesture may jump over rows: "d2 m4 u4" with 0x0001 selects rows 2 and 4 but not 3,
        // since rows are added where a move lands and not in between.
        const char* gesture;
        Uint16 modifiers;
        // Shift with 0x1025 selects one unbroken run. "..###....." pressed on row 4 becomes rows 3
        // to 4, dropping row 5, while "..#.#....." pressed on row 1 becomes rows 1 to 5. With
        // nothing selected, the pressed row alone is taken.
        const char* after;
        // Empty means that no hit may arrive. With 0x1425 a control press on the sole selected row
        // leaves it selected and still sends "3/1/0".
        const char* hits;
        Uint32 dragged; // the row pressed to start a drag, 0 for none
    } cases[] = {
        // files and users: drags move the selection out
        {0x0161, ".##.......", "d5 u5", 0, "....#.....", "", 0},
        {0x0161, ".##.......", "d3 m4 u4", 0, ".##.......", "", 3},
        {0x0161, "..........", "d2 m3 m4 u4", 0, ".#........", "", 2},
        {0x0161, ".#........", "d2", kModifierDoubleClick, ".#........", "1/0/8192", 0},
        {0x0161, "...#......", "d2", kModifierShift, ".#........", "", 0},
        // news and servers: a drag keeps one row
        {0x0061, "..........", "d2 m3 m4 u4", 0, "...#......", "", 0},
        {0x0061, "#.........", "d6 u6", 0, ".....#....", "", 0},
        {0x0061, ".#........", "d2", kModifierShift | kModifierDoubleClick, ".#........", "", 0},
        {0x0041, "..........", "d2 m3 m4 u4", 0, "...#......", "", 0},
        {0x0041, ".#........", "d2", kModifierDoubleClick, ".#........", "", 0},
        {0x0001, "..........", "d2 m3 m4 u4", 0, ".###......", "", 0},
        {0x0001, "..........", "d2 m4 u4", 0, ".#.#......", "", 0},
        // accounts: control toggles, shift extends
        {0x1025, "..#.......", "d3", kModifierControl, "..#.......", "", 0},
        {0x1025, "..#.......", "d5", kModifierControl, "..#.#.....", "", 0},
        {0x1025, "..#.#.....", "d5", kModifierControl, "..#.......", "", 0},
        {0x1025, "..###.....", "d4", kModifierShift, "..##......", "", 0},
        {0x1025, "..........", "d4", kModifierShift, "...#......", "", 0},
        {0x1025, "..#.#.....", "d1", kModifierShift, "#####.....", "", 0},
        {0x1025, "..#.......", "d8", kModifierShift, "..######..", "", 0},
        {0x1025, "..#.......", "d7", kModifierDoubleClick, "..#.......", "1/0/8192", 0},
        {0x1025, "..#.......", "d7", kModifierControl | kModifierDoubleClick, "..#...#...", "", 0},
        // the other flags
        {0x0461, "#.........", "d3 u3", 0, "..#.......", "3/1/0", 0},
        {0x1425, "..#.......", "d3", kModifierControl, "..#.......", "3/1/0", 0},
        {0x0241, "..........", "d2 m3 m4 u4", 0, "...#......", "1/4/0", 0},
        {0x0002, ".#........", "d2 u2 d3 u3", 0, "..#.......", "", 0},
        {0x0018, ".#........", "d2", kModifierShift, "..........", "", 0},
        {0x0410, ".#........", "d3", kModifierCommand, ".##.......", "3/1/0", 0},
        {0x0401, ".#........", "d3", kModifierCommand, "..#.......", "3/1/0", 0},
        {0x0080, ".#........", "d3 u3", 0, ".#........", "", 0},
        {0x0840, "#.........", "m3 m5", 0, "....#.....", "", 0},
        {0x0800, "#.........", "m3 m5", 0, "#.#.#.....", "", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.behaviour << " " << c.before << " " << c.gesture);
        // One list and one owner serve the whole table, so the records are emptied for each case.
        // This comes before Select, so a hit sent by Select itself would fail the case too.
        owner.hits.clear();
        owner.dragStarts.clear();
        list.SetItemBehaviour(c.behaviour);
        list.Select(c.before);
        Play(c.gesture, c.modifiers);
        EXPECT_EQ(list.Selection(), c.after);
        EXPECT_EQ(owner.Hits(), c.hits);
        // Fatal if the count is off, since the lines below index the records and must not read an
        // empty vector.
        ASSERT_EQ(owner.dragStarts.size(), c.dragged ? 1u : 0u);
        if (c.dragged) {
            EXPECT_EQ(owner.dragStarts[0].y, list.RowY(c.dragged)) << "the press point, not the present one";
            EXPECT_EQ(owner.dragSources[0], static_cast<CDragAndDroppable*>(&list));
        }
        // Several gestures end with the button still down, such as a lone "d3". This release ends
        // the press, so that the next case, perhaps one of moves alone, does not begin in the
        // middle of a drag. What it does to the selection or the hits is wiped at the start of
        // that case.
        Play("u1", 0);
    }
}

// Row 69999 does not fit in 16 bits, where it would come out as 69999 - 65536 = 4463, so the hit's
// part has to be wider than that.
TEST_F(SelectionTest, ReleaseHitCarriesTheWholeRow)
{
    list.Insert(11, 69990); // 70,000 rows
    // The view must be as tall as its rows for the press on row 69999 to fall inside it.
    list.SetBounds({0, 0, 200, 70000 * 19});
    list.SetItemBehaviour(itemBehav_ReleaseHit);
    Play("d69999 u69999", 0);
    ASSERT_EQ(owner.hits.size(), 1u);
    EXPECT_EQ(owner.hits[0].part, 69999u);
}

TEST_F(SelectionTest, DragSelectionEndsWhenItsRowGoes)
{
    list.SetItemBehaviour(0x0041);
    Play("d10", 0);
    // Rows 6 to 10 go while the button is held on row 10, which leaves five rows. Had the drag
    // gone on, the move to row 3 would select it, as 0x0041 does in the gesture table.
    list.Remove(6, 5);
    Play("m3 u3", 0);
    EXPECT_EQ(list.Selection(), ".....");
    EXPECT_EQ(list.GetTrackItem(), 0u);
}

TEST_F(SelectionTest, Keys)
{
    struct SCase {
        Uint16 key;
        Uint16 character;
        Uint16 modifiers;
        // Arrows count from the first selected row even when several are selected: Up from rows 4
        // and 7 goes to row 3, and so does Down from rows 2 and 7. With nothing selected, either
        // one selects row 1. A key that cannot move any further is still taken but sends no hit.
        const char* before;
        const char* after;
        bool taken;
        const char* hits;
    } cases[] = {
        {kItemKeyUp, 0, 0, "..........", "#.........", true, "3/1/0"},
        {kItemKeyUp, 0, 0, "#.........", "#.........", true, ""},
        {kItemKeyUp, 0, 0, "...#..#...", "..#.......", true, "3/1/0"},
        {kItemKeyLeft, 0, 0, "....#.....", "...#......", true, "3/1/0"},
        {kItemKeyDown, 0, 0, ".#....#...", "..#.......", true, "3/1/0"},
        {kItemKeyDown, 0, 0, "..........", "#.........", true, "3/1/0"},
        {kItemKeyDown, 0, 0, ".........#", ".........#", true, ""},
        {kItemKeyRight, 0, 0, "....#.....", ".....#....", true, "3/1/0"},
        {kItemKeyHome, 0, 0, "....#..#..", "#.........", true, "3/1/0"},
        {kItemKeyEnd, 0, 0, "....#.....", ".........#", true, "3/1/0"},
        {kItemKeyUp, 0, kModifierCommand, "....#.....", "#.........", true, "3/1/0"},
        {kItemKeyDown, 0, kModifierCommand, "....#.....", ".........#", true, "3/1/0"},
        {kKeyCodeReturn, 13, 0, "....#.....", "....#.....", true, "1/1/0"},
        {kKeyCodeKeypadEnter, 0, 0, "....#.....", "....#.....", true, "1/1/0"},
        {kKeyCodeSpace, ' ', 0, "....#.....", "....#.....", false, ""},
    };
    // Both behaviours must give the same selections and the same taken result; they differ in the
    // hits, which 0x0041 does not send, not even for Return.
    for (Uint16 behaviour : {Uint16(0x0461), Uint16(0x0041)}) {
        for (const SCase& c : cases) {
            SCOPED_TRACE(testing::Message() << behaviour << " key " << c.key << " " << c.before);
            owner.hits.clear();
            list.SetItemBehaviour(behaviour);
            list.Select(c.before);
            SKeyEvent k;
            k.keyCode = c.key;
            k.character = c.character;
            k.modifiers = c.modifiers;
            EXPECT_EQ(list.KeyDown(k), c.taken);
            EXPECT_EQ(list.Selection(), c.after);
            // Compared before the repeat below, which may add hits of its own to the same record.
            EXPECT_EQ(owner.Hits(), behaviour == 0x0461 ? std::string(c.hits) : std::string());
            // auto-repeat acts as a new press
            list.Select(c.before);
            EXPECT_EQ(list.KeyRepeat(k), c.taken);
            EXPECT_EQ(list.Selection(), c.after);
        }
    }
}

TEST_F(SelectionTest, KeysRevealTheTargetBelowTheHeader)
{
    list.SetTabHeight(15);
    list.Select("....#.....");
    SKeyEvent k;
    k.keyCode = kItemKeyDown;
    list.KeyDown(k);
    ASSERT_EQ(owner.revealed.size(), 1u);
    // row 6 is at 15 + 5 * 19; the header is kept above it
    EXPECT_EQ(owner.revealed[0].first, (SRect{0, 95, 200, 129}));
    EXPECT_EQ(owner.revealed[0].second, 0x180);
}

TEST_F(SelectionTest, KeysOnAnEmptyListAreTakenAndChangeNothing)
{
    TestList empty(&owner, {0, 0, 200, 100}, 0);
    // This behaviour reports selection changes made by keys, so the empty hit record at the end
    // does tell that nothing changed.
    empty.SetItemBehaviour(0x0461);
    for (Uint16 key : {kItemKeyUp, kItemKeyDown, kItemKeyHome, kItemKeyEnd}) {
        SKeyEvent k;
        k.keyCode = key;
        EXPECT_TRUE(empty.KeyDown(k));
    }
    EXPECT_TRUE(owner.hits.empty());
}

TEST_F(SelectionTest, StateChangeRepaintsTheSelectionWhenAsked)
{
    list.Select(".#.#......");
    owner.refreshed.clear();
    list.SetState(kViewActive);
    EXPECT_TRUE(owner.refreshed.empty());
    list.SetItemsOptions(kItemsStateShowsSelection);
    EXPECT_TRUE(list.SetState(kViewInactive));
    EXPECT_FALSE(list.SetState(kViewInactive));
    // One refresh for two calls: the second SetState finds the state unchanged, returns false and
    // repaints nothing.
    ASSERT_EQ(owner.refreshed.size(), 1u);
    // A single rectangle from the top of row 2 (19) to the bottom of row 4 (4 * 19 = 76), so the
    // unselected row 3 between them is repainted as well.
    EXPECT_EQ(owner.refreshed[0], (SRect{0, 19, 200, 76}));
}

TEST_F(SelectionTest, DragsAndDropsGoThroughTheDragHandler)
{
    list.SetItemBehaviour(0x0161);
    SMouseEvent drop = MouseAt(10, list.RowY(3));
    EXPECT_TRUE(list.Drop(drop));
    owner.takeDrop = false;
    EXPECT_FALSE(list.Drop(drop));
    // The refused drop counts too: the list asks the handler and hands its answer back.
    EXPECT_EQ(owner.drops, 2);
    // the handler sees the selection it drags
    list.Select(".##.......");
    Play("d3 m4 u4", 0);
    ASSERT_EQ(owner.dragSources.size(), 1u);
    EXPECT_TRUE(owner.dragSources[0]->IsItemSelected(2));
    EXPECT_FALSE(owner.dragSources[0]->IsItemSelected(4));
    // The drag source is the list itself, so a change made through it shows in the list's
    // selection.
    owner.dragSources[0]->SetItemSelect(4, true);
    EXPECT_EQ(list.Selection(), ".###......");
    // without a handler nothing starts and drops are refused
    list.SetDragHandler(nullptr);
    Play("d3 m4 u4", 0);
    EXPECT_EQ(owner.dragSources.size(), 1u);
    EXPECT_FALSE(list.Drop(drop));
    EXPECT_EQ(owner.drops, 2);
}

TEST_F(SelectionTest, ReservedOperationFails)
{
    try {
        list.SelectionReserved();
        // Reached only if the call returns. FAIL leaves the test by a return and not by a throw,
        // so the handler below does not swallow it.
        FAIL();
    } catch (const SError& e) {
        EXPECT_EQ(e.errClass, kErrorClassGeneral);
        EXPECT_EQ(e.code, kErrorNotImplemented);
    }
}

} // namespace
