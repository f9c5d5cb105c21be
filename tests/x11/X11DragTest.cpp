// Drags with another program on a real X server over XDND: it drops a file
// list or text on one of our windows, and takes our text drag as its target; a
// hostile one sends messages in any order, from windows that are gone.
#include "XvfbFixture.h"
#include "XdndPeer.h"

#include "framework/base/SFileRef.h"
#include "framework/base/UFileSys.h"
#include "framework/ui/UDragAndDrop.h"
#include "framework/views/UEditText.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

// On the user's thread, beside the drag's own loop: waits, bounded, until the condition holds.
bool WaitFor(const std::function<bool()>& done)
{
    // The steady clock keeps the ten-second limit unaffected by changes to the system time. The
    // user thread ignores the result, so a wait that times out delays its script but does not stop
    // it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Holds what the window procedure saw of a drop. The test body reads both fields after pumping,
// and a test that runs several drops must reset them between drops.
struct X11DragTest : XvfbFixture {
    std::vector<std::string> files;
    bool dropped = false;

    // Static, so that it can serve as a plain message procedure. The fixture arrives as object,
    // the pointer that Shown hands to SetMessageProc.
    static void DropProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size)
    {
        auto* self = static_cast<X11DragTest*>(object);
        WindowProc(object, ref, id, data, size);
        // The range test relies on the drag message ids lying together, with enter first and drop
        // last. Only for these ids is data read as an SDragEvent.
        if (id < kMsgDragEnter || id > kMsgDrop)
            return;
        SDragRecord* r = GetDragRecord(*static_cast<const SDragEvent*>(data));
        if (id != kMsgDrop) {
            // The action is set again on each message before the drop, so a source without files
            // is refused from its first enter onwards.
            UDragAndDrop::SetDragAction(r, UDragAndDrop::HasFlavor(r, kFlavorFile) ? kDragActionCopy : kDragActionNone);
            return;
        }
        // Items count from 1, hence the inclusive bound. An item without a file reference gives
        // null and is passed over. A reference obtained here belongs to this loop, which copies
        // the path before disposing of it.
        for (Uint32 i = 1; i <= UDragAndDrop::CountItems(r); ++i)
            if (SFileRef* f = UDragAndDrop::GetFileRef(r, i)) {
                self->files.push_back(f->path);
                UFileSys::Dispose(f);
            }
        self->dropped = true;
        // Accepts even when no file was found, so an accepted finish proves only that the drop
        // arrived. The files list has to be checked separately.
        UDragAndDrop::SetAccepted(r);
    }

    SWindowRecord* Shown(SRect r, const char* title)
    {
        SWindowRecord* w = Make(kLayerDocument, r);
        UWindow::SetMessageProc(w, &DropProc, this);
        // The title goes over as a Pascal string: "Target" becomes the byte 6 and then six
        // letters. With 64 bytes in all, a title may have at most 63 characters.
        Uint8 pstr[64] = {Uint8(std::strlen(title))};
        std::memcpy(pstr + 1, title, pstr[0]);
        UWindow::SetTitle(w, pstr);
        UWindow::SetVisible(w, 1);
        // Showing a window takes effect only as events are pumped, so callers may look it up by
        // title or aim a drop at it only after this wait.
        EXPECT_TRUE(PumpUntil([&] { return UWindow::GetState(w) >= kStateInactive; }));
        XSync(peer, False);
        return w;
    }
};

TEST_F(X11DragTest, AnotherProgramDropsFiles)
{
    Shown({100, 100, 300, 250}, "Target");
    const Window target = FindByTitle("Target");
    ASSERT_NE(target, 0u);
    XdndPeer other(server.Name());
    ASSERT_TRUE(other.Ok());
    // The list covers four kinds of line: a plain path, an escaped space that must come out as a
    // real one, a comment that must give no file, and a localhost URI that counts as local. Four
    // lines therefore yield three paths, in the order sent.
    other.StartDropping(target, 150, 150,
                        "file:///tmp/one\r\nfile:///tmp/two%20words\r\n# comment\r\nfile://localhost/tmp/three\r\n");
    // Our window answers the other program only while this thread pumps. The peer's result fields
    // are read after done is set, not before.
    ASSERT_TRUE(PumpUntil([&] { return other.done.load(); }, 10000));
    EXPECT_TRUE(other.statusAccepted);
    EXPECT_TRUE(other.finishedAccepted);
    EXPECT_TRUE(dropped);
    EXPECT_EQ(files, (std::vector<std::string>{"/tmp/one", "/tmp/two words", "/tmp/three"}));
}

