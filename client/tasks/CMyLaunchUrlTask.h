// Hands a clicked link (a banner's, say) to the desktop's browser. Only web
// addresses (http, https) are opened; anything else is left alone.
#pragma once

#include "client/tasks/CMyTask.h"
#include "framework/base/UMemory.h"

class CMyLaunchUrlTask : public CMyTask {
public:
    explicit CMyLaunchUrlTask(SHandle address);
    CMyLaunchUrlTask(const void* address, Uint32 length);

    // Whether an address may be opened: http:// or https:// (any case) and more.
    static bool IsWebAddress(const void* text, Uint32 length);

    Uint8 url[256] = {};
    bool launched = false;

private:
    void Launch(const void* address, Uint32 length);
};
