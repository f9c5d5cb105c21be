// Dragging server items out: the local name a promise carries, and the
// promised file made in the drag's private folder by a download, with the
// done and failed flags the window system waits on; a drag whose window the
// end of the session takes; a quit that waits for a drag to end.
#include "FileWindowFixture.h"

#include "framework/base/SFileRef.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMacRoman.h"
#include "framework/base/UTimer.h"
#include "framework/ui/UDragAndDrop.h"
#include "framework/ui/UWindow.h"
#include "platform/display_offscreen.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace {

// What the window system puts behind the program's own drag while a drop
// target waits for the promise: the drag's own flavours.
struct OwnFlavors : CDragData {
    SDragRecord* record;
    explicit OwnFlavors(SDragRecord* r) : record(r) {}
    const SDragFlavor* Find(Uint16 format) const
    {
        for (const SDragFlavor* f = record->flavors; f; f = f->next)
            if (f->format == format)
                return f;
        return nullptr;
    }
    bool HasFormat(Uint16 format) override { return Find(format) != nullptr; }
    const std::vector<Uint8>* GetBlock(Uint16 format) override
    {
        const SDragFlavor* f = Find(format);
        return f ? &f->block : nullptr;
    }
    SDragRecord* GetOwnDrag() override { return record; }
};

struct FileDragTest : FileWindowTest {
    SDragRecord* record = nullptr;
    std::string folder;

    void SetUp() override
    {
        FileWindowTest::SetUp();
        record = UDragAndDrop::NewDrag();
        StFileRef drop(UDragAndDrop::GetDropFolder(record));
        ASSERT_TRUE(drop.Get());
        folder.assign(drop.Get()->path, drop.Get()->length);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        UDragAndDrop::DisposeDrag(record);
        for (const char* name : {"a.txt", "big.bin", "big.bin.mpf", "Inner"})
            std::filesystem::remove_all(folder + "/" + name);
        FileWindowTest::TearDown();
    }
    void Offer(const std::string& name, bool isFolder, const peer::Bytes& path)
    {
        UDragAndDrop::AddFlavorHandle(record, 1, FourCC("MRFN"), name.data(), Uint32(name.size()), 0);
        const Uint8 f = isFolder ? 1 : 0;
        UDragAndDrop::AddFlavorHandle(record, 1, FourCC("ISDR"), &f, 1, 0);
        if (!path.empty())
            UDragAndDrop::AddFlavorHandle(record, 1, FourCC("MRFP"), path.data(), Uint32(path.size()), 0);
    }
    // The send procedure as the window system calls it.
    void Send(CMyFileListWin* win, Uint8& done, Uint8& failed)
    {
        OwnFlavors own(record);
        record->data = &own;
        try {
            CMyFileWin::SendPromisedFile(record, 1, 0, static_cast<CMyFileWin*>(win), &done, &failed);
        } catch (...) {
            record->data = nullptr;
            throw;
        }
        record->data = nullptr;
    }
    std::string Read(const std::string& name)
    {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

} // namespace

TEST(FileDragName, ThePromisedNameIsOneValidComponentWithoutAFinalLnk)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Song.LNK", "Song"}, {"Song.lnk.txt", "Song.lnk.txt"}, {"a:b", "a-b"},
        {".lnk", "-lnk"},     {"x/y", "x-y"},                   {"..", "--"},
    };
    for (const auto& [server, local] : cases) {
        Uint8 out[256];
        CMyFileWin::MakeLocalName(P(server).data(), out);
        EXPECT_EQ(local, std::string(reinterpret_cast<char*>(out + 1), out[0])) << server;
    }
    // A long name fits one host name with the partial file's ".mpf", in
    // UTF-8, as every local name does: 255 letters, and 255 letters of two
    // bytes each ("\x9F", a u with an umlaut).
    for (const char letter : {'n', '\x9F'}) {
        Uint8 out[256];
        CMyFileWin::MakeLocalName(P(std::string(250, letter) + ".txt\x9F").data(), out);
        const std::string utf8 = UMacRoman::ToUTF8(out + 1, out[0]);
        EXPECT_LE(utf8.size() + 4, 255u) << letter;
        EXPECT_GE(utf8.size() + 4, 254u) << letter; // cut by whole characters, no more
        const std::string first = UMacRoman::ToUTF8(reinterpret_cast<const Uint8*>(&letter), 1);
        EXPECT_EQ(utf8.substr(0, first.size()), first);
    }
}

