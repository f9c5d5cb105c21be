// Drags on the off-screen display: the program's own drag between two of
// its windows, another program dropping files and text over XDND, our drag
// onto another program's window with a promised file, and the ways a drag
// ends early.
#include "framework/base/SFileRef.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/ui/UDragAndDrop.h"
#include "framework/ui/UKeyboard.h"
#include "platform/event_loop.h"
#include "tests/display/DisplayFixture.h"
#include "tests/support/TempFolder.h"

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <string>

namespace {

// Runs whole drags and checks them from both ends: which windows got drag messages, in what order,
// and what the drop handler could read. For an own drag, a test queues the pointer moves and the
// release first and then calls Drag, which works through them before it returns. For a drag from
// another program, the display plays the source and the test pumps the loop. Either way DropProc
// answers by the window's entry in policy and stores what it read in seen. Promised files go below
// TMPDIR, which is set before the first test runs.
struct TempDirEnvironment : ::testing::Environment {
    TempFolder folder{"mirolan-dragtest-"};
    void SetUp() override { setenv("TMPDIR", folder.path.c_str(), 1); }
};
// The initialiser registers the environment before main runs, and gtest then owns and deletes it.
// The pointer itself is not read, hence maybe_unused.
[[maybe_unused]] ::testing::Environment* const gTempDir = ::testing::AddGlobalTestEnvironment(new TempDirEnvironment);

// Reads item 1 and at most 256 bytes, so a longer flavour comes back cut.
std::string Flavor(SDragRecord* r, Uint32 type)
{
    char buffer[256];
    const Uint32 n = UDragAndDrop::GetFlavorData(r, 1, type, buffer, sizeof buffer, 0);
    return std::string(buffer, n);
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// lstat looks at the link itself, so a link with no target still counts as existing.
bool Exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

} // namespace

// Positions given to Move and Release are relative to the window named with them: a starts at
// screen 100, 100, so its point 50, 50 is screen 150, 150. Between a and b there is a gap from x
// 300 to 400.
struct DragAndDropTest : DisplayFixture {
    // What a window's views do with a drag.
    struct SPolicy {
        Uint16 action = kDragActionCopy;
        bool take = true;
    };
    // A window with no entry gets the default SPolicy: it offers copy and takes the drop.
    std::map<SWindowRecord*, SPolicy> policy;
    // What the drop handler saw.
    struct SSeen {
        std::string text, secret;
        std::vector<std::string> files;
        Uint32 items = 0;
        bool same = false, fileRefNull = false, sizeBeforeDrop = false;
        bool internalAtDrop = false;
    } seen;
    // TearDown disposes whatever is here, null included. A test that disposes the record itself
    // has to clear or replace the pointer, or it would be disposed twice.
    SDragRecord* outgoing = nullptr;
    SWindowRecord* a = nullptr;
    SWindowRecord* b = nullptr;

    void SetUp() override
    {
        DisplayFixture::SetUp();
        UDragAndDrop::Init();
        a = MakeTarget({100, 100, 300, 250});
        b = MakeTarget({400, 100, 600, 250});
        Pump();
        log.clear();
    }
    void TearDown() override
    {
        UDragAndDrop::DisposeDrag(outgoing);
        DisplayFixture::TearDown();
    }

    SWindowRecord* MakeTarget(SRect r, Uint16 layer = kLayerDocument)
    {
        SWindowRecord* w = Make(layer, r);
        // This takes the place of the WindowProc that Make set; DropProc calls that one itself to
        // keep the log going.
        UWindow::SetMessageProc(w, &DropProc, this);
        UWindow::SetVisible(w, 1);
        return w;
    }

