// The window that holds a client picture or movie view opens the view's
// link for it: views start no tasks of their own.
#pragma once

#include "framework/base/UTypes.h"

class CLaunchUrlView;

class CMyLinkOpener {
public:
    virtual ~CMyLinkOpener() = default;
    virtual void OpenLink(const Uint8* url, Uint32 length) = 0;

    // The view's link, opened by its window when the window is an opener;
    // false without a link.
    static bool OpenLinkOf(CLaunchUrlView& view);
};
