// Fetches a server's banner from a web address: the picture itself, or an
// HTML page whose first picture is fetched in turn with the link around it
// and its alternative text. Ends by posting its done message, whatever came.
#pragma once

#include "client/tasks/CMyGetBannerTimeTask.h"

class CMyGetBannerTask : public CMyGetBannerTimeTask {
public:
    CMyGetBannerTask(CPstr description, SHandle address, Uint32 doneMessage);
    CMyGetBannerTask(CPstr description, const void* address, Uint32 addressLength, Uint32 doneMessage);
    void Process() override;
    void Cancel() override;
    bool IsAutomatic() const { return true; }

    // True when a picture address was found (pictureUrl, linkUrl, linkText set).
    bool ScanBannerPage(const Uint8* page, Uint32 length);
    // Makes linkUrl absolute against currentUrl (or empties it).
    void ResolveLink();

    Uint8 pictureUrl[256] = {};
    Uint8 linkUrl[256] = {};
    Uint8 linkText[256] = {};
};