    static void DropProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size)
    {
        auto* self = static_cast<DragAndDropTest*>(object);
        auto* w = static_cast<SWindowRecord*>(ref);
        WindowProc(object, ref, id, data, size);
        // The cast of data to SDragEvent below holds for drag messages, so other ids have to leave
        // here.
        if (id < kMsgDragEnter || id > kMsgDrop)
            return;
        SDragRecord* r = GetDragRecord(*static_cast<const SDragEvent*>(data));
        // count comes first because operator[] would add an entry for the window.
        const SPolicy p = self->policy.count(w) ? self->policy[w] : SPolicy{};
        if (id == kMsgDragEnter || id == kMsgDragMove) {
            // The answer is given afresh on enter and on each move that reaches the window.
            UDragAndDrop::SetDragAction(r, p.action);
            if (id == kMsgDragEnter)
                self->seen.sizeBeforeDrop = UDragAndDrop::GetFlavorSize(r, 1, kFlavorFile) != 0;
        }
        if (id != kMsgDrop)
            return;
        self->seen.text = Flavor(r, kFlavorText);
        self->seen.secret = Flavor(r, FourCC("ISDR"));
        self->seen.items = UDragAndDrop::CountItems(r);
        self->seen.same = UDragAndDrop::IsSameDrag(self->outgoing, r);
        self->seen.internalAtDrop = UDragAndDrop::IsInternalDrop();
        SFileRef* first = UDragAndDrop::GetFileRef(r, 1);
        self->seen.fileRefNull = first == nullptr;
        // Each reference from GetFileRef is disposed by its caller. This one is null when item 1
        // names no dropped file, as with a promise.
        UFileSys::Dispose(first);
        for (Uint32 i = 1; i <= self->seen.items; ++i)
            if (SFileRef* f = UDragAndDrop::GetFileRef(r, i)) {
                self->seen.files.push_back(f->path);
                UFileSys::Dispose(f);
            }
        // Offering an action during the moves does not take the drop; without this call it ends as
        // refused.
        if (p.take)
            UDragAndDrop::SetAccepted(r);
    }

    // A drag of text, a private flavour and a promised file.
    SDragRecord* NewOutgoing(TDragSendProc proc = nullptr, void* context = nullptr)
    {
        outgoing = UDragAndDrop::NewDrag();
        // The lengths are byte counts written by hand: 7 for "one", CR and "two", 6 for "secret",
        // 10 for "report.txt". They have to change with the text.
        UDragAndDrop::AddFlavor(outgoing, 1, "one\rtwo", 7, 0, 0);
        UDragAndDrop::AddFlavorHandle(outgoing, 1, FourCC("ISDR"), "secret", 6, 0);
        UDragAndDrop::AddPromisedFile(outgoing, 10, "report.txt", 0);
        UDragAndDrop::SetSendProc(outgoing, proc, context);
        return outgoing;
    }
    // The folder does not depend on a record, so null will do and a test can work out the path
    // before its drag exists.
    std::string PromisedPath()
    {
        SFileRef* folder = UDragAndDrop::GetDropFolder(nullptr);
        std::string path = std::string(folder->path) + "/report.txt";
        UFileSys::Dispose(folder);
        return path;
    }
    // The pointer starts in a; the moves and the release are queued before
    // the drag runs, as the user would make them.
    void StartInA()
    {
        display.Move(a->window, 50, 50);
        Pump();
        log.clear();
    }
    // Filters the log down to the drag ids. In the expected lists 15 is enter, 16 move, 19 drop
    // and 17 leave; after a drop the leave still comes last.
    std::vector<Uint32> DragIds(SWindowRecord* w) const
    {
        std::vector<Uint32> ids;
        for (Uint32 id : Ids(w))
            if (id >= kMsgDragEnter && id <= kMsgDrop)
                ids.push_back(id);
        return ids;
    }
};

