// The message board window: the board's text and "Post a Message".
#pragma once

#include "framework/ui/CWindow.h"

class CTextView;
struct SMyFontInfo;

class CMyOldNewsWin : public CWindow {
public:
    virtual CTextView* GetBoardText() = 0;
    virtual void SetTextFont(const SMyFontInfo& font) = 0;

    // The chat windows' subsystem installs the maker; without it there is no board window.
    using TMaker = CMyOldNewsWin* (*)(CWindow* parent);
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyOldNewsWin* New(CWindow* parent) { return sMaker ? sMaker(parent) : nullptr; }

private:
    inline static TMaker sMaker = nullptr;
};
