// A private message to one user (108): typed messages and replies (kind 1),
// the refusals of a message or a chat invitation (2, 3) and the automatic
// response (4).
#pragma once

#include "client/tasks/CMyTransactTask.h"

enum : Uint16 {
    kPrivMsgTyped = 1,
    kPrivMsgRefused = 2,
    kPrivMsgChatRefused = 3,
    kPrivMsgAutoResponse = 4,
};

class CMySendPrivMsgTask : public CMyTransactTask {
public:
    // text and quoted may be null; a size of 0 sends no field.
    CMySendPrivMsgTask(Uint16 userID, const void* text, Uint32 textSize, Uint16 options,
                       const void* quoted = nullptr, Uint32 quotedSize = 0);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
};
