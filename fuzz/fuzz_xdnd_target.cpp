// Another program's client messages and XdndTypeList, as the server hands
// them, into the drop targets of the off-screen display: through the readers
// the X11 backend uses and the window layer to a window that reads every
// flavour at the drop. Byte 0 picks the offered types (one bit each), byte 1
// the length of the uri-list data that follows, then that data, then the
// text data up to the first 0xFF byte. Then the type list: its type atom,
// format and claimed item count (a byte each) and a count of 32-bit items
// that follow. The rest is messages of 26 bytes: the message type (32-bit
// atom), the format, the window (bit 0: the document, else the popup; bit 1:
// the source's own window in word 0), and five 32-bit words. Atoms are
// small numbers: 1 to 4 XdndEnter, XdndPosition, XdndLeave, XdndDrop, 5
// ATOM, then the types.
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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

const char* const kTypes[] = {"text/uri-list", "UTF8_STRING", "text/plain", "text/plain;charset=utf-8",
                              "application/x-other", "STRING"};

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
        // Fixed numbers, whatever an input offers.
        for (const char* name : {"XdndEnter", "XdndPosition", "XdndLeave", "XdndDrop", "ATOM"})
            display.Atom(name);
        for (const char* t : kTypes)
            display.Atom(t);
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

    if (at + 4 <= size) {
        const unsigned long type = data[at];
        const int format = data[at + 1];
        const std::size_t items = data[at + 2];
        const std::size_t words = std::min<std::size_t>(data[at + 3], (size - at - 4) / 4);
        at += 4;
        // 32-bit items arrive in longs.
        std::vector<std::uint8_t> list(words * sizeof(long));
        for (std::size_t i = 0; i < words; ++i) {
            const long v = long(Word(data + at + 4 * i));
            std::memcpy(list.data() + i * sizeof(long), &v, sizeof v);
        }
        at += words * 4;
        world.display.OtherProgramSetsTypeList(type, format, items, std::move(list));
    }

    for (; at + 26 <= size; at += 26) {
        const unsigned long type = Word(data + at);
        const int format = data[at + 4];
        const std::uint8_t how = data[at + 5];
        long words[5];
        for (int i = 0; i < 5; ++i)
            words[i] = long(Word(data + at + 6 + 4 * i));
        if (how & 2)
            words[0] = long(OffscreenDisplay::kOtherSource);
        world.display.OtherProgramSendsMessage((how & 1 ? world.document : world.popup)->window, type, format, words);
        UApplication::ProcessMessages();
    }
    // No drag outlives its input.
    world.display.OtherProgramQuits();
    UApplication::ProcessMessages();
    return 0;
}
