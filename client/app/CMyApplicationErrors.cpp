// How errors reach the user, what the application timers do, opened
// documents, the two alert operations, sounds and the access test.
#include "client/app/CMyApplication.h"

#include "client/app/CMyBookmarkFile.h"
#include "client/app/MyAlertLayout.h"
#include "client/windows/admin/MyAccessTable.h"
#include "client/windows/toolbar/CMyBannerToolbarWin.h"
#include "framework/base/SFileRef.h"
#include "framework/base/UApplication.h"
#include "framework/base/UErrorText.h"
#include "framework/base/UFileSys.h"
#include "framework/base/USound.h"
#include "framework/base/UText.h"
#include "framework/ui/UAlert.h"

namespace {

// Without a toolbar window the application counts as not minimised, and alerts run in the normal
// way.
bool ToolbarMinimised(const CMyApplication& app)
{
    return app.toolbarWindow && app.toolbarWindow->IsCollapsed();
}

// Without alert services: the title, a CR and the text to the error-alert hook.
void AlertToHook(CPstr title, const void* message, Uint32 length)
{
    // The hook takes a C string, so the length byte is left out and the zero fill ends the text.
    // Even a 255-character title leaves the last byte zero.
    Uint8 caption[256] = {};
    if (title)
        UMemory::Copy(caption, title + 1, title[0]);
    UError::ShowAlertText(reinterpret_cast<const char*>(caption), static_cast<const Uint8*>(message), length);
}

} // namespace

// Silent errors are dropped. Network errors get their own alert with the message text and a sound;
// everything else, and a network alert that itself throws, goes to UError::Alert.
void CMyApplication::HandleError(const SError* error)
{
    if (!error || error->IsSilent())
        return;
    if (error->errClass == kErrorClassNetwork) {
        try {
            // The flash has its own try, because a failure there must not cost the user the alert.
            try {
                UApplication::FlashIfInBackground();
            } catch (...) {
            }
            Uint8 text[256];
            // The first byte is kept for the length, so the message can fill the other 255.
            text[0] = Uint8(UError::GetMessage(*error, text + 1, 255));
            PlaySound(kSoundError, kSoundBitError);
            RunAlertResource(kAlertNetworkError, text);
            return;
        } catch (...) {
        }
    }
    UError::Alert(*error);
}

void CMyApplication::HandleTimer(STimer* timer)
{
    // More than a formality: a null timer would equal any timer member that is itself null, and
    // quitTimer is compared first, so it could end the application.
    if (!timer)
        return;
    if (timer == quitTimer)
        Quit();
    else if (timer == reapTimer)
        DeleteFinishedTasks();
    else if (timer == viewWindowTimer)
        ReapViewWindows();
    else if (timer == keepAliveTimer)
        KeepAlive();
}

// Connects to the server a bookmark file names. Any other file, and a bookmark that cannot be
// read, ends at the alert with the file's name.
void CMyApplication::OpenDocument(SFileRef* ref)
{
    if (!ref)
        return;
    Uint8 name[256];
    UFileSys::GetName(ref, name, nullptr);
    Uint32 type = 0, creator = 0;
    UFileSys::GetTypeAndCreator(ref, type, creator);
    // Both codes have to match; the type alone is not enough.
    if (creator == FourCC("MRLC") && type == FourCC("MRbm")) {
        Uint8 address[256] = {}, bookmarkLogin[256] = {}, bookmarkPassword[256] = {};
        if (CMyBookmarkFile::Read(ref, address, bookmarkLogin, bookmarkPassword)) {
            Connect(address, name, bookmarkLogin, bookmarkPassword, 0, 1);
            return;
        }
    }
    RunAlertResource(kAlertCannotOpen, name);
}

void CMyApplication::ShowPreferences()
{
    DoOptions();
}

// Tests bit n in the bits SetUserAccess stored, so the answer can change whenever the server sends
// new ones.
bool CMyApplication::HasAccess(Uint32 n) const
{
    return MyAccessSet::Has(accessBits, n);
}

// Splits the length-prefixed message into the pointer and length ShowTextAlert wants; a null
// message becomes an empty text.
void CMyApplication::ShowAlert(CPstr title, CPstr message, Int16 kind, Int16 sound)
{
    ShowTextAlert(title, message ? message + 1 : nullptr, message ? message[0] : 0, kind, sound, 0);
}

void CMyApplication::ShowTextAlert(CPstr title, const void* message, Uint16 length, Int16 kind, Int16 sound, Uint8 flag)
{
    UApplication::FlashIfInBackground();
    CAlertServices* alerts = CAlertServices::Get();
    if (!alerts) {
        AlertToHook(title, message, length);
        return;
    }
    if (ToolbarMinimised(*this)) {
        // The window is made but not run, and waits on the hidden list; a null result is not
        // listed.
        if (CWindow* w = alerts->ShowCustom(title, message, length, 12, kind, sound, flag))
            hiddenWindows.AddItem(w);
    } else {
        alerts->RunCustom(title, message, length, 12, kind, sound, flag);
    }
}

// Falls back in two steps when there are no alert services: first the words of the layout, then a
// bare caption with the number and the parameter. Both fallbacks return 1.
Int16 CMyApplication::RunAlertResource(Int16 id, CPstr parameter)
{
    if (CAlertServices* alerts = CAlertServices::Get())
        return alerts->RunResource(id, parameter);
    // Without windows the layout's own words, filled with the argument.
    Uint8 title[256], message[256];
    // Stays false if the layout throws an SError, which leads on to the bare caption.
    bool found = false;
    try {
        found = MyAlertLayout::GetText(id, parameter, title, message);
    } catch (const SError&) {
    }
    if (found) {
        AlertToHook(title, message + 1, message[0]);
        return 1;
    }
    char caption[32];
    // One byte is held back for the closing zero: "Alert 128" gives n = 9, and the zero goes to
    // caption[9].
    Uint32 n = UText::Format(caption, sizeof(caption) - 1, "Alert %ld", Int32(id));
    caption[n] = 0;
    UError::ShowAlertText(caption, parameter ? parameter + 1 : nullptr, parameter ? parameter[0] : 0);
    return 1;
}

// The text fallback has room for one argument only, so without alert services the second is shown
// and the first is left out.
Int16 CMyApplication::RunAlertResource(Int16 id, CPstr first, CPstr second)
{
    if (CAlertServices* alerts = CAlertServices::Get())
        return alerts->RunResourceWith(id, first, second);
    return RunAlertResource(id, second);
}

// Each kind of sound has its own bit in the options, and a cleared bit keeps it quiet.
void CMyApplication::PlaySound(Uint32 soundID, Uint32 soundBit)
{
    if (options.soundBits & soundBit)
        USound::Play(nullptr, soundID);
}
