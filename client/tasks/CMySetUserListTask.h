// Stores the changes made in the administrator window (349): the field list
// the window built, one field 101 per changed account.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMySetUserListTask : public CMyTransactTask {
public:
    // Takes over the data of changes and disposes the list object. The
    // reply goes to CMyApplication::AccountListSaved; closing: the window
    // waits hidden to close once the server took the changes.
    explicit CMySetUserListTask(UFieldData* changes, bool closing = false);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

private:
    bool closing = false;
};
