#include "framework/views/CPasswordTextView.h"

#include "framework/base/UError.h"
#include "framework/base/UText.h"
#include "framework/base/UTimer.h"
#include "framework/ui/UCaret.h"
#include "framework/ui/UClipboard.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UKeyboard.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

#include <vector>

namespace {

enum : Uint16 {
    kKeyClear = 26,
    kFirstNavigationKey = 128, // Home, End, Page Up, Page Down, the arrows
    kLastNavigationKey = 135,
    kKeyBackspace = 145,
    kKeyDelete = 147,
};
constexpr Uint16 kControlMask = 0x11;

// The keys the engine takes by their code; with any other code it types
// the character.
bool IsEngineKey(Uint16 code)
{
    return code == kKeyClear || code == 128 || code == 129 || (code >= 132 && code <= 135) || code == kKeyBackspace ||
           code == kKeyDelete;
}
constexpr Uint8 kAsterisk = '*';

} // namespace

CPasswordTextView::CPasswordTextView(CViewHandler* owner, const SRect& bounds) : CView(owner, bounds)
{
    mRealText = UMemory::NewHandle(0);
    try {
        mEngine = UEditText::New(bounds, 0);
        UEditText::SetActive(mEngine, false);
        UEditText::SetRefCon(mEngine, this);
        UEditText::SetRefreshProc(mEngine, &RefreshProc);
    } catch (...) {
        UEditText::Dispose(mEngine);
        UMemory::DisposeHandle(mRealText);
        throw;
    }
}

CScrollerView* CPasswordTextView::NewScrolling(CViewHandler* owner, const SRect& bounds, Uint16 options,
                                               CPasswordTextView** outView)
{
    auto* scroller = new CScrollerView(owner, bounds, options, 2);
    try {
        scroller->SetCanFocus(true);
        auto* view =
            new CPasswordTextView(scroller, {0, 0, scroller->GetVisibleWidth(), scroller->GetVisibleHeight()});
        view->SetCanFocus(true);
        view->SetVisible(true);
        if (outView)
            *outView = view;
    } catch (...) {
        delete scroller;
        throw;
    }
    return scroller;
}

CPasswordTextView::~CPasswordTextView()
{
    UTimer::Dispose(mBlinkTimer);
    UMemory::DisposeHandle(mRealText);
    UEditText::Dispose(mEngine);
}

void CPasswordTextView::RefreshProc(SEditText* engine, const SRect& r)
{
    static_cast<CPasswordTextView*>(engine->refCon)->Refresh(r);
}

bool CPasswordTextView::SetBounds(const SRect& bounds)
{
    if (!CView::SetBounds(bounds))
        return false;
    UEditText::SetBounds(mEngine, bounds);
    return true;
}

bool CPasswordTextView::SetEnabled(bool enabled)
{
    if (enabled == IsEnabled())
        return false;
    SetFlag(kViewEnabled, enabled);
    UpdateActivity();
    return true;
}

bool CPasswordTextView::SetState(Uint16 state)
{
    if (!CView::SetState(state))
        return false;
    if (state == kViewActive && mPlaceholder)
        UEditText::SetSelection(mEngine, 0, 0xFFFFFFFF);
    UpdateActivity();
    return true;
}

void CPasswordTextView::UpdateActivity()
{
    const bool active = GetState() == kViewActive && IsEnabled();
    UEditText::SetActive(mEngine, active);
    if (!active) {
        UTimer::Dispose(mBlinkTimer);
        mBlinkTimer = nullptr;
        return;
    }
    if (mBlinkTimer)
        return;
    try {
        mBlinkTimer = UTimer::StartNew(&CView::TimerProc, this, UCaret::GetBlinkTime(), true);
    } catch (const SError&) {
        mBlinkTimer = nullptr; // a steady caret
    }
}

bool CPasswordTextView::TabFocusNext()
{
    const bool took = CView::TabFocusNext();
    UEditText::SetSelection(mEngine, 0, took ? 0xFFFFFFFF : 0);
    return took;
}

bool CPasswordTextView::TabFocusPrev()
{
    const bool took = CView::TabFocusPrev();
    UEditText::SetSelection(mEngine, 0, took ? 0xFFFFFFFF : 0);
    return took;
}

void CPasswordTextView::Draw(SGraphicsContext& context, const SRect& update, Uint32)
{
    UEditText::Draw(mEngine, &context, update);
}

void CPasswordTextView::MouseDown(const SMouseEvent& event)
{
    CView::MouseDown(event);
    if (!mPlaceholder)
        UEditText::MouseDown(mEngine, event);
}

void CPasswordTextView::MouseUp(const SMouseEvent& event)
{
    CView::MouseUp(event);
    if (!mPlaceholder)
        UEditText::MouseUp(mEngine, event);
}

void CPasswordTextView::MouseEnter(const SMouseEvent& event)
{
    CView::MouseEnter(event);
    if (!mPlaceholder)
        UEditText::MouseEnter(mEngine, event);
}

void CPasswordTextView::MouseMove(const SMouseEvent& event)
{
    CView::MouseMove(event);
    if (!mPlaceholder)
        UEditText::MouseMove(mEngine, event);
}

