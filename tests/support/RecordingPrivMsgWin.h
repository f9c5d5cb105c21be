// A received-message window that keeps what it was given, as a real
// off-screen window.
#pragma once

#include "client/windows/chat/CMyPrivMsgWin.h"
#include "framework/base/UMemory.h"

#include <string>

// Owns the message and quote handles passed to it: a newer one disposes the one before, and the
// destructor disposes what is left. Button updates are only counted.
struct RecordingPrivMsgWin : CMyPrivMsgWin {
    bool noReply = false;
    SHandle text = nullptr, quote = nullptr;
    int buttonUpdates = 0;
    explicit RecordingPrivMsgWin(bool noReplyButton) : noReply(noReplyButton) {}
    ~RecordingPrivMsgWin() override
    {
        UMemory::DisposeHandle(text);
        UMemory::DisposeHandle(quote);
    }
    void UpdateButtons() override { ++buttonUpdates; }
    void SetMessageText(SHandle h) override
    {
        UMemory::DisposeHandle(text);
        text = h;
    }
    void ShowQuote(SHandle h) override
    {
        UMemory::DisposeHandle(quote);
        quote = h;
    }
    // The handle stays owned here and lives until the next SetMessageText or the window's end.
    SHandle GetMessageText() override { return text; }
};