TEST_F(FileDragTest, ThePromisedFileArrivesInTheDragFolderAndSetsDone)
{
    CMyFileListWin* win = ShowRoot();
    ASSERT_TRUE(win);
    Offer("a.txt", false, peer::PathList({"Docs"}));
    std::ofstream(folder + "/a.txt"); // the empty file the window system leaves
    Uint8 done = 0, failed = 0;
    Send(win, done, failed);
    ASSERT_TRUE(PumpUntil([&] { Advance(50); return done || failed; }));
    EXPECT_TRUE(done);
    EXPECT_FALSE(failed);
    EXPECT_EQ("abc", Read("a.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/a.txt.mpf"));
    ASSERT_TRUE(PumpUntil([&] { return Unfinished() == 0; }));
}

TEST_F(FileDragTest, ADeliveryWhoseTaskIsDeletedSetsFailedSoTheWaitEnds)
{
    Put(remote, "big.bin", std::string(4 << 20, 'x'));
    CMyFileListWin* win = ShowRoot();
    ASSERT_TRUE(win);
    Offer("big.bin", false, {});
    Uint8 done = 0, failed = 0;
    Send(win, done, failed);
    ASSERT_EQ(1u, Unfinished());
    delete static_cast<CMyTask*>(app->tasks.GetItem(app->tasks.GetCount())); // Kill Task, say
    ASSERT_TRUE(PumpUntil([&] { Advance(50); return done || failed; }));
    EXPECT_TRUE(failed);
    EXPECT_FALSE(done);
}

