// "Agreement": the server's notice, banner and text, run modally after
// login. Hits: 1 Agree (under the banner, or at the end of the text), 2
// Disagree. No close box.
#pragma once

#include "client/windows/toolbar/CMyBannerWin.h"

class CButtonView;
class CTextView;

class CMyAgreementWin : public CMyBannerWin {
public:
    CMyAgreementWin();
    ~CMyAgreementWin() override;

    // Shows the banner with margin 10 and the two buttons under it; false,
    // nothing changed, when it cannot be shown. Comes before SetText.
    bool SetBanner(SHandle data, Uint32 kind, CPstr url, CPstr comment);
    // Takes the text handle; lays the notice, banner, text and buttons out.
    void SetText(SHandle text);

    CScrollerView* GetTextScroller() const { return mTextScroller; }
    CButtonView* GetAgreeButton() const { return mAgree; }
    CButtonView* GetDisagreeButton() const { return mDisagree; }
    CTextView* GetTextView() const { return mTextView; }

    // Called with each agreement window as the application begins to wait
    // on it: tests, and the program off screen, answer it from here.
    typedef void (*TShown)(CMyAgreementWin* window);
    static void SetShownHook(TShown hook) { sShown = hook; }
    static void NotifyShown(CMyAgreementWin* window)
    {
        if (sShown)
            sShown(window);
    }

private:
    CScrollerView* mTextScroller = nullptr;
    CButtonView* mAgree = nullptr;
    CButtonView* mDisagree = nullptr;
    CTextView* mTextView = nullptr; // read by tests; the window's views own it
    inline static TShown sShown = nullptr;
};
