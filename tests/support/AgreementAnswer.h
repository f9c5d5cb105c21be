// Answers every agreement window the application waits on: the steps of
// the script a test sets (consumed once), then Agree. A test that drops the
// connection instead leaves the window waiting for the drop. The window is
// found as the user finds it: the application's agreement window, once it
// waits for an answer.
#pragma once

#include "client/app/CMyApplication.h"
#include "client/windows/agreement/CMyAgreementWin.h"
#include "platform/event_loop.h"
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
        lastSerial = 0;
        Watch(++generation);
    }
    static void Uninstall()
    {
        ++generation;
        script.reset();
        onShown = nullptr;
    }

private:
    static inline Uint64 generation = 0; // a watch of an older Install ends
    static inline Uint64 lastSerial = 0; // the last window answered

    // Every turn of the loop, the window that waits and was not seen yet.
    static void Watch(Uint64 mine)
    {
        if (mine != generation)
            return;
        CWindow* window = gApp ? gApp->agreementWindow.Get() : nullptr;
        auto* agreement = dynamic_cast<CMyAgreementWin*>(window);
        if (agreement && agreement->GetSerial() > lastSerial && agreement->IsWaiting()) {
            lastSerial = agreement->GetSerial();
            Shown(agreement);
        }
        platform::MainLoop().Post([mine] { Watch(mine); });
    }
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