TEST_F(DragAndDropTest, DragBetweenTwoWindows)
{
    for (bool take : {true, false}) {
        log.clear();
        // Results add up in seen, files above all, so each pass starts from an empty one.
        seen = {};
        policy[b] = {kDragActionMove, take};
        StartInA();
        NewOutgoing();
        display.Move(a->window, 60, 60);
        display.Move(a->window, 70, 70);
        display.Move(b->window, 20, 20);
        display.Move(b->window, 20, 20); // unchanged: no message
        display.Move(b->window, 30, 30);
        display.Release(b->window, 1, 30, 30);
        // True in both passes: it tells that the drop reached a window, not that the window took
        // it. GetLastEffect below tells the two apart.
        EXPECT_TRUE(UDragAndDrop::Drag(outgoing, {50, 50}, nullptr));
        // The move to 60, 60 is a's enter, 70, 70 its move, and the step over to b its leave. For
        // b, 20, 20 is the enter, the repeat gives nothing, 30, 30 is the move, and the release
        // gives drop and leave.
        EXPECT_EQ(DragIds(a), (std::vector<Uint32>{15, 16, 17}));
        EXPECT_EQ(DragIds(b), (std::vector<Uint32>{15, 16, 19, 17}));
        // The answer is copy when taken, none otherwise, whatever was offered.
        EXPECT_EQ(UDragAndDrop::GetLastEffect(), take ? kDragActionCopy : kDragActionNone);
        EXPECT_EQ(seen.text, "one\rtwo");
        EXPECT_EQ(seen.secret, "secret");
        EXPECT_TRUE(seen.same);
        EXPECT_EQ(seen.items, 1u);
        EXPECT_TRUE(seen.fileRefNull); // a promise is no dropped file
        EXPECT_EQ(display.GetGrab(), 0u);
        // A drop on one of our own windows doesn't make the promised file.
        EXPECT_FALSE(Exists(PromisedPath()));
        UDragAndDrop::DisposeDrag(outgoing);
        outgoing = nullptr;
    }
}

TEST_F(DragAndDropTest, EscapeCancels)
{
    StartInA();
    NewOutgoing();
    display.Move(b->window, 20, 20);
    display.KeyDown(a->window, kKeyCodeEscape, 0, 0);
    display.Release(b->window, 1, 20, 20);
    EXPECT_FALSE(UDragAndDrop::Drag(outgoing, {50, 50}, nullptr));
    // Escape is queued ahead of the release, so b is left without a drop (19).
    EXPECT_EQ(DragIds(b), (std::vector<Uint32>{15, 17}));
    // The release after it is the window's again.
    EXPECT_FALSE(display.IsDragging());
}

TEST_F(DragAndDropTest, PopupsAndHiddenWindowsAreNoTargets)
{
    // The popup covers the corner of b from 400, 100 to 450, 120, so its point 10, 10 is screen
    // 410, 110 and lies over both windows.
    SWindowRecord* tip = MakeTarget({400, 100, 450, 120}, kLayerPopup);
    // Make alone doesn't show a window; MakeTarget does that with SetVisible.
    SWindowRecord* hidden = Make(kLayerDocument, {100, 300, 200, 400});
    UWindow::SetMessageProc(hidden, &DropProc, this);
    Pump();
    StartInA();
    NewOutgoing();
    display.Move(tip->window, 10, 10); // over b too, below the popup
    display.Move(hidden->window, 10, 10);
    display.Release(hidden->window, 1, 10, 10);
    EXPECT_FALSE(UDragAndDrop::Drag(outgoing, {50, 50}, nullptr));
    EXPECT_TRUE(DragIds(tip).empty());
    EXPECT_TRUE(DragIds(hidden).empty());
    // The drag looks through the popup and enters b, then leaves it for the hidden window, where
    // nothing takes the release.
    EXPECT_EQ(DragIds(b), (std::vector<Uint32>{15, 17}));
}

TEST_F(DragAndDropTest, OtherProgramDropsThreeFiles)
{
    display.OtherProgramOffers({"text/uri-list"},
                               {{"text/uri-list", "file:///tmp/a%20b\r\nfile://localhost/tmp/c\r\n# note\r\n"
                                                  "http://host/x\r\nfile://elsewhere/tmp/y\r\nfile:///tmp/d\r\n"}});
    display.OtherProgramDragsTo(b->window, 10, 10);
    display.OtherProgramDragsTo(b->window, 10, 10);
    display.OtherProgramDragsTo(b->window, 20, 20);
    Pump();
    EXPECT_EQ(DragIds(b), (std::vector<Uint32>{15, 16}));
    EXPECT_TRUE(display.OtherProgramSawAccept());
    // Each position message is answered, even the repeated one that the window doesn't hear of:
    // three statuses against one enter and one move.
    EXPECT_EQ(display.OtherProgramStatusCount(), 3);
    EXPECT_FALSE(seen.sizeBeforeDrop); // read only at the drop
    display.OtherProgramDrops();
    Pump();
    EXPECT_EQ(DragIds(b), (std::vector<Uint32>{15, 16, 19, 17}));
    EXPECT_EQ(seen.items, 3u);
    // Three of the six lines are left. %20 becomes a space and the host localhost counts as this
    // machine, while the note, the web address and the file on another host are dropped, and
    // CountItems above leaves them out too.
    EXPECT_EQ(seen.files, (std::vector<std::string>{"/tmp/a b", "/tmp/c", "/tmp/d"}));
    EXPECT_FALSE(seen.same);
    // The optional is empty until the source has been told that the drop is finished, so this has
    // to stop the test before the value is read.
    ASSERT_TRUE(display.OtherProgramFinished().has_value());
    EXPECT_TRUE(*display.OtherProgramFinished());
}

