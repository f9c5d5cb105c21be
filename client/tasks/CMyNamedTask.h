// What the requests about one named thing (an account, a user, a file or
// folder) share: a copy of the name, for texts, a row made with it and the
// status text with or without it.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyNamedTask : public CMyTransactTask {
protected:
    // rowFormat has one "%#s" for the name; the row is set to done of total.
    CMyNamedTask(CPstr name, const char* rowFormat, Uint32 done, Uint32 total);
    // withName has one "%#s"; without is used for an empty name.
    Uint32 Describe(const char* withName, const char* without, char* buffer, Uint32 max);
    // Progress 2 of 2 and finished, once the reply was checked.
    void Done();

    Uint8 name[256];
};