TEST_F(X11DragTest, AnotherProgramTakesOurText)
{
    Shown({100, 100, 300, 250}, "Source");
    XdndPeer other(server.Name());
    ASSERT_TRUE(other.Ok());
    // The taking window starts at x = 400. The pointer path below therefore still misses it at 250
    // and is over it at 450 and 460.
    other.StartTaking(400, 100, 200, 150);
    ASSERT_EQ(XDoTool({"mousemove", "150", "150", "mousedown", "1"}), 0);
    ASSERT_TRUE(PumpUntil([&] { return UWindow::GetCaptureHolder() || true; }, 200));
    UDragAndDrop::Init();
    SDragRecord* drag = UDragAndDrop::NewDrag();
    // The length counts bytes: three letters, 0x8E (é in Mac Roman), the CR and four letters make
    // 9.
    UDragAndDrop::AddFlavor(drag, 1, "caf\x8E\rdone", 9, 0, 0);
    // The user moves onto the other program's window and lets go there, each
    // step once the drag has taken the one before: the drag owns the XDND
    // selection, the other program answered a position, and a second one
    // (sent only once our side has that answer).
    std::thread user([this, &other] {
        ::Display* watcher = XOpenDisplay(server.Name().c_str());
        // The thread has its own connection, so it shares none with the drag loop running
        // meanwhile. If opening it failed, the condition below stays false and the script goes on
        // after ten seconds.
        const Atom selection = watcher ? XInternAtom(watcher, "XdndSelection", False) : None;
        WaitFor([&] { return watcher && XGetSelectionOwner(watcher, selection) != None; });
        if (watcher)
            XCloseDisplay(watcher);
        XDoTool({"mousemove", "250", "150"});
        XDoTool({"mousemove", "450", "150"});
        WaitFor([&] { return other.positions >= 1; });
        // A small move inside the same window, made to bring about the second position that the
        // next wait counts.
        XDoTool({"mousemove", "460", "160"});
        WaitFor([&] { return other.positions >= 2; });
        // Reached even after a timed-out wait, so the button does not stay down while the main
        // thread is still inside Drag.
        XDoTool({"mouseup", "1"});
    });
    const bool result = UDragAndDrop::Drag(drag, {150, 150}, nullptr);
    // Joined before any check that can leave the test: the thread refers to other, and destroying
    // a std::thread that is still joinable ends the process.
    user.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(UDragAndDrop::GetLastEffect(), kDragActionCopy);
    ASSERT_TRUE(PumpUntil([&] { return other.done.load(); }, 5000));
    EXPECT_EQ(other.types, (std::vector<std::string>{"UTF8_STRING", "text/plain;charset=utf-8", "text/plain"}));
    // The 9 bytes put in come out as 10: 0x8E turns into the two UTF-8 bytes C3 A9, and the CR
    // into a single LF.
    EXPECT_EQ(other.received, "caf\xC3\xA9\ndone");
    UDragAndDrop::DisposeDrag(drag);
}

// A window that is an editable text engine and also takes files: what each
// kind of drop from another program leaves in the text and the file list.
struct X11TextDropTest : X11DragTest {
    // Owned by the fixture. The test replaces it for each case, and TearDown disposes of the last
    // one, or passes null if the test stopped before making any.
    SEditText* engine = nullptr;

    void TearDown() override
    {
        UEditText::Dispose(engine);
        X11DragTest::TearDown();
    }
    // Unlike DropProc, this keeps drag messages from WindowProc and gives them to the text engine
    // instead.
    static void EditProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size)
    {
        auto* self = static_cast<X11TextDropTest*>(object);
        if (id < kMsgDragEnter || id > kMsgDrop) {
            WindowProc(object, ref, id, data, size);
            return;
        }
        const auto& event = *static_cast<const SDragEvent*>(data);
        SDragRecord* r = GetDragRecord(event);
        if (id == kMsgDragEnter)
            UEditText::DragEnter(self->engine, event);
        else if (id == kMsgDragMove)
            UEditText::DragMove(self->engine, event);
        else if (id == kMsgDragLeave)
            UEditText::DragLeave(self->engine);
        if (id != kMsgDrop) {
            // Comes after the engine's own handler, so an offer with files ends as a copy whatever
            // the engine chose. Without files, the engine's choice stands.
            if (UDragAndDrop::HasFlavor(r, kFlavorFile))
                UDragAndDrop::SetDragAction(r, kDragActionCopy);
            return;
        }
        // The engine takes its text first, then the files are collected, so one drop can leave
        // both. Either one is enough to accept the drag; with neither it stays unaccepted.
        bool taken = UEditText::Drop(self->engine, event);
        for (Uint32 i = 1; i <= UDragAndDrop::CountItems(r); ++i)
            if (SFileRef* f = UDragAndDrop::GetFileRef(r, i)) {
                self->files.push_back(f->path);
                UFileSys::Dispose(f);
                taken = true;
            }
        self->dropped = true;
        if (taken)
            UDragAndDrop::SetAccepted(r);
    }
};