// The quit waits while our own drag runs, and only then: another program's
// drag over our windows, or one that ended, holds nothing.
TEST_F(DragAndDropTest, OnlyOurOwnDragInProgressIsInternal)
{
    EXPECT_FALSE(UDragAndDrop::IsInternalDrop());
    StartInA();
    NewOutgoing();
    display.Move(b->window, 20, 20);
    display.Release(b->window, 1, 20, 20);
    EXPECT_TRUE(UDragAndDrop::Drag(outgoing, {50, 50}, nullptr));
    EXPECT_TRUE(seen.internalAtDrop);
    EXPECT_FALSE(UDragAndDrop::IsInternalDrop());

    seen = {};
    // No new record is made: the one from the first part is dragged a second time.
    StartInA();
    display.KeyDown(a->window, kKeyCodeEscape, 0, 0);
    EXPECT_FALSE(UDragAndDrop::Drag(outgoing, {50, 50}, nullptr));
    EXPECT_FALSE(UDragAndDrop::IsInternalDrop()) << "a cancelled drag is over";

    seen = {};
    // Starts as true, so the false at the end can only have been written by the drop handler.
    seen.internalAtDrop = true;
    display.OtherProgramOffers({"UTF8_STRING"}, {{"UTF8_STRING", "x"}});
    display.OtherProgramDragsTo(b->window, 10, 10);
    Pump();
    EXPECT_FALSE(UDragAndDrop::IsInternalDrop());
    display.OtherProgramDrops();
    Pump();
    EXPECT_EQ(seen.text, "x");
    EXPECT_FALSE(seen.internalAtDrop);
}

TEST_F(DragAndDropTest, OtherProgramDropsText)
{
    struct Case {
        std::string type, bytes, text;
    } cases[] = {
        {"UTF8_STRING", "caf\xC3\xA9\nnext\r\nend", "caf\x8E\rnext\rend"},
        {"text/plain", "\xE2\x82\xAC 1", "\xDB 1"},
        {"text/plain;charset=utf-8", "a\0b", "a"},
    };
    // Bytes arrive as UTF-8 and are read as Mac Roman with CR line ends. In the first case C3 A9
    // becomes the single byte 8E, and both LF and CR LF become CR; in the second the three bytes
    // E2 82 AC become DB.
    for (const Case& c : cases) {
        seen = {};
        display.OtherProgramOffers({c.type}, {{c.type, c.bytes}});
        display.OtherProgramDragsTo(a->window, 5, 5);
        // The loop isn't pumped in between, so the drag and its drop are handled in one go.
        display.OtherProgramDrops();
        Pump();
        EXPECT_EQ(seen.text, c.text) << c.type;
    }
}

