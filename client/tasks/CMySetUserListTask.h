// Stores the changes made in the administrator window (349): the field list
// the window built, one field 101 per changed account.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMySetUserListTask : public CMyTransactTask {
public:
    // Takes over the data of changes and disposes the list object.
    explicit CMySetUserListTask(UFieldData* changes);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
};