TEST_F(FileDragTest, WithoutTheRightsTheDeliveryFailsWithTheServerMessage)
{
    CMyFileListWin* win = ShowRoot();
    ASSERT_TRUE(win);
    struct Case {
        Uint16 version;
        std::initializer_list<unsigned> bits;
        bool folder;
        const char* message;
    };
    const Case cases[] = {
        {190, {}, false, "You are not allowed to download."},
        {190, {39}, false, "You are not allowed to download files."},
        {182, {2}, true, "You are not allowed to download folders."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        UDragAndDrop::DisposeDrag(record);
        record = UDragAndDrop::NewDrag();
        app->serverVersion = c.version;
        SetAccess(c.bits);
        Offer(c.folder ? "Inner" : "a.txt", c.folder, peer::PathList({"Docs"}));
        Uint8 done = 0, failed = 0;
        EXPECT_THROW(Send(win, done, failed), SError);
        alerts.shown.clear();
        ASSERT_TRUE(PumpUntil([&] { return !alerts.shown.empty(); }));
        EXPECT_EQ(c.message, alerts.shown.back().text);
        EXPECT_EQ(0u, Unfinished());
    }
    // A folder at 181 needs only bit 2.
    UDragAndDrop::DisposeDrag(record);
    record = UDragAndDrop::NewDrag();
    app->serverVersion = 181;
    SetAccess({2});
    Offer("Inner", true, peer::PathList({"Docs"}));
    Uint8 done = 0, failed = 0;
    Send(win, done, failed);
    ASSERT_TRUE(PumpUntil([&] { Advance(50); return done || failed; }));
    EXPECT_TRUE(done);
    EXPECT_EQ("bee", Read("Inner/b.txt"));
}

// The connection is lost while an item of a list is held in a drag: the end
// of the session deletes the file windows inside the drag's own loop, and
// the drag ends without touching its window again.
TEST_F(FileWindowTest, ADragHeldWhileTheSessionEndsOutlivesItsWindow)
{
    auto& display = *static_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
    UDragAndDrop::Init();
    // where the drag ends: a window the end of the session leaves open
    CWindow other({400, 40, 600, 200}, kWindowLayerDocument);
    other.SetVisible(1);
    Int32 x = 0, y = 0;
    CMyFileListWin* win = ShowRootForADrag(x, y);
    ASSERT_TRUE(win);
    const platform::display::WindowId from = win->GetRecord()->window, to = other.GetRecord()->window;

    // Each step runs inside the drag's loop, posted by a helper thread until
    // the drag has ended: first the peer cuts the connection, then, once
    // the windows are gone, the button comes up over the other window.
    auto stage = std::make_shared<std::atomic<int>>(0);
    auto step = [this, &display, stage, to] {
        if (*stage == 0 && display.IsDragging()) {
            *stage = 1;
            files.Server().Close(0);
        } else if (*stage == 1 && app->fileWinList.GetCount() == 0) {
            *stage = 2;
            display.Move(to, 20, 20);
            display.Release(to, 1, 20, 20);
        }
    };
    auto stop = std::make_shared<std::atomic<bool>>(false);
    std::thread poster([this, stage, stop, step] {
        while (*stage < 2 && !*stop) {
            loop->Post(step);
            std::this_thread::sleep_for(5ms);
        }
    });
    display.Move(from, x, y);
    display.Press(from, 1, x, y);
    display.Move(from, x + 4, y + 4);
    display.Move(from, x + 10, y + 10);
    EXPECT_TRUE(PumpUntil([&] { return *stage == 2 && !display.IsDragging(); }, 20s)) << "stage " << *stage;
    *stop = true;
    poster.join();
    EXPECT_FALSE(app->IsConnected());
    EXPECT_EQ(0u, app->fileWinList.GetCount());
}

// "Quit when Complete" found nothing running, and the user is dragging a
// row when the quit timer fires: each poll finds the drag and waits again;
// once it is dropped, the next one quits and writes the preferences.
TEST_F(FileWindowTest, TheQuitTimerWaitsForADragFromAFileWindow)
{
    auto& display = *static_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
    UDragAndDrop::Init();
    CWindow other({400, 40, 600, 200}, kWindowLayerDocument);
    other.SetVisible(1);
    Int32 x = 0, y = 0;
    CMyFileListWin* win = ShowRootForADrag(x, y);
    ASSERT_TRUE(win);
    const platform::display::WindowId from = win->GetRecord()->window, to = other.GetRecord()->window;

    app->QuitWhenComplete();
    ASSERT_TRUE(UTimer::IsRunning(app->quitTimer));
    // The periods pass inside the drag's loop: a helper thread posts the
    // step until the drag has begun.
    auto begun = std::make_shared<std::atomic<bool>>(false);
    int heldPolls = 0;
    auto step = [&, begun] {
        if (*begun || !display.IsDragging())
            return;
        *begun = true;
        for (int i = 0; i < 3; ++i) {
            clock.Advance(500);
            loop->Pump(platform::PumpMode::DontWait);
            UApplication::ProcessMessages();
            if (!UApplication::IsQuitting() && display.IsDragging() && UTimer::IsRunning(app->quitTimer))
                ++heldPolls;
        }
        display.Move(to, 20, 20);
        display.Release(to, 1, 20, 20);
    };
    std::thread poster([this, begun, step] {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!*begun && std::chrono::steady_clock::now() < deadline) {
            loop->Post(step);
            std::this_thread::sleep_for(5ms);
        }
    });
    display.Move(from, x, y);
    display.Press(from, 1, x, y);
    display.Move(from, x + 4, y + 4);
    display.Move(from, x + 10, y + 10);
    const bool ended = PumpUntil([&] { return *begun && !display.IsDragging(); }, 20s);
    poster.join();
    ASSERT_TRUE(ended) << "the drag began and ended";
    EXPECT_EQ(3, heldPolls) << "each poll found the drag and waited again";
    EXPECT_FALSE(UApplication::IsQuitting());
    Advance(500); // the next poll finds nothing in progress
    EXPECT_TRUE(UApplication::IsQuitting());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(local.path) / "Data" / "Mirolan Prefs"));
}
