// Creates an account (350).
#pragma once

#include "client/tasks/CMyNamedTask.h"

class CWindow;

class CMyNewUserTask : public CMyNamedTask {
public:
    CMyNewUserTask(CPstr name, CPstr login, CPstr password, const Uint8* access, CWindow* editor = nullptr);
    // A request that ends without its reply shows its editor again.
    ~CMyNewUserTask() override;
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

private:
    // The editor waiting hidden for the reply, or null.
    CWindow* editor = nullptr;
    Uint64 editorSerial = 0; // the editor is asked for by it, never by its address alone
};