TEST_F(DragAndDropTest, ClientMessagesAndTheTypeListGoThroughTheServersReaders)
{
    // More than three types: the enter names none and the source's type list says them.
    const std::vector<std::string> types{"application/x-a", "application/x-b", "text/plain", "application/x-c",
                                         "UTF8_STRING"};
    const std::string big(300 * 1024, 'a'); // more than one reply: in INCR pieces
    display.OtherProgramOffers(types, {{"UTF8_STRING", big}});
    const unsigned long source = platform::display::OffscreenDisplay::kOtherSource;
    // By the XDND protocol the top byte of the second word is the version, here 5, and bit 0 says
    // that there are more than three types, so the three type words stay 0 and the list is read
    // from the source.
    const long enter[5] = {long(source), (5L << 24) | 1, 0, 0, 0};
    // The point is in screen coordinates: 150, 150 is a's own 50, 50.
    const long position[5] = {long(source), 0, platform::display::xdnd::PackPoint(150, 150), 1, 0};
    const long drop[5] = {long(source), 0, 2, 0, 0};
    display.OtherProgramSendsMessage(a->window, display.Atom("XdndEnter"), 32, enter);
    display.OtherProgramSendsMessage(a->window, display.Atom("XdndPosition"), 8, position); // not 32-bit words
    display.OtherProgramSendsMessage(a->window, display.Atom("XdndStatus"), 32, position); // not a target's message
    display.OtherProgramSendsMessage(b->window, display.Atom("XdndPosition"), 32, position); // b has no drag
    display.OtherProgramSendsMessage(a->window, display.Atom("XdndPosition"), 32, position);
    Pump();
    EXPECT_EQ(display.GetDropTypes(), types);
    display.OtherProgramSendsMessage(a->window, display.Atom("XdndDrop"), 32, drop);
    Pump();
    // One enter and no move: of the position messages just the well-formed one for a counted.
    EXPECT_EQ(DragIds(a), (std::vector<Uint32>{15, 19, 17}));
    EXPECT_TRUE(DragIds(b).empty());
    // Flavor returns at most 256 of the 300 KB, so the text is compared with a prefix of the same
    // length. An empty text would pass as well, which the next check rules out.
    EXPECT_EQ(seen.text, big.substr(0, seen.text.size()));
    EXPECT_FALSE(seen.text.empty());

    // A type list that is not of ATOMs offers nothing.
    seen = {};
    display.OtherProgramOffers(types, {{"UTF8_STRING", "x"}});
    display.OtherProgramSetsTypeList(display.Atom("CARDINAL"), 32, 0, {});
    display.OtherProgramSendsMessage(a->window, display.Atom("XdndEnter"), 32, enter);
    display.OtherProgramSendsMessage(a->window, display.Atom("XdndPosition"), 32, position);
    Pump();
    EXPECT_TRUE(display.GetDropTypes().empty());
    // No drop follows here, so the source ends the drag itself.
    display.OtherProgramLeaves();
    Pump();
}

TEST_F(DragAndDropTest, RefusedDropsAnswerNone)
{
    // accepted is the answer while the drag hovers, finished the one after the drop. They differ
    // in the second case: copy is offered, so the source sees an accept, but the handler doesn't
    // take the drop.
    struct Case {
        SPolicy policy;
        bool accepted, finished;
    } cases[] = {
        {{kDragActionNone, false}, false, false},
        {{kDragActionCopy, false}, true, false},
        {{kDragActionLink, true}, true, true}, // taken: copy, never link
    };
    for (const Case& c : cases) {
        policy[a] = c.policy;
        display.OtherProgramOffers({"UTF8_STRING"}, {{"UTF8_STRING", "x"}});
        display.OtherProgramDragsTo(a->window, 5, 5);
        Pump();
        EXPECT_EQ(display.OtherProgramSawAccept(), c.accepted);
        display.OtherProgramDrops();
        Pump();
        ASSERT_TRUE(display.OtherProgramFinished().has_value());
        EXPECT_EQ(*display.OtherProgramFinished(), c.finished);
    }
    // A popup takes no drags; the source hears nothing from it.
    SWindowRecord* tip = MakeTarget({700, 100, 750, 120}, kLayerPopup);
    log.clear();
    display.OtherProgramDragsTo(tip->window, 5, 5);
    Pump();
    EXPECT_TRUE(DragIds(tip).empty());
}

