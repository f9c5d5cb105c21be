// A server information window: the banner the client fetched for its
// server, a picture or a movie, titled with the server's name. The banner
// windows' subsystem installs the maker; without it the command shows
// nothing.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/ui/CWindow.h"

class CMyServerInfoWin : public CWindow {
public:
    // Fills a new window: the title, and the content by kind ('JPEG',
    // 'GIFf', 'PICT' and 'BMP ' a picture, any other a movie). False when
    // the window shows content already, title or data is missing, or the
    // content cannot be built.
    virtual bool SetInfo(CPstr title, SHandle data, Uint32 kind, CPstr address, CPstr link) = 0;
    // True when the window shows this banner already (title without regard
    // to case, the data's byte sum and the kind); it then takes over a
    // changed address or link.
    virtual bool MatchInfo(CPstr title, SHandle data, Uint32 kind, CPstr address, CPstr link) = 0;

    typedef CMyServerInfoWin* (*TMaker)(CWindow* parent);
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyServerInfoWin* New(CWindow* parent) { return sMaker ? sMaker(parent) : nullptr; }

private:
    inline static TMaker sMaker = nullptr;
};
