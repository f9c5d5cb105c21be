// The base of the banner fetch: one HTTP request context, a 30-second limit
// and the redirects it follows. Stages: 1 request currentUrl, 2 wait for the
// reply (a Location goes back to 1), 3 and on: the subclass's.
#pragma once

#include "client/tasks/CMyTask.h"
#include "framework/base/UMemory.h"

struct SHttpRec;
struct STimer;

class CMyGetBannerTimeTask : public CMyTask {
public:
    static constexpr Uint32 kTimeLimit = 30000;

    // description: the row text; address: the URL text (copied; the caller
    // keeps the handle), or null; doneMessage: posted by the banner task's end.
    CMyGetBannerTimeTask(CPstr description, SHandle address, Uint32 doneMessage);
    CMyGetBannerTimeTask(CPstr description, const void* address, Uint32 addressLength, Uint32 doneMessage);
    ~CMyGetBannerTimeTask() override;
    void Process() override;
    virtual void Cancel();

    // The 30-second limit: one more step, then Cancel.
    static void TimeOutProc(void* object, void* ref, Uint32 id, const void* data, Uint32 dataSize);

    SHttpRec* request = nullptr;
    Uint8 url[256] = {};
    Uint8 currentUrl[256] = {};
    Uint32 doneMessage = 0;
    STimer* timer = nullptr;

protected:
    // Stages 1 and 2; leaves stage 3 set once a reply without redirect is whole.
    void StepRequest();
    void Progress(Uint32 done) { SetProgress(done, 6); }

private:
    void Init(const void* address, Uint32 addressLength);
};
