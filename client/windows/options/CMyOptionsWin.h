// The modal Options window as its command runs it: filled from the
// settings, read back at "Save" (1); "Cancel" is 2, the "Automatic
// response" box hit 5 and the "Play Sounds for:" box hit 6. The options
// windows' subsystem installs the maker; without it there is no window.
#pragma once

#include "client/app/CMyApplication.h"
#include "framework/ui/CWindow.h"

class CMyOptIconTab;

// What the window edits: the user name (at most 31 characters), the options
// record (the SOCKS text in it) and the four fonts in record order: public
// chat, private chat, news posts, view text.
struct SMyOptionsPrefs {
    Uint8 userName[32] = {};
    SMyOptions options;
    SMyFontInfo fonts[4];
};

class CMyOptionsWin : public CWindow {
public:
    enum : Uint32 { kHitAutoResponse = 5, kHitPlaySounds = 6 };

    virtual void SetPrefs(const SMyOptionsPrefs& prefs) = 0;
    // The controls into prefs; the automatic response text only while its box is marked.
    virtual void GetPrefs(SMyOptionsPrefs& prefs) = 0;
    // The text field shown while "Automatic response" is marked.
    virtual void UpdateAutoResponse() = 0;
    // The Sound tab's other boxes enabled while "Play Sounds for:" is marked.
    virtual void UpdateSoundBoxes() = 0;
    virtual CMyOptIconTab* GetIconTab() = 0;

    using TMaker = CMyOptionsWin* (*)();
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyOptionsWin* New() { return sMaker ? sMaker() : nullptr; }

private:
    inline static TMaker sMaker = nullptr;
};