TEST_F(X11TextDropTest, TextArrivesOnceAndLinksAreNoFiles)
{
    using Offers = XdndPeer::Offers;
    // Each case pairs what the source offers with the text and files that must remain. A web link
    // becomes text only when no plain text comes with it, and a file URI never shows up as text.
    struct Case {
        const char* name;
        Offers offers;
        std::string text; // Mac Roman, CR line ends
        std::vector<std::string> files;
    } cases[] = {
        {"text only", {{"UTF8_STRING", "caf\xC3\xA9\nbar"}}, "caf\x8E\rbar", {}},
        {"a web link", {{"text/uri-list", "https://example.com/a%20b\r\n"}}, "https://example.com/a%20b", {}},
        {"a link with its text",
         {{"text/uri-list", "# from a page\r\nhttps://example.com/\r\n"}, {"text/plain", "Example"}},
         "Example",
         {}},
        {"one file", {{"text/uri-list", "file:///tmp/one\r\n"}}, "", {"/tmp/one"}},
        {"three files with text",
         {{"text/uri-list", "file:///tmp/a\r\nfile:///tmp/b\r\nfile:///tmp/c\r\n"},
          {"UTF8_STRING", "three"}},
         "three",
         {"/tmp/a", "/tmp/b", "/tmp/c"}},
    };
    SWindowRecord* w = Shown({100, 100, 300, 250}, "Target");
    // Replaces the DropProc that Shown installed, with the same fixture as object.
    UWindow::SetMessageProc(w, &EditProc, this);
    const Window target = FindByTitle("Target");
    ASSERT_NE(target, 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case keeps earlier text out of the comparison. On the first pass
        // engine is still null here.
        UEditText::Dispose(engine);
        engine = UEditText::New({0, 0, 200, 150}, 0);
        UEditText::SetEditable(engine, true);
        files.clear();
        dropped = false;
        XdndPeer other(server.Name());
        ASSERT_TRUE(other.Ok());
        other.StartDropping(target, 150, 150, c.offers);
        ASSERT_TRUE(PumpUntil([&] { return other.done.load(); }, 10000));
        EXPECT_TRUE(dropped);
        std::string text(UEditText::GetTextLength(engine), '\0');
        // The buffer is sized from the reported length, then cut to the count that GetText
        // returns, so no padding zeros enter the comparison.
        text.resize(UEditText::GetText(engine, text.data(), Uint32(text.size())));
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(files, c.files);
        // The finish must report acceptance exactly when the case expects text or files, which all
        // five do.
        EXPECT_EQ(other.finishedAccepted, !c.text.empty() || !c.files.empty());
    }
}

// A source that does not wait for answers, on a connection of the test's own.
struct HostileSource {
    ::Display* dpy;
    explicit HostileSource(::Display* d) : dpy(d) {}
    Atom A(const char* name) { return XInternAtom(dpy, name, False); }
    // These windows are never mapped; they only give a source an id to name in its messages and to
    // receive answers on.
    Window NewWindow() { return XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0); }
    void Send(Window to, const char* type, long a, long b = 0, long c = 0, long d = 0, long e = 0)
    {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = to;
        ev.xclient.message_type = A(type);
        ev.xclient.format = 32;
        // Xlib holds format 32 data in longs, even where a long has 64 bits.
        long words[5] = {a, b, c, d, e};
        for (int i = 0; i < 5; ++i)
            ev.xclient.data.l[i] = words[i];
        // With an empty event mask the event goes to the client that created the target window,
        // whatever events that client selected.
        XSendEvent(dpy, to, False, NoEventMask, &ev);
    }
    void Enter(Window to, Window from, bool typeList = false)
    {
        // The top byte carries protocol version 5 and the lowest bit says that the full list is in
        // XdndTypeList, so typeList gives 0x05000001. The two unused type slots stay 0.
        Send(to, "XdndEnter", long(from), (5L << 24) | (typeList ? 1 : 0), long(A("text/uri-list")));
    }
    void Position(Window to, Window from, int x, int y)
    {
        // x takes the upper 16 bits and y the lower: 150, 150 gives 0x00960096. A y outside 0 to
        // 65535 would spill into x.
        Send(to, "XdndPosition", long(from), 0, long((unsigned(x) << 16) | unsigned(y)), CurrentTime,
             long(A("XdndActionCopy")));
    }
};

