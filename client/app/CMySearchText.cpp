/*
 * Gathers typed characters in one length-prefixed text and lets two timers, made on the first
 * printable key, drive the selection. KeyDown fills the text, ApplySearch selects by what is there
 * so far, and EndSearch takes the text and empties it. Both timers share TimerProc, which tells
 * them apart by ref.
 */
#include "client/app/CMySearchText.h"

#include "framework/base/UText.h"
#include "framework/base/UTimer.h"

CMySearchText::~CMySearchText()
{
    UTimer::Dispose(mEndTimer);
    UTimer::Dispose(mApplyTimer);
}

void CMySearchText::TimerProc(void* object, void* ref, Uint32, const void*, Uint32)
{
    auto self = static_cast<CMySearchText*>(object);
    if (ref == self->mEndTimer)
        self->EndSearch();
    else if (ref == self->mApplyTimer)
        self->ApplySearch();
}

bool CMySearchText::KeyDown(Uint8 character)
{
    if (UText::IsPrintable(character)) {
        if (mText[0] < 255) {
            mText[++mText[0]] = character;
            ShowSearchText(mText);
        }
        if (!mEndTimer)
            mEndTimer = UTimer::New(&TimerProc, this);
        if (!mApplyTimer)
            mApplyTimer = UTimer::New(&TimerProc, this);
        UTimer::Start(mEndTimer, kEndDelay, false);
        // A running period is left alone, since restarting it on each key would let fast typing
        // hold back the interim selection.
        if (!UTimer::IsRunning(mApplyTimer))
            UTimer::Start(mApplyTimer, kApplyPeriod, true);
        return true;
    }
    if (character == kReturnKey && mText[0]) {
        UTimer::Stop(mEndTimer);
        EndSearch();
        return true;
    }
    return false;
}

void CMySearchText::ApplySearch()
{
    if (mText[0])
        SelectBySearch(mText);
}

void CMySearchText::EndSearch()
{
    UTimer::Stop(mApplyTimer);
    Uint8 text[256];
    // The copy outlives the clearing below, so SelectBySearch gets the whole text while mText is
    // already empty for the next search.
    for (Uint32 i = 0; i <= mText[0]; i++)
        text[i] = mText[i];
    if (text[0] == 0)
        return;
    mText[0] = 0;
    ShowSearchText(mText);
    SelectBySearch(text);
}
