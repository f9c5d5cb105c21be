// Type-ahead selection in list windows: printable keys gather a text; while
// typing, the owner selects by the text so far every 500 ms, and once more by
// the whole text 1000 ms after the last key (or at once on Return), after
// which the text is empty again.
#pragma once

#include "framework/base/UTypes.h"

struct STimer;

class CMySearchText {
public:
    static constexpr Uint32 kEndDelay = 1000;
    static constexpr Uint32 kApplyPeriod = 500;
    static constexpr Uint8 kReturnKey = 0x0D;

    CMySearchText() = default;
    virtual ~CMySearchText();
    CMySearchText(const CMySearchText&) = delete;
    CMySearchText& operator=(const CMySearchText&) = delete;

    // A typed character; whether the search used it.
    bool KeyDown(Uint8 character);
    // The procedures of the two timers.
    void EndSearch();
    void ApplySearch();

    CPstr GetText() const { return mText; }

    // The owning window selects the first item that matches.
    virtual void SelectBySearch(CPstr text) = 0;
    // The owner's label that shows the text typed so far.
    virtual void ShowSearchText(CPstr text) {}

private:
    static void TimerProc(void* object, void* ref, Uint32 id, const void* data, Uint32 dataSize);

    STimer* mEndTimer = nullptr;
    STimer* mApplyTimer = nullptr;
    Uint8 mText[256] = {0};
};