namespace {

// A send procedure that makes the promised file later, on the loop.
struct SSender {
    int calls = 0;
    // Complete posts the write to the loop, so the file appears after Proc has returned. SetFailed
    // and Throw give up inside the call. Never sets neither flag, and the drag goes on waiting.
    enum class Mode { Complete, SetFailed, Throw, Never } mode = Mode::Complete;
    std::string path;
    bool sawButtonUp = false;
    static void Proc(SDragRecord* record, Uint32 item, Uint32, void* context, Uint8* done, Uint8* failed)
    {
        auto* self = static_cast<SSender*>(context);
        ++self->calls;
        EXPECT_EQ(item, 1u);
        // The drag's own flavours are readable while it sends.
        EXPECT_EQ(Flavor(record, FourCC("ISDR")), "secret");
        switch (self->mode) {
        case Mode::Complete: {
            const std::string path = self->path;
            // done is a bare pointer into the caller's state and is written after Proc has
            // returned, so it relies on the drag still waiting for it.
            platform::MainLoop().Post([path, done] {
                // The temporary stream is closed at the end of this statement, so the contents are
                // written out before done is set.
                std::ofstream(path, std::ios::binary) << "contents";
                *done = 1;
            });
            break;
        }
        case Mode::SetFailed: *failed = 1; break;
        case Mode::Throw: Fail(kErrorClassGeneral, 1);
        case Mode::Never: break;
        }
    }
};

} // namespace

