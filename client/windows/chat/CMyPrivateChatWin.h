// A private chat window: the chat text and a one-line entry field (hit 1035
// on Return) on the left, the chat's users with Private Chat, Private
// Message and Get Client Info on the right, the subject bar below (hit
// 1039). A user dropped on the list is invited (hit 1038, kind 4, with the
// user id and the chat id). The open windows are in gPrivateChatList,
// newest first.
#pragma once

#include "client/views/CMyUserListHost.h"
#include "client/windows/chat/CMyUserWin.h"
#include "framework/base/UMemory.h"
#include "framework/ui/CDragAndDropHandler.h"
#include "framework/ui/CWindow.h"

class CIconButtonView;
class CMyPrivateChatWin;
class CMySubjectView;
class CMyUserListView;
class CScrollerView;
class CTextView;
struct SMyFontInfo;

// A node of gPrivateChatList.
struct SMyChatLink : SListNode {
    CMyPrivateChatWin* window = nullptr;
};
extern SListHead gPrivateChatList;

class CMyPrivateChatWin : public CWindow, public CDragAndDropHandler, public CMyUserWin, public CMyUserListHost {
public:
    explicit CMyPrivateChatWin(CWindow* parent);
    ~CMyPrivateChatWin() override;

    // The application's, for the list's status icons.
    Uint16 GetServerVersion() const override;

    Uint32 GetChatID() const { return mChatID; }
    void SetChatID(Uint32 id) { mChatID = id; }

    virtual CTextView* GetChatText() { return mChat; }
    virtual CScrollerView* GetChatScroller() { return mChatScroller; }
    // The field where the user types the next line.
    virtual CTextView* GetEntryText() { return mEntry; }
    virtual CMyUserListView* GetUserList() { return mList; }
    virtual CScrollerView* GetUserScroller() { return mListScroller; }
    CMySubjectView* GetSubjectView() const { return mSubject; }
    CIconButtonView* GetButton(Uint32 index) const { return mButtons[index]; }
    enum { kPrivateChat = 0, kPrivateMessage = 1, kGetInfo = 2 };

    // The title ("Private Chat:  " and the subject, cut at 64 characters
    // with "...") and the subject bar (the whole subject).
    virtual void SetSubject(CPstr subject);
    // The subject bar's text into a 256-byte buffer (at most 255 characters).
    virtual void GetSubject(Pstr outSubject);
    // Colours and size to both texts; the user list keeps its own.
    virtual void SetTextFont(const SMyFontInfo& font);
    // Enables the buttons by the server version and the access rights.
    virtual void UpdateButtons();

    void StartPrivateChat() override;
    void SendPrivateMessage() override;
    void GetClientInfo() override;
    void DragStart(CDragAndDroppable* droppable, const SMouseEvent& event) override;
    void DragWithin(CDragAndDroppable* droppable, const SDragEvent& event) override;
    bool Drop(CDragAndDroppable* droppable, const SDragEvent& event) override;

    bool HandleKeyDown(const SKeyEvent& event) override;
    void HandleDragEnter(const SMouseEvent& event) override;
    void HandleDragMove(const SMouseEvent& event) override;

    // The open chat windows, newest first.
    static CMyPrivateChatWin* GetFirst();
    CMyPrivateChatWin* GetNextChat() const;

private:
    bool IsOwnDrag(SDragRecord* drag) const;
    void MarkUserDrag(const SMouseEvent& event);

    SMyChatLink mLink;
    CTextView* mChat = nullptr;
    CTextView* mEntry = nullptr;
    CScrollerView* mChatScroller = nullptr;
    CScrollerView* mEntryScroller = nullptr;
    CScrollerView* mListScroller = nullptr;
    CMyUserListView* mList = nullptr;
    CMySubjectView* mSubject = nullptr;
    CIconButtonView* mButtons[3] = {};
    Uint32 mChatID = 0;
    SDragRecord* mOwnDrag = nullptr;
};
