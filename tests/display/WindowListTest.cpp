// Window records: the layer-ordered list and the stacking it decides, show
// modes, size limits, titles and placement.
#include "DisplayFixture.h"

#include "framework/base/UError.h"
#include "framework/base/UPString.h"

namespace {

// The tests compare two views of the same order, both front first: List gives the records and
// display.Stacking the windows shown. They pass modes to SetVisible by number: 0 hides, 1 shows
// and activates unless a modal is up, 2 shows at the back.
struct WindowListTest : DisplayFixture {};

TEST_F(WindowListTest, CreationGoesToTheFrontOfItsLayer)
{
    // A new window goes ahead of those with the same layer number and behind those with a lower
    // one. For {3, 4, 3, 2, 4} the list grows as 0, then 0 1, then 2 0 1, then 3 2 0 1, and ends
    // as 3 2 0 4 1.
    struct SCase {
        std::vector<Uint16> layers; // in creation order
        std::vector<int> list;      // creation indexes, front first
    } cases[] = {
        {{4}, {0}},
        {{4, 4, 4}, {2, 1, 0}},
        {{4, 2, 3, 1}, {3, 1, 2, 0}},
        {{3, 4, 3, 2, 4}, {3, 2, 0, 4, 1}},
        {{9, 4, 0}, {2, 1, 0}}, // any other value sorts by its number
    };
    for (const SCase& c : cases) {
        std::vector<SWindowRecord*> made;
        for (Uint16 layer : c.layers)
            made.push_back(Make(layer));
        std::vector<SWindowRecord*> expected;
        for (int i : c.list)
            expected.push_back(made[size_t(i)]);
        EXPECT_EQ(List(), expected) << c.layers.size() << " windows";
        // A window left over would appear in the next case's list.
        for (SWindowRecord* w : made)
            Drop(w);
    }
}

TEST_F(WindowListTest, TheDisplayStacksTheVisibleWindowsInListOrder)
{
    SWindowRecord* doc1 = Make(kLayerDocument);
    SWindowRecord* floating = Make(kLayerFloating);
    SWindowRecord* doc2 = Make(kLayerDocument);
    UWindow::SetVisible(doc1, 1);
    UWindow::SetVisible(floating, 1);
    UWindow::SetVisible(doc2, 1);
    // No Pump is needed: each SetVisible restacks at once. The floating window leads by its layer,
    // and doc2 leads doc1 because it was made later.
    EXPECT_EQ(display.Stacking(), (std::vector{floating->window, doc2->window, doc1->window}));
    // The user activating the back document brings it to the front of its layer.
    display.UserActivates(doc1->window);
    Pump();
    // The document moves up within its own layer only, so the floating window stays in front of
    // it.
    EXPECT_EQ(List(), (std::vector{floating, doc1, doc2}));
    EXPECT_EQ(display.Stacking(), (std::vector{floating->window, doc1->window, doc2->window}));
}

TEST_F(WindowListTest, ShowModes)
{
    struct SCase {
        const char* name;
        bool modalUp;
        Int16 mode;
        bool activated;
        int position; // of the new document in the stacking
    } cases[] = {
        {"show", false, 1, true, 0},
        {"show at the back", false, 2, false, 1},
        {"show under an active modal", true, 1, false, 1},
    };
    for (const SCase& c : cases) {
        // A second document gives the position a meaning: 0 is ahead of it, 1 is behind it or
        // behind the modal.
        SWindowRecord* other = Make(kLayerDocument);
        UWindow::SetVisible(other, 1);
        SWindowRecord* modal = nullptr;
        if (c.modalUp) {
            modal = Make(kLayerModal);
            UWindow::SetVisible(modal, 1);
        }
        SWindowRecord* doc = Make(kLayerDocument);
        UWindow::SetVisible(doc, c.mode);
        Pump();
        EXPECT_EQ(display.GetActiveWindow() == doc->window, c.activated) << c.name;
        const auto stacking = display.Stacking();
        // A window missing from the stacking gives the list's length, which matches none of the
        // expected positions.
        const auto at = std::find(stacking.begin(), stacking.end(), doc->window) - stacking.begin();
        EXPECT_EQ(at, c.position) << c.name;
        if (modal) {
            EXPECT_EQ(stacking.front(), modal->window) << c.name;
        }
        Drop(doc);
        if (modal)
            Drop(modal);
        Drop(other);
    }
}

TEST_F(WindowListTest, SizeLimits)
{
    // Limits are held between 15 and 30000, and a maximum below the minimum is raised to it: 200
    // against 100 gives 200 for both.
    struct SCase {
        Int32 minW, minH, maxW, maxH;
        Int16 wantMinW, wantMinH, wantMaxW, wantMaxH;
    } cases[] = {
        {5, 5, 40000, 40000, 15, 15, 30000, 30000},
        {200, 200, 100, 100, 200, 200, 200, 200},
        {120, 80, 640, 480, 120, 80, 640, 480},
    };
    SWindowRecord* w = Make(kLayerDocument, {0, 0, 200, 200}, kWindowResizable);
    // A new resizable window already has limits before any are set.
    EXPECT_EQ(w->minWidth, 100);
    EXPECT_EQ(w->maxHeight, 30000);
    for (const SCase& c : cases) {
        UWindow::SetSizeLimits(w, c.minW, c.minH, c.maxW, c.maxH);
        EXPECT_EQ(w->minWidth, c.wantMinW);
        EXPECT_EQ(w->minHeight, c.wantMinH);
        EXPECT_EQ(w->maxWidth, c.wantMaxW);
        EXPECT_EQ(w->maxHeight, c.wantMaxH);
    }
    // The window manager holds the user's sizing to them.
    UWindow::SetSizeLimits(w, 150, 150, 300, 300);
    UWindow::SetVisible(w, 1);
    // Width 50 is raised to 150 and height 900 cut to 300, while the top left corner stays put.
    display.UserSizes(w->window, {0, 0, 50, 900});
    Pump();
    SRect r;
    UWindow::GetBounds(w, r);
    EXPECT_EQ(r, (SRect{0, 0, 150, 300}));
}

TEST_F(WindowListTest, FrontOfLayer)
{
    SWindowRecord* doc = Make(kLayerDocument);
    SWindowRecord* floating = Make(kLayerFloating);
    SWindowRecord* modal = Make(kLayerModal);
    struct SCase {
        // Numbers 0 and 9 are looked up as the document layer, though creation sorts them as they
        // stand. A known layer without windows gives null. None of the three windows has been
        // shown, so hidden ones count.
        Uint16 layer;
        SWindowRecord* front;
    } cases[] = {{0, doc}, {9, doc}, {4, doc}, {3, floating}, {2, modal}, {1, nullptr}};
    for (const SCase& c : cases)
        EXPECT_EQ(UWindow::GetFrontOfLayer(c.layer), c.front) << c.layer;
}

// Alert and centre place the content, not the frame: the alert's left is (1024 - 300) / 2 = 362
// and its top (768 - 200) / 3 = 189, rounded down. The corner placements go by the frame: content
// at (10, 34) puts the frame at (6, 10), and content ending at (990, 690) ends the frame at (994,
// 694), 6 short of the area both ways.
TEST_F(WindowListTest, Placements)
{
    // Insets 4, 24, 4, 4 on documents; a fixed window 200 x 200 unless said.
    struct SCase {
        const char* name;
        SRect content;
        Uint16 options;
        Uint16 kind;
        SRect area;
        SRect want;
    } cases[] = {
        {"alert", {0, 0, 300, 200}, 0, kPlaceAlert, {0, 0, 1024, 768}, {362, 189, 662, 389}},
        {"centre", {0, 0, 200, 200}, 0, kPlaceCentre, {0, 0, 1000, 700}, {400, 250, 600, 450}},
        {"top left", {50, 50, 250, 250}, 0, kPlaceTopLeft, {0, 0, 1000, 700}, {10, 34, 210, 234}},
        {"bottom right", {50, 50, 250, 250}, 0, kPlaceBottomRight, {0, 0, 1000, 700}, {790, 490, 990, 690}},
        {"stagger", {50, 50, 250, 250}, 0, kPlaceStagger, {0, 0, 1000, 700}, {70, 70, 270, 270}},
        {"stagger of a fixed window off the area", {700, 400, 900, 600}, 0, kPlaceStagger, {0, 0, 900, 700},
         {10, 34, 210, 234}},
        {"stagger cuts a resizable one", {600, 300, 800, 500}, kWindowResizable, kPlaceStagger, {0, 0, 800, 700},
         {620, 320, 796, 520}},
        {"keep inside a wider window", {-50, 100, 1100, 300}, 0, kPlaceKeepInside, {0, 0, 1000, 700},
         {4, 100, 996, 300}},
        {"keep inside moves back", {900, 600, 1000, 700}, 0, 13, {0, 0, 1000, 700}, {896, 596, 996, 696}},
    };
    // Stagger moves by 20 both ways. A fixed window that would then leave the area starts again at
    // the top left, while a resizable one is cut: its right edge 820 becomes 800 - 4 = 796. Keep
    // inside moves a window that fits, here by -4 both ways, and narrows one that is too wide to 4
    // to 996, even a fixed one.
    for (const SCase& c : cases) {
        SWindowRecord* w = Make(kLayerDocument, c.content, c.options);
        SRect out;
        EXPECT_TRUE(UWindow::GetPlacedBounds(w, c.kind, c.area, out)) << c.name;
        EXPECT_EQ(out, c.want) << c.name;
        // Already there: false.
        UWindow::SetBounds(w, out);
        SRect again;
        // Stagger steps on from wherever the window is, so it has no resting place to report as
        // already reached.
        if (c.kind != kPlaceStagger) {
            EXPECT_FALSE(UWindow::GetPlacedBounds(w, c.kind, c.area, again)) << c.name;
        }
        Drop(w);
    }
}

TEST_F(WindowListTest, ClearOfFloatingWindows)
{
    display.SetWorkArea({0, 0, 1000, 700});
    // A tall floating window at the left; the document overlaps it.
    SWindowRecord* palette = Make(kLayerFloating, {10, 100, 110, 500});
    UWindow::SetVisible(palette, 2);
    SWindowRecord* doc = Make(kLayerDocument, {100, 100, 400, 300});
    SRect out;
    // The bounds are worked out but not applied, so the document is still at its first place for
    // the second call below. The content's left is the edge 112 plus the document's inset of 4,
    // and the width of 300 is kept.
    EXPECT_TRUE(UWindow::GetPlacedBounds(doc, kPlaceClearFloating, {}, out));
    // Moved right so its frame starts at the palette's frame edge (112).
    EXPECT_EQ(out, (SRect{116, 100, 416, 300}));
    // A hidden floating window does not count.
    UWindow::SetVisible(palette, 0);
    EXPECT_FALSE(UWindow::GetPlacedBounds(doc, kPlaceClearFloating, {}, out));
}

TEST_F(WindowListTest, TitlesCrossInUTF8)
{
    SWindowRecord* w = Make(kLayerDocument);
    constexpr CPstr title = "Caf\x8E \xA5"_pstr; // "Café •" in Mac Roman
    UWindow::SetTitle(w, title);
    // Two Mac Roman bytes grow on the way: 0x8E becomes two bytes of UTF-8 and 0xA5 three, so 6
    // characters cross as 9 bytes.
    EXPECT_EQ(display.GetTitle(w->window), "Caf\xC3\xA9 \xE2\x80\xA2");
    Uint8 back[16];
    // The title comes back as 6 Mac Roman bytes with no length in front. The source is a Pascal
    // string whose first byte is its length, hence title + 1 below.
    ASSERT_EQ(UWindow::GetTitle(w, back, sizeof back), 6u);
    EXPECT_EQ(std::memcmp(back, title + 1, 6), 0);
}

TEST_F(WindowListTest, DisposingTheMouseAndCaptureWindowLeavesNothingBehind)
{
    SWindowRecord* a = Make(kLayerDocument);
    SWindowRecord* b = Make(kLayerDocument, {400, 100, 600, 300});
    UWindow::SetVisible(a, 1);
    UWindow::SetVisible(b, 1);
    display.Move(a->window, 5, 5);
    // The move has to be handled before the capture and the disposal, so that a really is the
    // mouse window when it goes.
    Pump();
    UWindow::SetCapture(a);
    log.clear();
    Drop(a);
    EXPECT_EQ(UWindow::GetMouseWindow(), nullptr);
    EXPECT_EQ(UWindow::GetCaptureHolder(), nullptr);
    // A window being disposed of gets neither a leave nor a capture-lost message; both references
    // are simply cleared.
    EXPECT_TRUE(log.empty());
    // Entering b afterwards sends no leave to the freed record.
    display.Move(b->window, 5, 5);
    Pump();
    EXPECT_EQ(Ids(b), (std::vector<Uint32>{kMsgMouseEnter}));
}

// A dialog made before the main window belongs to it once it is set, and
// the display is told each time its owner changes or goes.
TEST_F(WindowListTest, ADialogsOwnerFollowsTheMainWindowAndItsOwnersEnd)
{
    SWindowRecord* early = Make(kLayerModal);
    EXPECT_EQ(early->owner, nullptr);
    EXPECT_EQ(display.GetOwner(early->window), 0u);
    SWindowRecord* main = Make(kLayerDocument);
    SWindowRecord* doc = Make(kLayerDocument, {400, 100, 600, 300});
    // Setting the main window also reaches back to modals made earlier without an owner. The
    // document made beside it gets none.
    UWindow::SetMainWindow(main);
    EXPECT_EQ(early->owner, main);
    EXPECT_EQ(display.GetOwner(early->window), main->window);
    EXPECT_EQ(display.GetOwner(doc->window), 0u) << "only modal windows follow the main window";

    // An explicit owner comes before the main window, which is already set here.
    SWindowRecord* owned = Make(kLayerModal, {150, 150, 250, 200}, 0, doc);
    EXPECT_EQ(display.GetOwner(owned->window), doc->window);
    Drop(doc); // its dialog stays above the main window
    EXPECT_EQ(owned->owner, main);
    EXPECT_EQ(display.GetOwner(owned->window), main->window);
    // With no main window left to fall back on, both dialogs end up without an owner, in the
    // record and on the display alike.
    Drop(main);
    for (SWindowRecord* w : {early, owned}) {
        EXPECT_EQ(w->owner, nullptr);
        EXPECT_EQ(display.GetOwner(w->window), 0u);
    }
}

// The main window stands for the program in the task bar and the switcher
// even when it floats; other floating windows stay out of both.
TEST_F(WindowListTest, TheMainWindowIsInTheTaskBarWhateverItsLayer)
{
    SWindowRecord* toolbar = Make(kLayerFloating);
    SWindowRecord* palette = Make(kLayerFloating, {400, 100, 500, 200});
    SWindowRecord* doc = Make(kLayerDocument, {100, 300, 300, 400});
    EXPECT_FALSE(display.IsInTaskBar(toolbar->window));
    UWindow::SetMainWindow(toolbar);
    EXPECT_TRUE(display.IsInTaskBar(toolbar->window));
    EXPECT_FALSE(display.IsInTaskBar(palette->window));
    EXPECT_TRUE(display.IsInTaskBar(doc->window));
    // The place goes with the role: the old main window leaves the task bar as the new one enters
    // it. A document is there by its layer and is not affected.
    UWindow::SetMainWindow(palette);
    EXPECT_FALSE(display.IsInTaskBar(toolbar->window));
    EXPECT_TRUE(display.IsInTaskBar(palette->window));
    // Disposing of the main window clears the role without handing it back to the earlier holder,
    // so the toolbar stays out.
    Drop(palette);
    EXPECT_EQ(UWindow::GetMainWindow(), nullptr);
    EXPECT_FALSE(display.IsInTaskBar(toolbar->window));
}

TEST_F(WindowListTest, NullRecordsFail)
{
    try {
        UWindow::SetVisible(nullptr, 1);
        FAIL();
    } catch (const SError& e) {
        // Class 1 with code 2 reports a null record. The nested drawing in the paint tests raises
        // the same class with code 3.
        EXPECT_EQ(e.errClass, 1);
        EXPECT_EQ(e.code, 2);
    }
    // Disposing of null is allowed and does nothing; the test passes here by not raising.
    UWindow::Dispose(nullptr);
}

} // namespace
