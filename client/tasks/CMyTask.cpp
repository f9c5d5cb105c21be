/*
 * Ties a task to the application's list: construction adds it, destruction removes it, and Finish
 * marks it done and tells the application without deleting it.
 */
#include "client/tasks/CMyTask.h"

#include "client/app/CMyApplication.h"
#include "framework/base/UPString.h"

CMyTask::CMyTask(CPstr rowText)
{
    FailNil(gApp);
    gApp->AddTask(this, rowText);
}

CMyTask::CMyTask(const char* rowText)
{
    FailNil(gApp);
    Uint8 text[256];
    if (rowText)
        UPString::FromCString(text, rowText);
    gApp->AddTask(this, rowText ? text : nullptr);
}

CMyTask::~CMyTask()
{
    if (gApp)
        gApp->RemoveTask(this);
}

void CMyTask::Finish()
{
    // Set before the call, so that IsFinished is already true for whatever TaskFinished does.
    flags |= kFinished;
    if (gApp)
        gApp->TaskFinished(this);
}

// Returns the number of bytes written. With max 4, "Saving" gives "Savi" and 4.
Uint32 CMyTask::CopyDescription(const char* text, char* buffer, Uint32 max)
{
    Uint32 n = 0;
    while (text[n] && n < max) {
        buffer[n] = text[n];
        ++n;
    }
    return n;
}

void CMyTask::SetProgress(Uint32 done, Uint32 total, const char* text)
{
    if (!gApp)
        return;
    Uint8 row[256];
    if (text)
        UPString::FromCString(row, text);
    gApp->SetTaskProgress(this, done, total, text ? row : nullptr);
}
