// Answers every agreement window the application waits on: the steps of
// the script a test sets (consumed once), then Agree. A test that drops the
// connection instead leaves the window waiting for the drop.
#pragma once

#include "client/windows/agreement/CMyAgreementWin.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"
#include "tests/support/DialogScript.h"

#include <functional>
#include <string>

#include <optional>

struct AgreementAnswer {
    static inline std::optional<DialogScript> script;
    static inline Uint32 fallback = 1;
    static inline int shown = 0;
    static inline CMyAgreementWin* last = nullptr;
    // What the last window showed: its text, and whether a banner.
    static inline std::string text;
    static inline bool banner = false;
    // Runs as each window is shown, before any answer.
    static inline std::function<void(CMyAgreementWin*)> onShown;

    static void Install()
    {
        script.reset();
        fallback = 1;
        shown = 0;
        last = nullptr;
        text.clear();
        banner = false;
        onShown = nullptr;
        CMyAgreementWin::SetShownHook(&Shown);
    }
    static void Uninstall()
    {
        CMyAgreementWin::SetShownHook(nullptr);
        script.reset();
        onShown = nullptr;
    }

private:
    static void Shown(CMyAgreementWin* window)
    {
        ++shown;
        last = window;
        text.clear();
        if (CTextView* view = window->GetTextView()) {
            std::string t(UEditText::GetTextLength(view->GetEngine()), '\0');
            t.resize(UEditText::GetText(view->GetEngine(), t.data(), Uint32(t.size())));
            text = t;
        }
        banner = window->GetPictureView() || window->GetMovieView();
        if (onShown)
            onShown(window);
        DialogScript play = script ? *script : DialogScript();
        script.reset();
        play.Play(window, fallback);
    }
};
