#include "client/windows/preview/CMySaveFileWin.h"

#include "client/app/CMyApplication.h"
#include "client/tasks/CMyLaunchUrlTask.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/ui/UAlert.h"
#include "framework/ui/UWindow.h"

CMySaveFileWin::~CMySaveFileWin()
{
    try {
        Clear();
    } catch (...) {
    }
}

void CMySaveFileWin::SetFileKey(const void* key, Uint32 length)
{
    mFileKey.clear();
    if (key && length) {
        try {
            const auto* bytes = static_cast<const Uint8*>(key);
            mFileKey.assign(bytes, bytes + length);
        } catch (...) {
            // No key: the window then never matches a keyed file.
            mFileKey.clear();
        }
    }
}

void CMySaveFileWin::FitAround(SRect& bounds, const SRect& picture)
{
    bounds.right = bounds.left + (picture.right - picture.left) + 15;
    bounds.bottom = bounds.top + (picture.bottom - picture.top) + 15;
    if (bounds.right - bounds.left < 108)
        bounds.right = bounds.left + 108;
    UWindow::SetSizeLimits(GetRecord(), 10, 10, bounds.right - bounds.left, bounds.bottom - bounds.top);
    SetWindowBounds(bounds);
}

bool CMySaveFileWin::IsSameFile(const void* key, Uint32 keyLength, CPstr fileName)
{
    const bool given = key && keyLength;
    if (given != HasFileKey())
        return false;
    if (given && UMemory::CompareSized(mFileKey.data(), Uint32(mFileKey.size()), key, keyLength) != 0)
        return false;
    return mTempFile.MatchSourceName(fileName, nullptr);
}

void CMySaveFileWin::Clear()
{
    mFileKey.clear();
    mTempFile.Delete();
}

bool CMySaveFileWin::SaveAs()
{
    try {
        StFileRef folder(gApp ? gApp->GetDownloadsFolder() : nullptr);
        mTempFile.SaveAs(folder.Get());
        return true;
    } catch (...) {
        if (gApp)
            gApp->ShowAlert("Save As"_pstr,
                            "The file cannot be saved because it is in use."_pstr,
                            kAlertIconStop, kAlertSoundBeep);
        return false;
    }
}

bool CMySaveFileWin::HandleKeyDown(const SKeyEvent& event)
{
    // Caps Lock is a state, not a held key.
    const Uint16 held = event.modifiers & ~Uint16(kModifierCapsLock);
    const bool isS = event.character == 's' || event.character == 'S' || event.character == 0x13;
    const bool save = held == kModifierControl && isS;
    if (save)
        SaveAs();
    // The view has the key too; a save took it.
    return CWindow::HandleKeyDown(event) || save;
}

void CMySaveFileWin::OpenLink(const Uint8* url, Uint32 length)
{
    // The task registers itself with the application, which owns it.
    new CMyLaunchUrlTask(url, length);
}
