/*
 * Runs the window of online users: buttons that act on the selected user, and a search by typing.
 * Typed characters gather in the mSearch label, and a pause of one second or Return passes them to
 * Search, which selects the match in mList. The constructor leaves the buttons disabled until
 * UpdateButtons sets them by the user's rights, and DisableButtons brings that first state back.
 */
#include "client/windows/chat/CMyUserListWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/MyAppFonts.h"
#include "client/app/MyClientIDs.h"
#include "client/views/CMyUserListView.h"
#include "client/windows/chat/MyUserAccess.h"
#include "client/windows/chat/MyUserDrag.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/base/UTimer.h"
#include "framework/ui/UKeyboard.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CBoxView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"

#include <algorithm>

namespace {

constexpr Int32 kWidth = 200, kHeight = 220;
constexpr Uint32 kSearchDelayMs = 1000;

struct SButtonRow {
    SRect bounds;
    Int32 icon;
    Uint32 id;
    CPstr tip;
    CPstr key;
    Uint8 sizing;
};

} // namespace

CMyUserListWin::CMyUserListWin(CWindow* parent)
    : CWindow({0, 0, kWidth, kHeight}, kWindowLayerDocument, 0x07, 0, parent)
{
    SetIcon(237);
    SetTitle("Online Users"_pstr);
    UWindow::SetSizeLimits(GetRecord(), 160, 150, 32767, 32767);
    SRect content;
    GetBounds(content);
    const Int32 r = content.right - content.left;
    auto* root = new CContainerView(this, {0, 0, kWidth, kHeight});
    root->SetVisible(true);
    mBar = new CBoxView(root, {0, 0, kWidth, 30});
    mBar->SetStyle(2);
    mBar->SetSizing(kSizeRightFollowsRight);
    mBar->SetVisible(true);
    // UpdateButtons finds the buttons by index, so the order of these rows must agree with
    // kPrivateChat, kPrivateMessage, kGetInfo and kDisconnect.
    const SButtonRow rows[4] = {
        {{3, 3, 27, 27}, 415, kCmdPrivateChat, "Private Chat"_pstr, "Ctrl-F4"_pstr, 0},
        {{30, 3, 54, 27}, 206, kCmdPrivateMessage, "Private Message"_pstr, "Ctrl-F9"_pstr, 0},
        {{57, 3, 81, 27}, 215, kCmdGetInfo, "Get Client Info"_pstr, "Ctrl-I"_pstr, 0},
        {{r - 27, 3, r - 3, 27}, 412, kCmdDelete, "Disconnect"_pstr, "Ctrl-Del"_pstr,
         kSizeLeftFollowsRight | kSizeRightFollowsRight},
    };
    for (Uint32 i = 0; i < 4; i++) {
        auto* b = new CIconButtonView(root, rows[i].bounds);
        b->SetIconID(rows[i].icon);
        b->SetID(rows[i].id);
        b->SetTooltipText(rows[i].tip, rows[i].key);
        b->SetSizing(rows[i].sizing);
        b->SetVisible(true);
        mButtons[i] = b;
    }
    // The label takes the space left between the buttons: it starts five pixels after the third
    // one, which ends at 81, and stops five before Disconnect, which starts at r - 27.
    mSearch = new CLabelView(root, {86, 10, r - 32, 24});
    mSearch->SetFont(gAppFont3);
    mSearch->SetSizing(kSizeRightFollowsRight);
    mSearch->SetVisible(true);

    mScroller = new CScrollerView(root, {-1, 30, kWidth + 1, kHeight + 1},
                                  kScrollerVerticalBar | 0x04 | kScrollerPlainFrame | kScrollerNoFocusRing, 0);
    mScroller->SetSizing(kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    mScroller->SetCanFocus(true);
    mScroller->SetVisible(true);
    root->SetFocusView(mScroller);
    mList = new CMyUserListView(mScroller, {0, 0, 10, 10});
    mList->SetBounds({0, 0, mScroller->GetVisibleWidth(), mScroller->GetVisibleHeight()});
    mList->SetID(kCmdUserListOpen);
    mList->SetItemBehaviour(0x161);
    mList->SetCanFocus(true);
    mList->SetSizing(kSizeRightFollowsRight | kSizeHeightFollowsContent);
    mList->SetDragHandler(this);
    mList->SetVisible(true);
    DisableButtons();
}

CMyUserListWin::~CMyUserListWin()
{
    // The timer calls back into this window, so it goes before anything that Search uses.
    UTimer::Dispose(mSearchTimer);
    if (mList)
        mList->SetDragHandler(nullptr);
}

void CMyUserListWin::UpdateButtons()
{
    if (!gApp)
        return;
    mButtons[kPrivateChat]->SetEnabled(MyUserAccess::CanStartPrivateChat(*gApp));
    mButtons[kPrivateMessage]->SetEnabled(MyUserAccess::CanSendPrivateMessage(*gApp));
    mButtons[kGetInfo]->SetEnabled(MyUserAccess::CanGetClientInfo(*gApp));
    if (MyUserAccess::CanDisconnectUsers(*gApp)) {
        // Both calls are needed: DisableButtons may have left the button visible but disabled, and
        // an earlier call here may have hidden it.
        mButtons[kDisconnect]->SetEnabled(true);
        mButtons[kDisconnect]->SetVisible(true);
    } else {
        mButtons[kDisconnect]->SetVisible(false);
    }
}

void CMyUserListWin::DisableButtons()
{
    for (CIconButtonView* b : mButtons)
        b->SetEnabled(false);
    // UpdateButtons may have hidden Disconnect for want of the right; here it comes back, disabled
    // like the others.
    mButtons[kDisconnect]->SetVisible(true);
}

void CMyUserListWin::StartPrivateChat()
{
    // An id of 0 means that no user is selected, and then no invitation goes out.
    if (Uint16 id = mList->GetSelectedUser(nullptr); id && gApp)
        gApp->InviteToNewChat(id);
}

void CMyUserListWin::SendPrivateMessage()
{
    Uint8 name[256] = {};
    if (Uint16 id = mList->GetSelectedUser(name); id && gApp)
        gApp->DoSendPrivateMessage(id, name);
}

void CMyUserListWin::GetClientInfo()
{
    Uint8 name[256] = {};
    if (Uint16 id = mList->GetSelectedUser(name); id && gApp)
        gApp->DoGetClientInfo(id, name);
}

void CMyUserListWin::DragStart(CDragAndDroppable*, const SMouseEvent& event)
{
    // No record of the drag is kept here, since this window has no need to recognise its own drag
    // later.
    MyUserDrag::Start(mList, event, nullptr);
}

bool CMyUserListWin::HandleKeyDown(const SKeyEvent& event)
{
    // Control+I presses Get Client Info, as its tooltip says.
    if ((event.modifiers & kModifierControl) && (event.character | 0x20) == 'i') {
        if (mButtons[kGetInfo]->IsEnabled())
            mButtons[kGetInfo]->Hit(kHitAction, 1, 0);
        return true;
    }
    const Uint8 c = Uint8(event.character & 0xFF);
    if (event.character >= 0x20 && event.character <= 0x7E) {
        mSearch->AppendText(&c, 1);
        // Made at the first typed character, so a window in which nobody searches has no timer.
        if (!mSearchTimer)
            mSearchTimer = UTimer::New(&CWindow::TimerProc, this);
        // Started anew with each character, so the second is counted from the last one typed.
        UTimer::Start(mSearchTimer, kSearchDelayMs, false);
        return true;
    }
    if (event.character == 13 || event.keyCode == kKeyCodeReturn || event.keyCode == kKeyCodeKeypadEnter) {
        SHandle text = mSearch->GetText();
        // Return ends the search early when something has been typed; with an empty label it goes
        // on to the base class.
        if (text && UMemory::GetHandleSize(text) > 0) {
            // Stopped so that the pending timeout does not follow the search made here.
            UTimer::Stop(mSearchTimer);
            Search();
            return true;
        }
    }
    return CWindow::HandleKeyDown(event);
}

void CMyUserListWin::Timer(STimer* timer)
{
    // The null test matters while mSearchTimer is still unset, because two null pointers would
    // compare equal.
    if (timer && timer == mSearchTimer)
        Search();
}

void CMyUserListWin::Search()
{
    SHandle text = mSearch->GetText();
    Uint8 typed[256] = {};
    const Uint32 size = text ? UMemory::GetHandleSize(text) : 0;
    // Cut to what a Pascal string can hold; a text of 300 characters is searched by its first 255.
    typed[0] = Uint8(std::min<Uint32>(size, 255));
    if (typed[0] == 0)
        return;
    UMemory::ReadFromHandle(text, 0, typed + 1, typed[0]);
    // Emptied only after the copy, because text is the label's own handle. The next character
    // typed then starts a new search.
    mSearch->SetText(nullptr, 0);
    const Uint32 found = mList->SearchByText(typed);
    // The old selection goes even when nothing was found (0), so a failed search leaves no user
    // selected for the buttons to act on.
    mList->DeselectAll();
    if (found) {
        mList->SetItemSelected(found, true);
        mList->RevealItem(found, 0x180);
    }
}

void CMyUserListWin::HandleZoom()
{
    SRect r;
    GetBounds(r);
    // Keeps the present width and asks for the height of the whole list plus 31 for the strip and
    // edge above it: a list of 400 pixels asks for 431.
    const SPoint ideal = {r.right - r.left, mList->GetFullHeight() + 31};
    SRect zoomed;
    if (UWindow::GetZoomBounds(GetRecord(), ideal, zoomed))
        SetWindowBounds(zoomed);
}

Uint16 CMyUserListWin::GetServerVersion() const
{
    // The version is 0 while there is no application object.
    return gApp ? gApp->GetServerVersion() : 0;
}
