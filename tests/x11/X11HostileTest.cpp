// Another X client that means harm: synthetic configures of any size,
// desktop settings rewritten a thousand times, truncated, oversized or in
// the wrong byte order, and key events of key code 0 (the input method's
// own). The window keeps its size and memory and answers.
#include "XvfbFixture.h"

#include "framework/base/UPString.h"
#include "framework/ui/UClipboard.h"
#include "framework/ui/UMouse.h"
#include "tests/x11/PeerClipboard.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// Declared by hand with C linkage, since the definition comes from the sanitizer's runtime, which
// is linked only when the build turns the sanitizer on.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// The window layer under test runs in this same process, so its memory can be measured from here,
// while the forged events go out on the separate connection `peer`.
struct X11HostileTest : XvfbFixture {
    // The largest shared-memory segment this process has attached now.
    static std::size_t LargestSharedImage()
    {
        std::ifstream in("/proc/sysvipc/shm");
        std::string line;
        // The first line holds the column names; reading it here keeps it out of the parse below.
        std::getline(in, line);
        std::size_t largest = 0;
        while (std::getline(in, line)) {
            std::istringstream f(line);
            long key, id, perms, size, cpid, lpid, attached;
            // The creator or the last process to attach or detach must be this one. Either match
            // is enough, because the X server attaches the segment too and may be the last.
            if (f >> key >> id >> perms >> size >> cpid >> lpid >> attached && attached > 0 &&
                (cpid == getpid() || lpid == getpid()))
                largest = std::max(largest, std::size_t(size));
        }
        return largest;
    }
    // The bytes the program holds allocated now (the sanitizer's count when
    // it runs: freed memory waits in its quarantine).
    static std::size_t LiveHeapBytes()
    {
#if defined(__SANITIZE_ADDRESS__)
        return __sanitizer_get_current_allocated_bytes();
#else
        return mallinfo2().uordblks;
#endif
    }
    // Draws the whole content once, as the window layer would on a paint.
    void DrawAll(SWindowRecord* w)
    {
        SRect r;
        UWindow::GetBounds(w, r);
        // The bounds are in screen coordinates, the draw rectangle in the window's own, so it is
        // moved to the origin: {100, 100, 300, 250} gives {0, 0, 200, 150}.
        SGraphicsContext* ctx = UWindow::BeginDraw(w, {0, 0, r.right - r.left, r.bottom - r.top});
        if (ctx)
            UWindow::EndDraw(w);
        display->Sync();
    }
};

TEST_F(X11HostileTest, ASyntheticConfigureNeverSizesTheWindow)
{
    // Left, top, right, bottom: a content of 200 by 150, the size checked after each round of
    // events.
    SWindowRecord* w = Make(kLayerDocument, {100, 100, 300, 250});
    constexpr CPstr title = "Target"_pstr;
    UWindow::SetTitle(w, title);
    UWindow::SetVisible(w, 1);
    ASSERT_TRUE(PumpUntil([&] { return Count(w, kMsgDraw) > 0; }));
    XSync(peer, False);
    const Window target = FindByTitle("Target");
    ASSERT_NE(target, 0u);
    struct SCase {
        // A picture of the first size would take 16000 * 16000 * 4 bytes, about 1 GB. The others
        // are a place far off the screen and a zero in one dimension with the largest 16-bit value
        // in the other.
        int x, y, width, height;
    } cases[] = {{100, 100, 16000, 16000}, {-30000, 30000, 1, 1}, {0, 0, 65535, 0}, {5, 5, 0, 65535}};
    for (const SCase& c : cases) {
        for (int i = 0; i < 1000; ++i) {
            XEvent ev{};
            ev.xconfigure.type = ConfigureNotify;
            ev.xconfigure.event = ev.xconfigure.window = target;
            ev.xconfigure.x = c.x;
            ev.xconfigure.y = c.y;
            ev.xconfigure.width = c.width;
            ev.xconfigure.height = c.height;
            // The server hands a sent event to the clients that selected this mask on the window,
            // marked as sent but otherwise laid out like a real one.
            XSendEvent(peer, target, False, StructureNotifyMask, &ev);
        }
        XSync(peer, False);
        // The last of them has been handled once a property change after it has.
        constexpr CPstr marker = "Marked"_pstr;
        UWindow::SetTitle(w, marker);
        UWindow::SetTitle(w, title);
        ASSERT_TRUE(PumpUntil([&] {
            XSync(peer, False);
            return TitleOf(target) == "Target";
        }));
        UApplication::ProcessMessages();
        SRect bounds;
        UWindow::GetBounds(w, bounds);
        EXPECT_EQ(bounds.right - bounds.left, 200) << c.width;
        EXPECT_EQ(bounds.bottom - bounds.top, 150) << c.height;
        DrawAll(w);
        // At four bytes a pixel the real content needs 200 * 150 * 4 = 120,000 bytes, far below
        // this limit of 4 MiB.
        EXPECT_LT(LargestSharedImage(), std::size_t(4) << 20) << c.width;
    }
}