void CPasswordTextView::MouseLeave(const SMouseEvent& event)
{
    CView::MouseLeave(event);
    if (!mPlaceholder)
        UEditText::MouseLeave(mEngine, event);
}

// The real bytes and as many asterisks.
void CPasswordTextView::SetBoth(const void* data, Uint32 length)
{
    if (length > kPasswordMaxLength)
        length = kPasswordMaxLength;
    UMemory::SetHandleData(mRealText, data, Int32(length));
    const std::vector<Uint8> stars(length, kAsterisk);
    UEditText::SetText(mEngine, stars.data(), length);
}

void CPasswordTextView::SetText(const void* data, Uint32 length)
{
    SetBoth(data, data ? length : 0);
}

bool CPasswordTextView::IsEmpty() const
{
    return UMemory::GetHandleSize(mRealText) == 0;
}

void CPasswordTextView::SetPlaceholder()
{
    SGraphicsContext* ctx = UGraphics::GetScreenContext();
    UGraphics::SetFontDesc(ctx, mEngine->font);
    const Int32 star = UGraphics::GetCharWidth(ctx, kAsterisk);
    const Int32 n = star > 0 ? GetBounds().Width() / star : 0;
    if (n > 0) {
        const std::vector<Uint8> filler(Uint32(n) < kPasswordMaxLength ? Uint32(n) : kPasswordMaxLength, 'x');
        SetBoth(filler.data(), Uint32(filler.size()));
    }
    mPlaceholder = true;
}

void CPasswordTextView::SetKeyActions(Uint16 returnAction, Uint16 enterAction)
{
    mReturnAction = returnAction;
    mEnterAction = enterAction;
}

bool CPasswordTextView::ReturnKey(Uint16 action, const SKeyEvent& event)
{
    if (action != kTextKeyHit)
        return false;
    Hit((event.modifiers & kModifierAlt) ? kTextHitReturnAlt : kTextHitReturn, 1, 0);
    return true;
}

// The clipboard's text becomes the whole password.
void CPasswordTextView::Paste()
{
    StHandle data(UClipboard::GetData("text/plain"));
    if (!data.Get() || UMemory::GetHandleSize(data.Get()) == 0)
        return;
    StHandleLocker bytes(data.Get());
    SetBoth(bytes.Data(), UMemory::GetHandleSize(data.Get()));
}

// Steps that change or move; reachedEngine tells whether the key counts as
// the first change.
bool CPasswordTextView::Edit(const SKeyEvent& event, bool& reachedEngine)
{
    const Uint16 code = event.keyCode & 0xFF;
    const Uint8 c = Uint8(event.character & 0xFF);
    reachedEngine = true;
    if (code == kKeyBackspace || code == kKeyDelete || code == kKeyClear) {
        SetBoth(nullptr, 0);
        return true;
    }
    if (event.modifiers & (kControlMask | kModifierAlt)) {
        // Only paste and select all: the real text must never reach the
        // clipboard, and a command key must never type into one text alone.
        if ((event.modifiers & kControlMask) && c == 'v') {
            Paste();
            return true;
        }
        if ((event.modifiers & kControlMask) && (c == 'a' || c == 'A')) {
            UEditText::SetSelection(mEngine, 0, 0xFFFFFFFF);
            return true;
        }
        if (UText::IsPrintable(c)) {
            reachedEngine = false;
            return (event.modifiers & kControlMask) && (c == 'c' || c == 'C' || c == 'x' || c == 'X');
        }
    } else if (UText::IsPrintable(c) && !IsEngineKey(code)) {
        Uint32 a = 0, b = 0;
        UEditText::GetSelection(mEngine, a, b);
        UMemory::ReplaceInHandle(mRealText, a, b - a, &c, 1);
        SKeyEvent masked = event;
        masked.character = kAsterisk;
        try {
            return UEditText::KeyDown(mEngine, masked);
        } catch (...) {
            // the asterisks did not follow: neither does the real text
            SetBoth(nullptr, 0);
            throw;
        }
    }
    if (c == '\r' && !IsEngineKey(code)) {
        // the engine would type it into the asterisks alone
        reachedEngine = false;
        return false;
    }
    return UEditText::KeyDown(mEngine, event);
}

bool CPasswordTextView::KeyDown(const SKeyEvent& event)
{
    const Uint16 code = event.keyCode & 0xFF;
    if (mPlaceholder && code >= kFirstNavigationKey && code <= kLastNavigationKey)
        return false;
    if (code == kKeyCodeReturn)
        return ReturnKey(mReturnAction, event);
    if (code == kKeyCodeKeypadEnter)
        return ReturnKey(mEnterAction, event);
    bool reachedEngine = false;
    const bool used = Edit(event, reachedEngine);
    if (reachedEngine) {
        if (!(GetOptions() & kViewChanged)) {
            SetOption2(true);
            Hit(kTextHitChanged, 1, 0);
        }
        mPlaceholder = false;
    }
    return used;
}

void CPasswordTextView::KeyUp(const SKeyEvent&) {}

bool CPasswordTextView::KeyRepeat(const SKeyEvent& event)
{
    return KeyDown(event);
}

void CPasswordTextView::Timer(STimer*)
{
    UEditText::Blink(mEngine);
}
