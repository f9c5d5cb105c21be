// Hits on their way from a view to the application, the window's hit queue
// and the modal wait.
#include "WindowFixture.h"

#include "framework/base/UError.h"

#include <functional>
#include <memory>
#include <new>

namespace {

// A view holding views, passing their hits up as they are.
struct HostView : CView, CMultiViewContainer {
    // The constructor hands owner to CView, so a host made with a window as its owner becomes that
    // window's view.
    explicit HostView(CViewHandler* owner) : CView(owner, {0, 0, 60, 40}) {}
    void HandleViewHit(CView* view, const SHitRecord* hit) override
    {
        // A host without a handler drops the hit. Otherwise the inner view and its record go on
        // unchanged, so the application sees the view that was hit and not the host.
        if (GetHandler())
            GetHandler()->HandleViewHit(view, hit);
    }
};

// Adds two things to the window fixture: code that runs in the middle of a blocking wait (Later),
// and a way to stop a hit halfway to the application (DispatchToWindowOnly).
struct WindowHitTest : WindowFixture {
    std::vector<std::unique_ptr<std::function<void()>>> later;

    // Runs fn from the queue, as a later event would.
    void Later(std::function<void()> fn)
    {
        // The posted message carries only a raw address, so the function must stay where it is
        // until the fixture goes. Each one has its own allocation: when a running function calls
        // Later itself and the vector grows, only the pointers move.
        later.push_back(std::make_unique<std::function<void()>>(std::move(fn)));
        UApplication::PostMessage(1000, nullptr, 0, 0, &RunLater, later.back().get());
    }
    static void RunLater(void* object, void*, Uint32, const void*, Uint32)
    {
        (*static_cast<std::function<void()>*>(object))();
    }
    // A pattern in which neighbouring bytes differ, so shifted or cut data shows up: Bytes(3) is
    // 1, 8, 15. The cast wraps, so index 37 gives 260 - 256 = 4. Bytes(0) is empty.
    static std::vector<Uint8> Bytes(Uint32 n)
    {
        std::vector<Uint8> b(n);
        for (Uint32 i = 0; i < n; ++i)
            b[i] = Uint8(i * 7 + 1);
        return b;
    }
    // Only the window's own message 30: its message 31 waits behind.
    static void DispatchToWindowOnly()
    {
        // The call gets no count, so the closing 0 marks the end of the list.
        static const Uint32 kIds[] = {kMsgHit, 0};
        UApplication::ProcessMessagesOf(kIds);
    }
};

TEST_F(WindowHitTest, AHitReachesTheApplicationAfterTwoTripsWithItsData)
{
    CWindow* w = Shown();
    RecordingView* v = ViewOf(w);
    v->SetID(77);
    v->SetTag(88);
    // The data lengths at the edges: none, one byte, and the most a hit may carry.
    for (Uint32 n : {0u, 1u, Uint32(kHitDataMax)}) {
        app->hits.clear();
        const auto data = Bytes(n);
        // The second and third arguments come out as the record's part and value; id and tag are
        // taken from the view.
        v->Hit(kHitAction, kMouseButtonPrimary, kModifierAlt, data.data(), n);
        EXPECT_TRUE(app->hits.empty()) << "not before the view's handler returned";
        Pump();
        ASSERT_EQ(app->hits.size(), 1u) << n;
        const SHitRecord& hit = app->hits[0].hit;
        EXPECT_EQ(app->hits[0].window, w);
        EXPECT_EQ(hit.view, v);
        EXPECT_EQ(hit.id, 77u);
        EXPECT_EQ(hit.tag, 88u);
        EXPECT_EQ(hit.type, kHitAction);
        EXPECT_EQ(hit.part, Uint32(kMouseButtonPrimary));
        EXPECT_EQ(hit.value, Uint32(kModifierAlt));
        ASSERT_EQ(hit.dataLength, n);
        EXPECT_EQ(std::vector<Uint8>(hit.data, hit.data + n), data);
    }
    app->hits.clear();
    // One byte over the limit has to throw out of Hit itself. The Pump afterwards shows that no
    // shortened hit was queued before the throw.
    const auto tooMuch = Bytes(kHitDataMax + 1);
    try {
        v->Hit(kHitAction, 0, 0, tooMuch.data(), kHitDataMax + 1);
        ADD_FAILURE() << "one byte too many was taken";
    } catch (const SError& e) {
        EXPECT_EQ(e.errClass, kErrorClassGeneral);
        EXPECT_EQ(e.code, kErrorNilArgument);
    }
    Pump();
    EXPECT_TRUE(app->hits.empty());
}

// A close request makes a hit that has no view, so id and tag both hold kCloseHitID and the
// receiver has to go by those. The window is neither deleted nor hidden by it; that is left to
// whoever gets the hit.
TEST_F(WindowHitTest, TheCloseBoxSendsTheWindHitAndTheWindowStays)
{
    CWindow* w = Shown();
    screen.display.AskToClose(Id(w));
    Pump();
    ASSERT_EQ(app->hits.size(), 1u);
    const SHitRecord& hit = app->hits[0].hit;
    EXPECT_EQ(app->hits[0].window, w);
    EXPECT_EQ(hit.view, nullptr);
    EXPECT_EQ(hit.id, kCloseHitID);
    EXPECT_EQ(hit.tag, kCloseHitID);
    EXPECT_EQ(hit.type, kHitClose);
    EXPECT_EQ(hit.part, 1u);
    EXPECT_EQ(hit.value, 0u);
    EXPECT_EQ(hit.dataLength, 0);
    EXPECT_TRUE(CWindow::IsLive(w, w->GetSerial()));
    EXPECT_TRUE(w->IsVisible());

    // While a dialog waits, the close box is its answer.
    Later([&] { screen.display.AskToClose(Id(w)); });
    // The same request now ends the wait and lands in the window's own queue, where NextHitID
    // takes it out.
    EXPECT_TRUE(w->WaitForHit());
    EXPECT_EQ(w->NextHitID(), kCloseHitID);
}

TEST_F(WindowHitTest, HitsWhileWaitingAreQueuedAndCopiedIntoShortBuffers)
{
    CWindow* w = Shown();
    RecordingView* v = ViewOf(w);
    v->SetID(5);
    const auto data = Bytes(40);
    // The lambda holds data and v by reference, which works because the wait that runs it returns
    // before this test's locals go.
    Later([&] { v->Hit(kHitChanged, 1, 0, data.data(), 40); });
    ASSERT_TRUE(w->WaitForHit());
    EXPECT_TRUE(app->hits.empty());
    ASSERT_EQ(w->CountQueuedHits(), 1u);

    SHitRecord out;
    // The second argument limits how much data is copied: of the 40 bytes queued, 10 arrive, and
    // dataLength tells the copied count, not the original one. The hit leaves the queue all the
    // same, so the next call finds nothing and the other 30 bytes are gone.
    ASSERT_TRUE(w->GetNextHit(out, 10));
    EXPECT_EQ(out.view, v);
    EXPECT_EQ(out.id, 5u);
    EXPECT_EQ(out.type, kHitChanged);
    EXPECT_EQ(out.dataLength, 10);
    EXPECT_EQ(std::vector<Uint8>(out.data, out.data + 10), std::vector<Uint8>(data.begin(), data.begin() + 10));

    // A value no hit here has, so that any write to the record would show.
    out.id = 12345;
    EXPECT_FALSE(w->GetNextHit(out, 10));
    EXPECT_EQ(out.id, 12345u) << "an empty queue leaves the record untouched";
    // NextHitID answers 0 for an empty queue, so a view whose hits are read this way needs an id
    // other than 0.
    EXPECT_EQ(w->NextHitID(), 0u);
}

TEST_F(WindowHitTest, AfterTheLastWaitReturnsLaterHitsReachTheApplication)
{
    CWindow* w = Shown();
    RecordingView* v = ViewOf(w);
    bool waitingInside = false;
    // Two waits run at once: the inner one's end leaves the outer waiting.
    Later([&] {
        Later([&] {
            // The id is changed between the two hits because a hit keeps the id its view had when
            // it was made. Were it read on delivery, both would come out as 2.
            v->SetID(1);
            v->Hit(kHitAction, 0, 0);
            v->SetID(2);
            v->Hit(kHitAction, 0, 0);
        });
        EXPECT_TRUE(w->WaitForHit());
        waitingInside = w->IsWaiting();
    });
    // The outer wait runs the first function, which starts the inner wait, which runs the second.
    // The hits end the inner wait while IsWaiting is still true; only when the outer one returns
    // too does it turn false.
    ASSERT_TRUE(w->WaitForHit());
    EXPECT_TRUE(waitingInside);
    EXPECT_FALSE(w->IsWaiting());

    v->SetID(3);
    v->Hit(kHitAction, 0, 0);
    Pump();
    ASSERT_EQ(app->hits.size(), 1u);
    EXPECT_EQ(app->hits[0].hit.id, 3u);
    // What was queued while waiting stays for the dialog.
    EXPECT_EQ(w->NextHitID(), 1u);
    EXPECT_EQ(w->NextHitID(), 2u);
    EXPECT_EQ(w->NextHitID(), 0u);
}

TEST_F(WindowHitTest, WhileOneWindowWaitsTheOthersHitsReachTheApplication)
{
    CWindow* dialog = Shown();
    CWindow* other = Shown({300, 300, 340, 340});
    ViewOf(dialog)->SetID(1);
    ViewOf(other)->SetID(2);
    // The other window's hit is posted first and the dialog's from a further event, so the first
    // is under way while the dialog still waits. It must neither end that wait nor land in a
    // queue: waiting counts for one window, not for the program.
    Later([&] {
        ViewOf(other)->Hit(kHitAction, 0, 0);
        Later([&] { ViewOf(dialog)->Hit(kHitAction, 0, 0); });
    });
    ASSERT_TRUE(dialog->WaitForHit());
    Pump();
    ASSERT_EQ(app->hits.size(), 1u);
    EXPECT_EQ(app->hits[0].window, other);
    EXPECT_EQ(app->hits[0].hit.id, 2u);
    EXPECT_EQ(other->CountQueuedHits(), 0u);
    EXPECT_EQ(dialog->NextHitID(), 1u);
}

TEST_F(WindowHitTest, TheWaitEndsWhenTheProgramQuitsOrItsWindowGoes)
{
    CWindow* w = Shown();
    Later([] { UApplication::Quit(); });
    EXPECT_FALSE(w->WaitForHit());
    EXPECT_FALSE(w->IsWaiting());
    // The flag outlasts the wait it ended, so it is cleared before the second wait begins.
    UApplication::ResetQuitFlag();

    CWindow* doomed = Shown({300, 300, 340, 340});
    // Read while the window lives. IsLive takes address and serial together, so it can be asked
    // about a window that is already deleted.
    const Uint64 serial = doomed->GetSerial();
    Later([&] { delete doomed; });
    EXPECT_FALSE(doomed->WaitForHit()) << "returns without touching the dead window";
    EXPECT_FALSE(CWindow::IsLive(doomed, serial));
}

// A hit travels in two messages, first to the window, then to the application. The view may go
// during either; the hit still arrives with its id, type, part, value and data, and only the view
// pointer becomes null.
TEST_F(WindowHitTest, AViewDestroyedBeforeALegArrivesTurnsNull)
{
    struct SCase {
        const char* name;
        std::function<void(CWindow*)> before; // moves the hit along before the view goes
    } cases[] = {
        {"before the window's message", [](CWindow*) {}},
        {"before the application's message", [](CWindow*) { DispatchToWindowOnly(); }},
    };
    for (const SCase& c : cases) {
        app->hits.clear();
        CWindow* w = Shown();
        RecordingView* v = ViewOf(w);
        v->SetID(9);
        const auto data = Bytes(3);
        v->Hit(kHitDrop, 2, 0x68667320, data.data(), 3);
        // The first case leaves the hit in the window's message; the second handles that one, so
        // the hit sits in the application's message when the view is deleted.
        c.before(w);
        delete v;
        Pump();
        ASSERT_EQ(app->hits.size(), 1u) << c.name;
        const SHitRecord& hit = app->hits[0].hit;
        EXPECT_EQ(hit.view, nullptr) << c.name;
        EXPECT_EQ(hit.id, 9u) << c.name;
        EXPECT_EQ(hit.type, kHitDrop) << c.name;
        EXPECT_EQ(hit.part, 2u) << c.name;
        EXPECT_EQ(hit.value, 0x68667320u) << c.name;
        EXPECT_EQ(std::vector<Uint8>(hit.data, hit.data + hit.dataLength), data) << c.name;
        delete w;
    }

    // Queued while waiting, then a view inside the window's view goes.
    CWindow* w = Shown();
    // The window's view is replaced by a host with a recording view inside, so that a view can go
    // without being the window's own.
    delete w->DetachView();
    auto* host = new HostView(w);
    auto* v = new RecordingView(host, calls);
    Later([&] { v->Hit(kHitAction, 0, 0); });
    ASSERT_TRUE(w->WaitForHit());
    // The hit is already in the window's queue here. It stays there, with its view set to null.
    delete v;
    SHitRecord out;
    ASSERT_TRUE(w->GetNextHit(out));
    EXPECT_EQ(out.view, nullptr);

    // Removing the window's own view frees what it had queued.
    Later([&] { host->Hit(kHitAction, 0, 0); });
    ASSERT_TRUE(w->WaitForHit());
    // Unlike the inner view before, the window's own view takes the whole queue with it, so the
    // count is 0 and not 1 with a null view.
    delete host;
    EXPECT_EQ(w->CountQueuedHits(), 0u);
}

TEST_F(WindowHitTest, ANewViewAtTheDeadViewsAddressIsNotTakenForIt)
{
    CWindow* w = Shown();
    delete w->DetachView();
    // Storage on the stack lets the test choose the address, so the second view surely lies where
    // the first one was.
    alignas(RecordingView) unsigned char place[sizeof(RecordingView)];
    auto* old = new (place) RecordingView(w, calls);
    old->Hit(kHitAction, 0, 0);
    // The destructor is called by hand because this memory did not come from the heap and must not
    // be passed to delete.
    old->~RecordingView();
    auto* fresh = new (place) RecordingView(w, calls);
    ASSERT_EQ(static_cast<void*>(fresh), static_cast<void*>(old));
    Pump();
    ASSERT_EQ(app->hits.size(), 1u);
    // The address matches a living view, yet the hit was made by the old one. Comparing pointers
    // is therefore not enough to tell whether a hit's view still exists.
    EXPECT_EQ(app->hits[0].hit.view, nullptr);
    // The window deletes the view it holds, which would be wrong for stack storage, so the view is
    // taken off before it is destroyed by hand.
    w->DetachView();
    fresh->~RecordingView();
}

// The window may go during either leg, and in both cases the hit is dropped whole. A view's end
// only clears the pointer, but a hit without its window is not delivered.
TEST_F(WindowHitTest, ADeletedWindowsHitsNeverReachTheApplication)
{
    struct SCase {
        const char* name;
        bool windowLegDone;
    } cases[] = {{"window's message queued", false}, {"application's message queued", true}};
    for (const SCase& c : cases) {
        app->hits.clear();
        CWindow* w = Shown();
        ViewOf(w)->Hit(kHitAction, 0, 0);
        if (c.windowLegDone)
            DispatchToWindowOnly();
        delete w;
        Pump();
        EXPECT_TRUE(app->hits.empty()) << c.name;
    }
}

} // namespace
