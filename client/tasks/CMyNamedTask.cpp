#include "client/tasks/CMyNamedTask.h"

#include "client/tasks/MyListingPaths.h"
#include "client/tasks/MyPstr.h"

// The base gets an empty text because the row's text needs the name, which is copied only in the
// body.
CMyNamedTask::CMyNamedTask(CPstr inName, const char* rowFormat, Uint32 done, Uint32 total) : CMyTransactTask("")
{
    MyPstr::CopyInto(name, inName);
    char text[300];
    MyListingPaths::FormatWithName(text, sizeof(text), rowFormat, name);
    SetProgress(done, total, text);
}

Uint32 CMyNamedTask::Describe(const char* withName, const char* without, char* buffer, Uint32 max)
{
    if (name[0] == 0)
        return CopyDescription(without, buffer, max);
    // Room for the longest name: "Creating account: " (18), 255 characters and three dots make
    // 276, plus the terminator.
    char text[300];
    MyListingPaths::FormatWithName(text, sizeof(text), withName, name);
    return CopyDescription(text, buffer, max);
}

// Does not look at the reply itself, so call it only after TakeReply has returned true.
void CMyNamedTask::Done()
{
    SetProgress(2, 2);
    Finish();
}
