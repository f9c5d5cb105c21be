// The user information window filled from a reply of any bytes, and a
// private chat's subject of any length: the first byte picks which. The
// information window's title stays within 63 characters and its first fill
// within 260 x 320; the chat's title within 67 characters.
#include "client/app/CMyApplication.h"
#include "client/windows/chat/CMyPrivateChatWin.h"
#include "client/windows/chat/CMyUserInfoWin.h"
#include "framework/base/UPString.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransport.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "fuzz/FuzzReached.h"
#include "platform/display_offscreen.h"
#include "platform/graphics/font.h"

#include <cstdlib>
#include <memory>

namespace {

struct World {
    platform::display::OffscreenDisplay display; // before every window
    World()
    {
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(platform::graphics::FixedFont::Metrics{}));
        UGraphics::Init();
        UWindow::SetDisplay(&display);
        UTransport::Init();
        gApp = new CMyApplication();
    }
};

Uint32 TitleLength(CWindow& w)
{
    char title[512];
    return UWindow::GetTitle(w.GetRecord(), title, sizeof title);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    static World world;
    if (size < 1 || size > 1 << 16)
        return 0;
    if (data[0] & 1) {
        // A subject as the server may send it, cut to what a string holds.
        Uint8 subject[256];
        subject[0] = Uint8(size - 1 > 255 ? 255 : size - 1);
        UMemory::Copy(subject + 1, data + 1, subject[0]);
        CMyPrivateChatWin chat(nullptr);
        chat.SetSubject(subject);
        FuzzReached();
        if (TitleLength(chat) > 67)
            std::abort();
        Uint8 back[256];
        chat.GetSubject(back);
        if (back[0] != subject[0])
            std::abort();
        return 0;
    }
    UFieldData* reply = UFieldData::New();
    UFieldData::SetHandle(reply, UMemory::NewHandleCopy(data + 1, Int32(size - 1)), 0);
    if (UFieldData::GetFieldCount(reply) > 0)
        FuzzReached();
    {
        CMyUserInfoWin info(nullptr);
        info.SetInfo(7, "Ann"_pstr, nullptr);
        info.SetInfo(7, "Ann"_pstr, reply);
        SRect r;
        info.GetBounds(r);
        if (TitleLength(info) > 63 || r.right - r.left != 260 || r.bottom - r.top > 320)
            std::abort();
        Uint8 account[64];
        if (info.GetAccountName(account, 63) > 63)
            std::abort();
    }
    UFieldData::Dispose(reply);
    return 0;
}
