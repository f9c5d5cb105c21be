// A private message (104) into a real received-message window, or a board
// post (102) into a real message board: the first byte picks which and the
// server's version, the rest is the field list of any bytes. The window's
// sender name and reply label stay within 63 characters and its height
// within what a text, a quotation and the window's own parts can take.
#include "client/app/CMyApplication.h"
#include "client/windows/chat/CMyOldNewsWin.h"
#include "client/windows/chat/CMyPrivMsgWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UMessageQueue.h"
#include "framework/net/UFieldData.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CTextView.h"
#include "fuzz/FuzzReached.h"
#include "platform/graphics/font.h"
#include "tests/support/ClientFakes.h"
#include "tests/support/OffscreenScreen.h"

#include <cstdlib>

namespace {

struct FixedFonts {
    FixedFonts()
    {
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(platform::graphics::FixedFont::Metrics{}));
    }
};

struct World : FixedFonts {
    OffscreenScreen screen;
    CMyApplication* app;
    FakeAlerts alerts;
    CMyOldNewsWin* board = nullptr;
    World()
    {
        app = new CMyApplication();
        gApp = app;
        CAlertServices::Install(&alerts);
        board = new CMyOldNewsWin(nullptr);
        app->msgBoardWindow = board;
    }
    void Reset()
    {
        for (CWindow* w = CWindow::GetFirstWindow(); w;) {
            CWindow* next = w->GetNextWindow();
            if (dynamic_cast<CMyPrivMsgWin*>(w))
                delete w;
            w = next;
        }
        board->GetBoardText()->SetText("", 0);
        UApplication::SetMessageHandler(nullptr, nullptr);
        while (UMessageQueue::DispatchNext(UApplication::GetQueue(), nullptr)) {
        }
        UApplication::SetMessageHandler(&CApplication::AppMessageProc, app);
        alerts.shown.clear();
    }
};

Uint32 HandleSize(SHandle h)
{
    return h ? UMemory::GetHandleSize(h) : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    static World world;
    if (size < 1 || size > 1 << 17)
        return 0;
    const bool post = data[0] & 1;
    world.app->serverVersion = (data[0] & 2) ? 151 : 150;
    world.app->options.opt = Uint8(data[0] & 0xE0);
    UFieldData* fields = UFieldData::New();
    UFieldData::SetHandle(fields, UMemory::NewHandleCopy(data + 1, Int32(size - 1)), 0);
    try {
        if (UFieldData::GetFieldCount(fields) > 0)
            FuzzReached();
        if (post) {
            world.app->HandleOldNewsText(fields);
            CTextView* text = world.board->GetBoardText();
            if (text->GetTextLength() != UFieldData::GetFieldSize(fields, 101))
                std::abort(); // the post is the board's whole text
        } else if (UFieldData::GetInteger(fields, 103) & 0xFFFF) {
            world.app->ReceivePrivateMessage(fields);
        }
    } catch (const SError&) {
    }
    for (CWindow* w = CWindow::GetFirstWindow(); w; w = w->GetNextWindow()) {
        auto* r = dynamic_cast<CMyPrivMsgWin*>(w);
        if (!r)
            continue;
        Uint8 name[64];
        r->GetUserName(name);
        SRect bounds;
        r->GetBounds(bounds);
        if (name[0] > 63 || HandleSize(r->GetReplyLabel()->GetText()) > 63 ||
            bounds.bottom - bounds.top > 250 + 74 + 100 || bounds.bottom - bounds.top < 160)
            std::abort();
    }
    UFieldData::Dispose(fields);
    world.Reset();
    return 0;
}