TEST_F(DragAndDropTest, PromisedFileIsMadeOnceAfterADropOnAnotherProgram)
{
    display.AddOtherProgramWindow({700, 100, 900, 300}, true);
    SSender sender;
    sender.path = PromisedPath();
    // On our own window first: never sent.
    StartInA();
    NewOutgoing(&SSender::Proc, &sender);
    display.Move(b->window, 10, 10);
    display.Release(b->window, 1, 10, 10);
    EXPECT_TRUE(UDragAndDrop::Drag(outgoing, {50, 50}, nullptr));
    EXPECT_EQ(sender.calls, 0);
    EXPECT_FALSE(Exists(sender.path));
    UDragAndDrop::DisposeDrag(outgoing);

    // A leftover link in its place is replaced, never followed.
    TempFolder elsewhere;
    const std::string victim = elsewhere.At("victim");
    std::ofstream(victim) << "keep";
    // The promised path now leads to victim; a write that followed the link would overwrite
    // "keep".
    ASSERT_EQ(symlink(victim.c_str(), sender.path.c_str()), 0);

    StartInA();
    NewOutgoing(&SSender::Proc, &sender);
    display.Move(b->window, 10, 10);
    display.Move(b->window, 400, 10); // screen 800, 110: the other program
    display.Release(b->window, 1, 400, 10);
    EXPECT_TRUE(UDragAndDrop::Drag(outgoing, {50, 50}, nullptr));
    EXPECT_EQ(sender.calls, 1);
    // b is entered and left but gets no drop, since the release falls on the other program's
    // window.
    EXPECT_EQ(DragIds(b), (std::vector<Uint32>{15, 17}));
    EXPECT_EQ(display.OtherProgramDropCount(), 1);
    EXPECT_EQ(display.OtherProgramReceived().at("text/uri-list"), "file://" + sender.path + "\r\n");
    EXPECT_EQ(FileText(sender.path), "contents");
    EXPECT_EQ(FileText(victim), "keep");
    struct stat st {};
    // lstat again, so that a link still standing here would fail the regular file check instead of
    // being looked through.
    ASSERT_EQ(lstat(sender.path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The sender's ofstream sets no mode of its own. 0600 shows that the drag made the file, empty
    // and private, before the sender was asked to fill it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(UDragAndDrop::IsSendingData());
    // PromisedPath gives the same path in each test, and others check that nothing exists there.
    remove(sender.path.c_str());
}

TEST_F(DragAndDropTest, FailedDeliveryGivesTheOtherProgramNothing)
{
    display.AddOtherProgramWindow({700, 100, 900, 300}, true);
    for (auto mode : {SSender::Mode::SetFailed, SSender::Mode::Throw, SSender::Mode::Never}) {
        SSender sender;
        sender.mode = mode;
        sender.path = PromisedPath();
        StartInA();
        NewOutgoing(&SSender::Proc, &sender);
        display.Move(b->window, 400, 10);
        display.Release(b->window, 1, 400, 10);
        // Escape also ends the wait for a file that never comes.
        if (mode == SSender::Mode::Never)
            display.KeyDown(a->window, kKeyCodeEscape, 0, 0);
        EXPECT_FALSE(UDragAndDrop::Drag(outgoing, {50, 50}, nullptr));
        EXPECT_EQ(sender.calls, 1);
        // The file has to be ready before the drop is sent, so a failed delivery means that no
        // drop goes out at all.
        EXPECT_EQ(display.OtherProgramDropCount(), 0);
        EXPECT_FALSE(Exists(sender.path)); // the empty file does not stay
        EXPECT_EQ(UDragAndDrop::GetLastEffect(), kDragActionNone);
        UDragAndDrop::DisposeDrag(outgoing);
        outgoing = nullptr;
    }
}

TEST_F(DragAndDropTest, TextGoesToAnotherProgramAsUtf8)
{
    display.AddOtherProgramWindow({700, 100, 900, 300}, true);
    display.AddOtherProgramWindow({700, 400, 900, 500}, false);
    StartInA();
    outgoing = UDragAndDrop::NewDrag();
    UDragAndDrop::AddFlavor(outgoing, 1, "caf\x8E\rok", 7, 0, 0);
    display.Move(b->window, 400, 10);
    display.Release(b->window, 1, 400, 10);
    EXPECT_TRUE(UDragAndDrop::Drag(outgoing, {50, 50}, nullptr));
    // The 7 bytes given, with 8E for the accented letter and CR for the line end, go out as UTF-8
    // with LF.
    EXPECT_EQ(display.OtherProgramReceived().at("UTF8_STRING"), "caf\xC3\xA9\nok");
    EXPECT_EQ(UDragAndDrop::GetLastEffect(), kDragActionCopy);
    // One that refuses gets nothing.
    StartInA();
    // b's 400, 310 is screen 800, 410, inside the second window, which was added as refusing.
    display.Move(b->window, 400, 310);
    display.Release(b->window, 1, 400, 310);
    EXPECT_FALSE(UDragAndDrop::Drag(outgoing, {50, 50}, nullptr));
    // Still the one drop from the first part.
    EXPECT_EQ(display.OtherProgramDropCount(), 1);
}

TEST_F(DragAndDropTest, AReleaseThatNeverCameEndsTheDragWhereThePointerIs)
{
    StartInA();
    NewOutgoing();
    display.Move(b->window, 10, 10);
    // No release arrives, and the button is up: time goes on inside the drag.
    std::function<void()> tick = [&] {
        Advance(100);
        platform::MainLoop().Post(tick);
    };
    platform::MainLoop().Post(tick);
    EXPECT_TRUE(UDragAndDrop::Drag(outgoing, {50, 50}, nullptr));
    // b gets a drop with no release queued: once enough time has passed with the button up, the
    // drag ends at the last point.
    EXPECT_EQ(DragIds(b), (std::vector<Uint32>{15, 19, 17}));
    // The task still queued refers to the local tick and posts it once more. With tick now doing
    // nothing the chain ends, and the pump runs what is left before tick goes out of scope.
    tick = [] {};
    Pump();
}

TEST_F(DragAndDropTest, OtherProgramsWindowsTakeDragsByTheirXdndAware)
{
    using platform::display::DragTargetState;
    struct Case {
        long version;
        bool accepts;
        DragTargetState state;
    } cases[] = {
        {5, true, DragTargetState::Accepts}, {3, true, DragTargetState::Accepts},
        {9, false, DragTargetState::Refuses}, {2, true, DragTargetState::NoTarget}, // too old to speak to
        {0, true, DragTargetState::NoTarget},                                       // not aware at all
    };
    // The windows are stacked 100 apart and 90 high, so the probe at 100 * i + 40 falls in window
    // i alone: for i = 2 that is y 240 in 200 to 290.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        display.AddOtherProgramWindow({700, std::int32_t(100 * i), 900, std::int32_t(100 * i + 90)},
                                      cases[i].accepts, cases[i].version);
    // The display's own calls are used here without UDragAndDrop, so each probe gives its state
    // directly.
    display.BeginDrag(a->window, {{"UTF8_STRING", "x"}});
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(display.DragOver(800, std::int32_t(100 * i + 40)), cases[i].state) << cases[i].version;
    display.EndDrag();
}
