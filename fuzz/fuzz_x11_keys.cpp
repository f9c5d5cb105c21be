// Key events another X client sends to a window of the X11 backend, on a
// private Xvfb: through the server to the backend's own connection, its
// input method's filter, the keysym look-up of every group, the character
// from the input method and the auto-repeat check. The input is records of
// four bytes: the first says press (bit 0 clear) or release, bit 1 a stamp
// equal to the one before, bit 2 an event for another window than ours;
// the second is the key code (any byte, 0 too), the last two the state
// (modifier bits low, the group's bits high). Whatever comes, each press
// and release is told to the program once, with a character it can take.
#include "fuzz/FuzzReached.h"
#include "platform/display.h"
#include "platform/event_loop.h"
#include "tests/x11/XvfbServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace display = platform::display;

namespace {

struct World {
    XvfbServer server{{"640x480x24"}};
    std::unique_ptr<platform::EventLoop> loop = platform::CreatePollEventLoop();
    std::unique_ptr<display::Display> backend;
    ::Display* peer = nullptr;
    display::WindowId window = 0;
    ::Window target = 0;
    std::size_t downs = 0, ups = 0;
    bool badCharacter = false;

    World()
    {
        if (!server.Start())
            return;
        platform::SetMainLoop(loop.get());
        std::string error;
        backend = display::OpenX11(server.Name().c_str(), error);
        peer = XOpenDisplay(server.Name().c_str());
        if (!backend || !peer)
            return;
        backend->SetEventHandler([this](const display::Event& e) {
            if (e.type == display::EventType::KeyDown) {
                ++downs;
                if (e.character == 0x7F || e.character > 0x10FFFF || (e.character >= 0xD800 && e.character <= 0xDFFF) ||
                    (e.character < 0x20 && e.character != 0 && e.character != '\t' && e.character != '\r' &&
                     e.character != 0x1B && e.character != 0x08))
                    badCharacter = true;
            } else if (e.type == display::EventType::KeyUp) {
                ++ups;
            }
        });
        display::WindowSpec spec;
        spec.content = {0, 0, 200, 100};
        window = backend->CreateWindow(spec);
        backend->SetTitle(window, "keys");
        backend->Show(window, true);
        backend->Sync();
        target = FindByTitle(DefaultRootWindow(peer));
    }
    // The backend's window as the other client sees it: the root's child of that name.
    ::Window FindByTitle(::Window under)
    {
        ::Window root, parent, *children = nullptr, found = 0;
        unsigned n = 0;
        if (!XQueryTree(peer, under, &root, &parent, &children, &n))
            return 0;
        for (unsigned i = 0; i < n && !found; ++i) {
            Atom type;
            int format;
            unsigned long items, after;
            unsigned char* name = nullptr;
            if (XGetWindowProperty(peer, children[i], XA_WM_NAME, 0, 16, False, AnyPropertyType, &type, &format,
                                   &items, &after, &name) == Success &&
                name && std::string(reinterpret_cast<char*>(name), items) == "keys")
                found = children[i];
            if (name)
                XFree(name);
        }
        if (children)
            XFree(children);
        return found;
    }
    // Everything the server holds for the backend read and handled.
    void Settle()
    {
        XSync(peer, False);
        backend->Sync(); // after the peer's sync: our events are read
        while (loop->Pump(platform::PumpMode::DontWait) > 0) {
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    if (!world.target || size < 4 || size > 4 * 512)
        return 0;
    Time stamp = 1000;
    std::size_t presses = 0, releases = 0;
    bool pressed[256] = {};
    for (std::size_t at = 0; at + 4 <= size; at += 4) {
        const std::uint8_t kind = data[at];
        XEvent ev{};
        ev.xkey.type = kind & 1 ? KeyRelease : KeyPress;
        ev.xkey.display = world.peer;
        ev.xkey.window = kind & 4 ? DefaultRootWindow(world.peer) : world.target;
        ev.xkey.root = DefaultRootWindow(world.peer);
        ev.xkey.time = (kind & 2) ? stamp : ++stamp;
        ev.xkey.x = ev.xkey.y = 10;
        ev.xkey.keycode = data[at + 1];
        ev.xkey.state = unsigned(data[at + 2]) | unsigned(data[at + 3]) << 8;
        ev.xkey.same_screen = True;
        XSendEvent(world.peer, ev.xkey.window, False, 0, &ev);
        if (!(kind & 4)) {
            ++(kind & 1 ? releases : presses);
            pressed[ev.xkey.keycode] = !(kind & 1);
        }
    }
    const std::size_t downs = world.downs, ups = world.ups;
    world.Settle();
    if (world.downs > downs || world.ups > ups)
        FuzzReached(); // keys reached the program
    // Repeats travel together and the input method may hold a press of a
    // sequence, but no key is told twice and none is made up.
    if (world.downs - downs > presses || world.ups - ups > releases || world.badCharacter)
        __builtin_trap();
    // The next input starts with no key down.
    for (unsigned code = 0; code < 256; ++code) {
        if (!pressed[code])
            continue;
        XEvent up{};
        up.xkey.type = KeyRelease;
        up.xkey.display = world.peer;
        up.xkey.window = world.target;
        up.xkey.root = DefaultRootWindow(world.peer);
        up.xkey.time = ++stamp;
        up.xkey.keycode = code;
        up.xkey.same_screen = True;
        XSendEvent(world.peer, world.target, False, 0, &up);
    }
    world.Settle();
    return 0;
}