TEST_F(X11DragTest, BurstsOfAnotherProgramLeaveTheWindowAnswering)
{
    SWindowRecord* w = Shown({100, 100, 300, 250}, "Target");
    const Window target = FindByTitle("Target");
    ASSERT_NE(target, 0u);
    HostileSource h(peer);
    const Window a = h.NewWindow(), b = h.NewWindow();
    // 100,000 types in the list of a source.
    std::vector<long> many(100000, long(h.A("text/uri-list")));
    // Format 32 property data is also passed as an array of longs. Only window a carries this
    // list, so an enter with typeList set has to name a.
    XChangeProperty(peer, a, h.A("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(many.data()), int(many.size()));
    struct SCase {
        const char* name;
        std::function<void()> send;
    } cases[] = {
        {"enter, position, leave", [&] { h.Enter(target, a), h.Position(target, a, 150, 150), h.Send(target, "XdndLeave", long(a)); }},
        {"enter, position, drop", [&] { h.Enter(target, a), h.Position(target, a, 150, 150), h.Send(target, "XdndDrop", long(a), 0, CurrentTime); }},
        {"two enters from two sources", [&] {
             // The second source enters before the first has left, so the leave that follows names
             // a source that is no longer the latest, and the drop comes from the other one.
             h.Enter(target, a), h.Position(target, a, 150, 150), h.Enter(target, b), h.Position(target, b, 160, 160);
             h.Send(target, "XdndLeave", long(a)), h.Send(target, "XdndDrop", long(b), 0, CurrentTime);
         }},
        {"a source that is gone", [&] {
             // Each round makes a new window and destroys it between enter and position, so an
             // answer to it, or a request for its data, may meet an id that no longer exists.
             const Window gone = h.NewWindow();
             h.Enter(target, gone), XDestroyWindow(peer, gone), h.Position(target, gone, 150, 150);
             h.Send(target, "XdndDrop", long(gone), 0, CurrentTime);
         }},
        {"a drop without an enter", [&] { h.Send(target, "XdndDrop", long(b), 0, CurrentTime), h.Position(target, b, 1, 1); }},
        {"100,000 types", [&] { h.Enter(target, a, true), h.Position(target, a, 150, 150), h.Send(target, "XdndLeave", long(a)); }},
        {"100,000 positions", [&] {
             h.Enter(target, a);
             // x runs from 110 to 259 and y from 110 to 229, so the points stay over the window
             // while consecutive positions differ.
             for (int i = 0; i < 100000; ++i)
                 h.Position(target, a, 110 + i % 150, 110 + i % 120);
             h.Send(target, "XdndLeave", long(a));
         }},
    };
    for (const SCase& c : cases) {
        // Nothing is pumped between rounds, so the messages pile up for our window: the last case
        // alone sends two million positions.
        for (int round = 0; round < 20; ++round)
            c.send();
        // Once a last position of a probe is answered, the window has seen the burst.
        const Window probe = h.NewWindow();
        h.Enter(target, probe), h.Position(target, probe, 120, 120);
        XSync(peer, False);
        XEvent answer;
        // Takes only messages addressed to the probe, so answers still queued for a or b cannot
        // end the wait early. The check does not block, which lets pumping go on.
        ASSERT_TRUE(PumpUntil([&] { return XCheckTypedWindowEvent(peer, probe, ClientMessage, &answer) == True; },
                              20000))
            << c.name;
        // Ends the probe's drag before its window goes, so that the drop below does not begin with
        // another source still over the window.
        h.Send(target, "XdndLeave", long(probe));
        XDestroyWindow(peer, probe);
        XSync(peer, False);
        // The window still answers: a well-behaved drop afterwards goes through.
        files.clear();
        dropped = false;
        XdndPeer other(server.Name());
        ASSERT_TRUE(other.Ok());
        other.StartDropping(target, 150, 150, "file:///tmp/after\r\n");
        ASSERT_TRUE(PumpUntil([&] { return other.done.load(); }, 20000)) << c.name;
        EXPECT_TRUE(other.finishedAccepted) << c.name;
        // The list was cleared after the burst was handled, so a path left here by a late drop
        // from the burst would show up as an extra entry.
        EXPECT_EQ(files, std::vector<std::string>{"/tmp/after"}) << c.name;
        EXPECT_EQ(UWindow::GetState(w) >= kStateInactive, true) << c.name;
    }
}

} // namespace