TEST_F(X11HostileTest, SentKeysOfKeyCodeZeroAreNoKeys)
{
    SWindowRecord* w = Make(kLayerDocument, {100, 100, 300, 250});
    constexpr CPstr title = "Keys"_pstr;
    UWindow::SetTitle(w, title);
    UWindow::SetVisible(w, 1);
    ASSERT_TRUE(PumpUntil([&] { return Count(w, kMsgDraw) > 0; }));
    XSync(peer, False);
    const Window target = FindByTitle("Keys");
    ASSERT_NE(target, 0u);
    // Key codes belong to the server's keyboard map, so they are asked for and not written as
    // numbers.
    const unsigned a = XKeysymToKeycode(peer, 'a'), b = XKeysymToKeycode(peer, 'b');
    // With an empty event mask the server sends the event to the client that created the window,
    // whatever it selected. The modifier state stays zero from the initializer.
    auto send = [&](int type, unsigned keycode) {
        XEvent ev{};
        ev.xkey.type = type;
        ev.xkey.window = target;
        ev.xkey.root = DefaultRootWindow(peer);
        ev.xkey.time = CurrentTime;
        ev.xkey.keycode = keycode;
        ev.xkey.same_screen = True;
        XSendEvent(peer, target, False, NoEventMask, &ev);
    };
    // Each sequence ends with b, whose key-down tells that all before it was handled.
    const struct {
        const char* what;
        std::vector<std::pair<int, unsigned>> keys;
        // The key-downs expected from the sequence itself, without the closing b.
        int downs;
    } cases[] = {
        {"a key, then code 0", {{KeyPress, a}, {KeyPress, 0}, {KeyRelease, a}}, 1},
        {"code 0 alone", {{KeyPress, 0}, {KeyRelease, 0}}, 0},
        {"code 0 held", {{KeyPress, 0}, {KeyPress, 0}, {KeyPress, 0}}, 0},
    };
    for (const auto& c : cases) {
        // The counts run on from case to case, so each case is measured from here.
        const int before = Count(w, kMsgKeyDown);
        for (const auto& [type, keycode] : c.keys)
            send(type, keycode);
        send(KeyPress, b);
        send(KeyRelease, b);
        XSync(peer, False);
        // Waiting for "at least" lets a surplus key-down through to the exact check below, where
        // it fails with the two counts shown. The first case expects two more: one for a, one for
        // b.
        ASSERT_TRUE(PumpUntil([&] { return Count(w, kMsgKeyDown) >= before + c.downs + 1; })) << c.what;
        UApplication::ProcessMessages();
        EXPECT_EQ(Count(w, kMsgKeyDown), before + c.downs + 1) << c.what;
    }
}

