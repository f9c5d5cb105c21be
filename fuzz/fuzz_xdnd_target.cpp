// Sequences of XDND messages from another program into the drop targets of
// the off-screen display, through the window layer to a window that reads
// every flavour at the drop. Byte 0 picks the offered types (one bit each),
// byte 1 the length of the uri-list data that follows, then that data, then
// the text data up to the first 0xFF byte; the rest is messages of 22 bytes:
// the type, the window (bit 0: the document, else the popup; bit 1: the
// source's own window in word 0), and five 32-bit words.
#include "framework/base/SFileRef.h"
#include "framework/base/UApplication.h"
#include "framework/base/UFileSys.h"
#include "framework/ui/UDragAndDrop.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "fuzz/FuzzReached.h"
#include "platform/clock.h"
#include "platform/display_offscreen.h"
#include "platform/event_loop.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

using namespace platform::display;

namespace {

void DropProc(void*, void*, Uint32 id, const void* data, Uint32)
{
    if (id < kMsgDragEnter || id > kMsgDrop)
        return;
    FuzzReached();
    SDragRecord* r = GetDragRecord(*static_cast<const SDragEvent*>(data));
    UDragAndDrop::SetDragAction(r, kDragActionCopy);
    if (id != kMsgDrop)
        return;
    char buffer[64];
    UDragAndDrop::GetFlavorData(r, 1, kFlavorText, buffer, sizeof buffer, 0);
    for (Uint32 i = 1; i <= UDragAndDrop::CountItems(r) && i <= 16; ++i)
        if (SFileRef* f = UDragAndDrop::GetFileRef(r, i))
            UFileSys::Dispose(f);
    UDragAndDrop::SetAccepted(r);
}

struct World {
    platform::clock::ManualClock clock{5000};
    std::unique_ptr<platform::EventLoop> loop = platform::CreatePollEventLoop(&clock);
    OffscreenDisplay display;
    SWindowRecord* document = nullptr;
    SWindowRecord* popup = nullptr;
    World()
    {
        platform::SetMainLoop(loop.get());
        UApplication::Init();
        UApplication::SetMessageHandler(nullptr, nullptr);
        UGraphics::Init();
        UWindow::SetDisplay(&display);
        UWindow::InitFrame();
        document = UWindow::New({100, 100, 300, 250}, kLayerDocument, 0, 0, nullptr);
        popup = UWindow::New({120, 120, 200, 140}, kLayerPopup, 0, 0, nullptr);
        UWindow::SetAllWindowsProc([this] { return std::vector<SWindowRecord*>{document, popup}; });
        for (SWindowRecord* w : {document, popup}) {
            UWindow::SetMessageProc(w, &DropProc, nullptr);
            UWindow::SetVisible(w, 2);
        }
        UApplication::ProcessMessages();
    }
};

Uint32 Word(const std::uint8_t* p)
{
    return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 | Uint32(p[3]) << 24;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    if (size < 2)
        return 0;
    static const char* const kTypes[] = {"text/uri-list", "UTF8_STRING", "text/plain", "text/plain;charset=utf-8",
                                         "application/x-other", "STRING"};
    std::vector<std::string> types;
    for (int i = 0; i < 6; ++i)
        if (data[0] & (1 << i))
            types.push_back(kTypes[i]);
    std::size_t at = 2;
    const std::size_t listSize = std::min<std::size_t>(data[1], size - at);
    std::map<std::string, std::string> offered;
    offered["text/uri-list"].assign(reinterpret_cast<const char*>(data + at), listSize);
    at += listSize;
    std::size_t textEnd = at;
    while (textEnd < size && data[textEnd] != 0xFF)
        ++textEnd;
    const std::string text(reinterpret_cast<const char*>(data + at), textEnd - at);
    for (const char* t : {"UTF8_STRING", "text/plain", "text/plain;charset=utf-8"})
        offered[t] = text;
    at = textEnd < size ? textEnd + 1 : size;
    world.display.OtherProgramOffers(types, offered);

    for (; at + 22 <= size; at += 22) {
        xdnd::Message m;
        m.type = xdnd::Message::Type(data[at] % 4);
        const std::uint8_t how = data[at + 1];
        for (int i = 0; i < 5; ++i)
            m.data[i] = long(Word(data + at + 2 + 4 * i));
        if (how & 2)
            m.data[0] = long(OffscreenDisplay::kOtherSource);
        // Type atoms of the simulated display are small numbers.
        if (m.type == xdnd::Message::Type::Enter)
            for (int i = 2; i < 5; ++i)
                m.data[i] &= 15;
        world.display.OtherProgramSends((how & 1 ? world.document : world.popup)->window, m);
        UApplication::ProcessMessages();
    }
    // No drag outlives its input.
    world.display.OtherProgramQuits();
    UApplication::ProcessMessages();
    return 0;
}
