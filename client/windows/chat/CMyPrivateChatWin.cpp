/*
 * Builds a private chat window and turns what the user does in it into calls on gApp or hits sent
 * through its views. The constructor lays out the panes and then links the window into
 * gPrivateChatList; the destructor takes it out again, and GetFirst and GetNextChat walk that
 * list. The three user actions take their target from the selection in mList. Drags arrive through
 * the handler methods, where mOwnDrag tells a user dragged out of this window from one brought in
 * from elsewhere.
 */
#include "client/windows/chat/CMyPrivateChatWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/MyClientIDs.h"
#include "client/views/CMySubjectView.h"
#include "client/views/CMyUserListView.h"
#include "client/windows/chat/MyChatParts.h"
#include "client/windows/chat/MyUserAccess.h"
#include "client/windows/chat/MyUserDrag.h"
#include "framework/base/UPString.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CPaneView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"

#include <algorithm>
#include <cstring>

SListHead gPrivateChatList;

namespace {

constexpr Int32 kWidth = 565, kHeight = 208;
constexpr Uint32 kTitleMax = 64;

} // namespace

CMyPrivateChatWin::CMyPrivateChatWin(CWindow* parent)
    : CWindow({0, 0, kWidth, kHeight}, kWindowLayerDocument, 0x04, 0, parent)
{
    // GetFirst and GetNextChat get from a node to its window through this pointer, so it is set
    // before the node enters the list.
    mLink.window = this;
    mLink.next = nullptr;
    SetIcon(415);
    SetTitle("Private Chat"_pstr);
    UWindow::SetSizeLimits(GetRecord(), 300, 150, 32767, 32767);
    auto* root = new CContainerView(this, {0, 0, kWidth, kHeight});
    root->SetVisible(true);
    auto* mainSplit = new CPaneView(root, {0, 0, 565, 188});
    mainSplit->SetSizing(kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    mainSplit->SetVisible(true);
    root->SetFocusView(mainSplit);

    // The left pane ends at 355 and the right column starts at 360, which leaves five pixels
    // between them; the chat text (to 140) and the entry field (from 145) are spaced the same way.
    auto* chatSplit = new CPaneView(mainSplit, {0, 0, 355, 188});
    chatSplit->SetSizing(kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    chatSplit->SetVisible(true);
    mainSplit->SetPaneLimits(chatSplit, 100, 0);
    mChatScroller = MyChatParts::NewChatText(chatSplit, {5, 5, 355, 140}, &mChat);
    mChatScroller->SetSizing(kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    chatSplit->SetPaneLimits(mChatScroller, 0, 70);
    mEntryScroller = MyChatParts::NewEntry(chatSplit, {5, 145, 355, 188}, kCmdSendPrivateChat, &mEntry);
    mEntryScroller->SetSizing(kSizeTopFollowsBottom | kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    chatSplit->SetPaneLimits(mEntryScroller, 0, 30);
    chatSplit->SetFocusView(mEntryScroller);
    mainSplit->SetFocusView(chatSplit);

    auto* column = new CContainerView(mainSplit, {360, 0, 560, 188});
    column->SetSizing(kSizeLeftFollowsRight | kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    column->SetVisible(true);
    mainSplit->SetPaneLimits(column, 80, 0);
    // The order must match kPrivateChat, kPrivateMessage and kGetInfo, because UpdateButtons picks
    // the buttons out of mButtons by those indices.
    const struct {
        SRect bounds;
        Int32 icon;
        Uint32 id;
        CPstr tip;
    } buttons[3] = {
        {{0, 3, 24, 27}, 415, kCmdPrivateChat, "Private Chat"_pstr},
        {{27, 3, 51, 27}, 206, kCmdPrivateMessage, "Private Message"_pstr},
        {{54, 3, 78, 27}, 215, kCmdGetInfo, "Get Client Info"_pstr},
    };
    for (Uint32 i = 0; i < 3; i++) {
        auto* b = new CIconButtonView(column, buttons[i].bounds);
        b->SetIconID(buttons[i].icon);
        b->SetID(buttons[i].id);
        b->SetTooltipText(buttons[i].tip, nullptr);
        b->SetVisible(true);
        mButtons[i] = b;
    }
    mListScroller = new CScrollerView(column, {0, 28, 200, 188}, kScrollerVerticalBar | kScrollerBevelFrame, 0);
    mListScroller->SetSizing(kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    mListScroller->SetCanFocus(true);
    mListScroller->SetVisible(true);
    mList = new CMyUserListView(mListScroller, {0, 0, 10, 10});
    // The visible area is known once the scroller exists, so the list starts at a token size and
    // is fitted to it here.
    mList->SetBounds({0, 0, mListScroller->GetVisibleWidth(), mListScroller->GetVisibleHeight()});
    mList->SetID(kCmdChatUserList);
    mList->SetItemBehaviour(0x161);
    mList->SetCanFocus(true);
    mList->SetSizing(kSizeRightFollowsRight | kSizeHeightFollowsContent);
    mList->SetDragHandler(this);
    mList->SetVisible(true);

    // In a window of 565 by 208 these bounds reach one pixel past the left, right and bottom
    // edges.
    mSubject = new CMySubjectView(root, {-1, 193, 566, 209});
    mSubject->SetID(kCmdSetChatSubject);
    mSubject->SetSizing(kSizeTopFollowsBottom | kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    mSubject->SetTooltipText("Set Subject"_pstr, nullptr);
    mSubject->SetVisible(true);

    // Linked last, so that a walk of the list meets a finished window. If something above throws,
    // the destructor does not run, and no dead node is left behind.
    gPrivateChatList.PushFront(&mLink);
}

CMyPrivateChatWin::~CMyPrivateChatWin()
{
    gPrivateChatList.Remove(&mLink);
    // The list calls back into this object, so the tie is cut before the rest of the window is
    // torn down.
    if (mList)
        mList->SetDragHandler(nullptr);
}

CMyPrivateChatWin* CMyPrivateChatWin::GetFirst()
{
    // The downcast holds only while the nodes put into gPrivateChatList are SMyChatLink objects.
    return gPrivateChatList.first ? static_cast<SMyChatLink*>(gPrivateChatList.first)->window : nullptr;
}

CMyPrivateChatWin* CMyPrivateChatWin::GetNextChat() const
{
    // The link lives inside the window, so a loop that destroys windows must fetch the next one
    // before it destroys the current one.
    return mLink.next ? static_cast<SMyChatLink*>(mLink.next)->window : nullptr;
}

void CMyPrivateChatWin::SetSubject(CPstr subject)
{
    // A null subject counts as an empty one: the title is then the bare "Private Chat" and the
    // subject bar is emptied.
    const Uint8 length = subject ? subject[0] : 0;
    Uint8 title[256];
    if (length == 0) {
        UPString::Copy(title, "Private Chat"_pstr);
    } else {
        UPString::Copy(title, "Private Chat:  "_pstr);
        // The prefix is 15 characters long, so at most 240 of the subject fit behind it; this
        // keeps the copy inside the 256 bytes of title.
        const Uint32 room = 255 - title[0];
        const Uint32 n = std::min<Uint32>(length, room);
        UMemory::Copy(title + 1 + title[0], subject + 1, n);
        title[0] = Uint8(title[0] + n);
        // With the 15-character prefix, 49 characters of subject still fit whole. A subject of 60
        // makes 75, which is cut to 64 and gets the three dots, 67 in total.
        if (title[0] > kTitleMax) {
            UMemory::Copy(title + 1 + kTitleMax, "...", 3);
            title[0] = kTitleMax + 3;
        }
    }
    SetTitle(title);
    mSubject->SetText(subject ? subject + 1 : nullptr, length);
}

void CMyPrivateChatWin::GetSubject(Pstr outSubject)
{
    // The length byte is cleared first and then set from the capped size, so a bar without text
    // gives a valid empty string.
    outSubject[0] = 0;
    SHandle text = mSubject->GetText();
    const Uint32 size = text ? UMemory::GetHandleSize(text) : 0;
    outSubject[0] = Uint8(std::min<Uint32>(size, 255));
    if (outSubject[0])
        UMemory::ReadFromHandle(text, 0, outSubject + 1, outSubject[0]);
}

void CMyPrivateChatWin::SetTextFont(const SMyFontInfo& font)
{
    MyChatParts::ApplyFont(font, mChatScroller, mChat, mEntryScroller, mEntry);
}

void CMyPrivateChatWin::UpdateButtons()
{
    // Without the application there are no rights to ask about, and the buttons stay as they are.
    if (!gApp)
        return;
    mButtons[kPrivateChat]->SetEnabled(MyUserAccess::CanStartPrivateChat(*gApp));
    mButtons[kPrivateMessage]->SetEnabled(MyUserAccess::CanSendPrivateMessage(*gApp));
    mButtons[kGetInfo]->SetEnabled(MyUserAccess::CanGetClientInfo(*gApp));
}

void CMyPrivateChatWin::StartPrivateChat()
{
    // An id of 0 means that no user is selected, and nothing happens; the name is not needed for
    // an invitation.
    if (Uint16 id = mList->GetSelectedUser(nullptr); id && gApp)
        gApp->InviteToNewChat(id);
}

void CMyPrivateChatWin::SendPrivateMessage()
{
    // Room for the longest Pascal string, a length byte and 255 characters.
    Uint8 name[256] = {};
    if (Uint16 id = mList->GetSelectedUser(name); id && gApp)
        gApp->DoSendPrivateMessage(id, name);
}

void CMyPrivateChatWin::GetClientInfo()
{
    Uint8 name[256] = {};
    if (Uint16 id = mList->GetSelectedUser(name); id && gApp)
        gApp->DoGetClientInfo(id, name);
}

void CMyPrivateChatWin::DragStart(CDragAndDroppable*, const SMouseEvent& event)
{
    // Handing over mOwnDrag lets IsOwnDrag recognise this drag when it comes back over the window.
    MyUserDrag::Start(mList, event, &mOwnDrag);
}

bool CMyPrivateChatWin::IsOwnDrag(SDragRecord* drag) const
{
    // False when either side is null, so with no drag of its own on record the window treats a
    // drag as foreign.
    return mOwnDrag && drag && UDragAndDrop::IsSameDrag(mOwnDrag, drag);
}

void CMyPrivateChatWin::DragWithin(CDragAndDroppable*, const SDragEvent& event)
{
    SDragRecord* drag = GetDragRecord(event);
    if (!drag)
        return;
    // A copy is offered just for a user from elsewhere; another kind of data, or the window's own
    // user, gets no action, in line with what Drop refuses.
    const bool user = !IsOwnDrag(drag) && UDragAndDrop::HasFlavor(drag, MyUserDrag::kFlavorUser);
    UDragAndDrop::SetDragAction(drag, user ? kDragActionCopy : kDragActionNone);
}

bool CMyPrivateChatWin::Drop(CDragAndDroppable*, const SDragEvent& event)
{
    SDragRecord* drag = GetDragRecord(event);
    Uint32 userID = 0;
    // The window's own user goes back where it came from: no invitation.
    if (IsOwnDrag(drag) || !MyUserDrag::ReadUser(drag, userID))
        return false;
    Uint8 data[8];
    const Uint32 chatID = mChatID;
    // The receiver of the hit gets eight bytes in the machine's own byte order: the user id in
    // bytes 0 to 3, the chat id in bytes 4 to 7.
    std::memcpy(data, &userID, 4);
    std::memcpy(data + 4, &chatID, 4);
    mList->Hit(kHitDrop, 1, 0, data, 8);
    UDragAndDrop::SetAccepted(drag);
    return true;
}

void CMyPrivateChatWin::MarkUserDrag(const SMouseEvent& event)
{
    SDragRecord* drag = GetDragRecord(event);
    // Changes the action only where it is still none, so a choice made by a view under the pointer
    // stands. The window's own drag is left out here too, or it would look droppable.
    if (drag && !IsOwnDrag(drag) && UDragAndDrop::GetDragAction(drag) == kDragActionNone &&
        UDragAndDrop::HasFlavor(drag, MyUserDrag::kFlavorUser))
        UDragAndDrop::SetDragAction(drag, kDragActionCopy);
}

void CMyPrivateChatWin::HandleDragEnter(const SMouseEvent& event)
{
    // The base class goes first: its views may set the action, and MarkUserDrag then looks at the
    // result.
    CWindow::HandleDragEnter(event);
    MarkUserDrag(event);
}

void CMyPrivateChatWin::HandleDragMove(const SMouseEvent& event)
{
    CWindow::HandleDragMove(event);
    MarkUserDrag(event);
}

bool CMyPrivateChatWin::HandleKeyDown(const SKeyEvent& event)
{
    // Tested before the base class sees the key, so the entry field is emptied whichever view has
    // the focus.
    if (MyChatParts::IsEscape(event)) {
        MyChatParts::EmptyEntry(mEntry);
        return true;
    }
    // Control with the slash zooms the window and is not passed on as typing.
    if (event.character == '/' && (event.modifiers & kModifierControl)) {
        HandleZoom();
        return true;
    }
    return CWindow::HandleKeyDown(event);
}

Uint16 CMyPrivateChatWin::GetServerVersion() const
{
    return gApp ? gApp->GetServerVersion() : 0;
}