TEST_F(X11HostileTest, TheImageShrinksWithTheWindow)
{
    SWindowRecord* w = Make(kLayerDocument, {20, 20, 120, 120});
    UWindow::SetVisible(w, 1);
    ASSERT_TRUE(PumpUntil([&] { return Count(w, kMsgDraw) > 0; }));
    UWindow::SetBounds(w, {20, 20, 1220, 1000});
    DrawAll(w);
    // 1220 - 20 by 1000 - 20 at four bytes a pixel is 4,704,000 bytes. That is above the 4 MiB
    // (4,194,304) limit used after shrinking, so a segment kept at this size cannot pass both
    // checks.
    EXPECT_GE(LargestSharedImage(), std::size_t(1200) * 980 * 4);
    UWindow::SetBounds(w, {20, 20, 120, 120});
    DrawAll(w);
    EXPECT_LT(LargestSharedImage(), std::size_t(4) << 20);
}

// XSETTINGS bytes with one integer setting, in either byte order.
std::vector<unsigned char> Settings(const std::string& name, int value, int serial, bool msb = false)
{
    // The first byte tells the reader the byte order of all numbers after it. The serial then
    // starts at byte 4, the count of settings at 8, the one setting at 12 and its name at 16.
    std::vector<unsigned char> b = {(unsigned char)(msb ? 1 : 0), 0, 0, 0};
    // 300 is 0x12C: written 2C 01 00 00 with the least significant byte first, 00 00 01 2C the
    // other way.
    auto u32 = [&](Uint32 v) {
        for (int i = 0; i < 4; ++i)
            b.push_back((unsigned char)(msb ? v >> (8 * (3 - i)) : v >> (8 * i)));
    };
    auto u16 = [&](Uint32 v) {
        b.push_back((unsigned char)(msb ? v >> 8 : v));
        b.push_back((unsigned char)(msb ? v : v >> 8));
    };
    u32(Uint32(serial));
    u32(1);
    b.push_back(0);
    b.push_back(0);
    u16(Uint32(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    // The name is filled up to a multiple of four: the 19 letters of Net/DoubleClickTime end at
    // byte 35, one zero follows, and two numbers bring the whole to 44 bytes.
    while (b.size() % 4)
        b.push_back(0);
    u32(0);
    u32(Uint32(value));
    return b;
}

TEST_F(X11HostileTest, DesktopSettingsOfAnyShapeAThousandTimes)
{
    // This window is never mapped; it only carries the property and owns the selection.
    const Window manager = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 1, 1, 0, 0, 0);
    const Atom settings = XInternAtom(peer, "_XSETTINGS_SETTINGS", False);
    const Atom selection = XInternAtom(peer, "_XSETTINGS_S0", False);
    auto publish = [&](const std::vector<unsigned char>& bytes) {
        XChangeProperty(peer, manager, settings, settings, 8, PropModeReplace, bytes.data(), int(bytes.size()));
    };
    // Published before the selection is taken, so whoever looks up the new owner finds settings
    // there.
    publish(Settings("Net/DoubleClickTime", 300, 1));
    XSetSelectionOwner(peer, selection, manager, CurrentTime);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = DefaultRootWindow(peer);
    ev.xclient.message_type = XInternAtom(peer, "MANAGER", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[1] = long(selection);
    ev.xclient.data.l[2] = long(manager);
    XSendEvent(peer, DefaultRootWindow(peer), False, StructureNotifyMask, &ev);
    XFlush(peer);
    // This proves that settings reach the program at all before the bad ones are sent.
    ASSERT_TRUE(PumpUntil([] { return UMouse::GetDoubleClickTime() == 300; }));

    auto truncated = Settings("Net/DoubleClickTime", 111, 2);
    // 41 of 44 bytes are left, so the cut goes through the value itself.
    truncated.resize(truncated.size() - 3);
    std::vector<unsigned char> oversized = Settings("Net/DoubleClickTime", 222, 3);
    // A well-formed setting comes first, then filler up to 1 MiB.
    oversized.resize(1u << 20, 0xEE);
    std::vector<unsigned char> countLies = Settings("Net/DoubleClickTime", 333, 4);
    // Bytes 8 to 11 are the count, here 0x7FFFFFFF settings where one follows.
    countLies[8] = 0xFF, countLies[9] = 0xFF, countLies[10] = 0xFF, countLies[11] = 0x7F;
    // The last two are shorter than the header: no bytes at all, and three.
    const std::vector<std::vector<unsigned char>> bad = {truncated, oversized, countLies, {}, {7, 7, 7}};
    SWindowRecord* w = Make(kLayerDocument, {10, 10, 110, 110});
    UWindow::SetVisible(w, 1);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i)
        publish(bad[std::size_t(i) % bad.size()]);
    // Then the other byte order, which is good data.
    publish(Settings("Net/DoubleClickTime", 420, 5, true));
    XFlush(peer);
    // 420 appears in none of the bad data, so only the final publish can end this wait.
    ASSERT_TRUE(PumpUntil([] { return UMouse::GetDoubleClickTime() == 420; }, 20000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // And the window still answers.
    ASSERT_TRUE(PumpUntil([&] { return Count(w, kMsgDraw) > 0; }));
}

// A clipboard owner whose INCR transfer never ends, by pieces that keep
// coming or by none at all: the paste gives up within its wait, holds
// nothing of it afterwards, and the next owner's text pastes.
TEST_F(X11HostileTest, AnIncrTransferThatNeverEnds)
{
    SWindowRecord* w = Make(kLayerDocument, {100, 100, 300, 250});
    UWindow::SetVisible(w, 1);
    ASSERT_TRUE(PumpUntil([&] { return Count(w, kMsgDraw) > 0; }));
    PeerClipboard other(peer);
    const std::string piece(65536, 'x');
    const std::size_t before = LiveHeapBytes();
    for (PeerClipboard::Incr incr : {PeerClipboard::Incr::Endless, PeerClipboard::Incr::Stalls}) {
        std::atomic<bool> stop{false};
        // The owner needs its own thread because GetData below holds this one while it waits for
        // the pieces. The announced size, 1 MiB, is larger than the 128 KiB of text handed over.
        std::thread owner([&] { other.Serve(piece + piece, stop, piece.size(), 1 << 20, incr); });
        // Asking before the peer owns the clipboard would test some other owner's answer.
        ASSERT_TRUE(PumpUntil([&] {
            return XGetSelectionOwner(peer, XInternAtom(peer, "CLIPBOARD", False)) == other.window;
        }));
        const auto start = std::chrono::steady_clock::now();
        SHandle h = UClipboard::GetData("text/plain");
        const auto took = std::chrono::steady_clock::now() - start;
        stop = true;
        // The thread uses `stop` and `incr` by reference, so it must end before this pass of the
        // loop does.
        owner.join();
        EXPECT_EQ(h, nullptr) << int(incr);
        // A failed EXPECT does not leave the test, so a handle that came after all is still given
        // back and does not count as held memory below.
        UMemory::DisposeHandle(h);
        EXPECT_LT(took, std::chrono::seconds(15)) << int(incr);
        // The window still answers.
        const int draws = Count(w, kMsgDraw);
        UWindow::InvalidateRect(w, {0, 0, 10, 10});
        ASSERT_TRUE(PumpUntil([&] { return Count(w, kMsgDraw) > draws; })) << int(incr);
    }
    EXPECT_LT(LiveHeapBytes(), before + (4u << 20)) << "held after the transfers: " << LiveHeapBytes() - before;

    std::atomic<bool> stop{false};
    std::thread owner([&] { other.Serve("fine", stop); });
    ASSERT_TRUE(PumpUntil([&] {
        return XGetSelectionOwner(peer, XInternAtom(peer, "CLIPBOARD", False)) == other.window;
    }));
    SHandle h = UClipboard::GetData("text/plain");
    stop = true;
    owner.join();
    ASSERT_NE(h, nullptr);
    // The length comes from the handle's size, not from a closing zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(UMemory::Lock(h)), UMemory::GetHandleSize(h)), "fine");
    UMemory::Unlock(h);
    UMemory::DisposeHandle(h);
}

} // namespace
