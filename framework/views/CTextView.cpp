#include "framework/views/CTextView.h"

#include "framework/base/UError.h"
#include "framework/base/UTimer.h"
#include "framework/ui/UCaret.h"
#include "framework/ui/UKeyboard.h"
#include "framework/ui/UWindow.h"
#include "framework/views/UEditText.h"

#include <algorithm>
#include <cstring>

CTextView::CTextView(CViewHandler* owner, const SRect& bounds, Uint16 margin) : CView(owner, bounds)
{
    mEngine = UEditText::New(bounds, margin);
    try {
        UEditText::SetActive(mEngine, false);
        UEditText::SetRefCon(mEngine, this);
        UEditText::SetRefreshProc(mEngine, &RefreshProc);
        UEditText::SetOriginProc(mEngine, &OriginProc);
    } catch (...) {
        UEditText::Dispose(mEngine);
        throw;
    }
}

CScrollerView* CTextView::NewScrolling(CViewHandler* owner, const SRect& bounds, Uint16 options,
                                       CTextView** outView)
{
    auto* scroller = new CScrollerView(owner, bounds, options, 2);
    try {
        scroller->SetCanFocus(true);
        auto* view =
            new CTextView(scroller, {0, 0, scroller->GetVisibleWidth(), scroller->GetVisibleHeight()}, 0);
        view->SetCanFocus(true);
        view->SetSizing(kSizeRightFollowsRight | kGrowToFit);
        view->SetVisible(true);
        if (outView)
            *outView = view;
    } catch (...) {
        delete scroller;
        throw;
    }
    return scroller;
}

CTextView::~CTextView()
{
    UTimer::Dispose(mBlinkTimer);
    UEditText::Dispose(mEngine);
}

void CTextView::RefreshProc(SEditText* engine, const SRect& r)
{
    static_cast<CTextView*>(engine->refCon)->Refresh(r);
}

void CTextView::OriginProc(SEditText* engine, Int32& dx, Int32& dy)
{
    static_cast<CTextView*>(engine->refCon)->GetScreenOrigin(dx, dy);
}

bool CTextView::SetBounds(const SRect& bounds)
{
    if (!CView::SetBounds(bounds))
        return false;
    UEditText::SetBounds(mEngine, bounds);
    return true;
}

bool CTextView::SetEnabled(bool enabled)
{
    if (enabled == IsEnabled())
        return false;
    SetFlag(kViewEnabled, enabled);
    UpdateActivity();
    return true;
}

bool CTextView::SetState(Uint16 state)
{
    if (!CView::SetState(state))
        return false;
    UpdateActivity();
    return true;
}

// The engine is active while the view holds the focus and is enabled; only
// then does an editable one blink. A timer that cannot start leaves a
// steady caret.
void CTextView::UpdateActivity()
{
    const bool active = GetState() == kViewActive && IsEnabled();
    UEditText::SetActive(mEngine, active);
    if (!active) {
        UTimer::Dispose(mBlinkTimer);
        mBlinkTimer = nullptr;
        return;
    }
    if (mBlinkTimer || !UEditText::IsEditable(mEngine))
        return;
    try {
        mBlinkTimer = UTimer::StartNew(&CView::TimerProc, this, UCaret::GetBlinkTime(), true);
    } catch (const SError&) {
        mBlinkTimer = nullptr;
    }
}

void CTextView::Draw(SGraphicsContext& context, const SRect& update, Uint32)
{
    UEditText::Draw(mEngine, &context, update);
}

void CTextView::MouseDown(const SMouseEvent& event)
{
    CView::MouseDown(event);
    UEditText::MouseDown(mEngine, event);
}

void CTextView::MouseUp(const SMouseEvent& event)
{
    CView::MouseUp(event);
    UEditText::MouseUp(mEngine, event);
}

void CTextView::MouseEnter(const SMouseEvent& event)
{
    CView::MouseEnter(event);
    UEditText::MouseEnter(mEngine, event);
}

void CTextView::MouseMove(const SMouseEvent& event)
{
    CView::MouseMove(event);
    UEditText::MouseMove(mEngine, event);
}

void CTextView::MouseLeave(const SMouseEvent& event)
{
    CView::MouseLeave(event);
    UEditText::MouseLeave(mEngine, event);
}

bool CTextView::KeyAction(Uint16 action, const SKeyEvent& event)
{
    if (action != kTextKeyHit)
        return false;
    Hit((event.modifiers & kModifierAlt) ? kTextHitReturnAlt : kTextHitReturn, 1, 0);
    return true;
}

void CTextView::NoteChange()
{
    if ((GetOptions() & kViewChanged) || !UEditText::IsEditable(mEngine))
        return;
    SetOption2(true);
    Hit(kTextHitChanged, 1, 0);
}

bool CTextView::KeyDown(const SKeyEvent& event)
{
    const Uint16 code = event.keyCode & 0xFF;
    if (code == kKeyCodeReturn && mReturnAction != kTextKeyEdit)
        return KeyAction(mReturnAction, event);
    if (code == kKeyCodeKeypadEnter && mEnterAction != kTextKeyEdit)
        return KeyAction(mEnterAction, event);
    const bool used = UEditText::KeyDown(mEngine, event);
    Grow();
    SRect caret;
    if (UEditText::GetCaretRect(mEngine, caret))
        RevealRect(caret, 0x180);
    NoteChange();
    return used;
}

void CTextView::KeyUp(const SKeyEvent&) {}

bool CTextView::KeyRepeat(const SKeyEvent& event)
{
    return KeyDown(event);
}

bool CTextView::IsDragSource(const void* dragRecord)
{
    return UEditText::IsOwnDrag(mEngine, static_cast<SDragRecord*>(const_cast<void*>(dragRecord)));
}

void CTextView::DragEnter(const SMouseEvent& event)
{
    CView::DragEnter(event);
    UEditText::DragEnter(mEngine, event);
}

void CTextView::DragMove(const SMouseEvent& event)
{
    CView::DragMove(event);
    UEditText::DragMove(mEngine, event);
}

void CTextView::DragLeave(const SMouseEvent& event)
{
    CView::DragLeave(event);
    UEditText::DragLeave(mEngine);
}

bool CTextView::Drop(const SMouseEvent& event)
{
    if (!UEditText::Drop(mEngine, event))
        return false;
    Grow();
    NoteChange();
    return true;
}

void CTextView::Timer(STimer*)
{
    UEditText::Blink(mEngine);
}

Int32 CTextView::GetFullHeight()
{
    return Int32(UEditText::GetTextHeight(mEngine));
}

bool CTextView::TabFocusNext()
{
    if (mTabStop && CView::TabFocusNext()) {
        UEditText::SetSelection(mEngine, 0, mSelectAllOnFocus ? 0xFFFFFFFF : 0);
        return true;
    }
    UEditText::SetSelection(mEngine, 0, 0);
    return false;
}

bool CTextView::TabFocusPrev()
{
    if (mTabStop && CView::TabFocusPrev()) {
        UEditText::SetSelection(mEngine, 0, mSelectAllOnFocus ? 0xFFFFFFFF : 0);
        return true;
    }
    UEditText::SetSelection(mEngine, 0, 0);
    return false;
}

void CTextView::Grow()
{
    if (GetSizing() & kGrowToFit)
        SizeToFullHeight();
}

void CTextView::SetFont(SFontDesc* font)
{
    UEditText::SetFont(mEngine, font);
    Grow();
}

void CTextView::SetFontByValues(const SFontFace& face, Int32 size, Int32 style)
{
    UEditText::SetFontByValues(mEngine, face, size, style);
    Grow();
}

void CTextView::SetFontSize(Int32 size)
{
    UEditText::SetFontSize(mEngine, size);
    Grow();
}

void CTextView::SetText(const void* text, Uint32 length)
{
    UEditText::SetText(mEngine, text, length);
    Grow();
}

void CTextView::SetTextHandle(SHandle text)
{
    UEditText::SetTextHandle(mEngine, text);
    Grow();
}

SHandle CTextView::DetachTextHandle()
{
    SHandle h = UEditText::DetachTextHandle(mEngine);
    Grow();
    return h;
}

void CTextView::InsertText(Uint32 offset, const void* text, Uint32 length, bool placeCaret)
{
    UEditText::InsertText(mEngine, offset, text, length, placeCaret);
    Grow();
}

void CTextView::DeleteText(Uint32 offset, Uint32 length, bool placeCaret)
{
    UEditText::DeleteText(mEngine, offset, length, placeCaret);
    Grow();
}

Uint32 CTextView::GetTextLength() const
{
    return UEditText::GetTextLength(mEngine);
}

void CTextView::SetTextLimit(Uint32 limit)
{
    UEditText::SetTextLimit(mEngine, limit);
}

Uint32 CTextView::GetTextLimit() const
{
    return UEditText::GetTextLimit(mEngine);
}

bool CTextView::AppendText(const void* text, Uint32 length)
{
    const Uint8* p = static_cast<const Uint8*>(text);
    if (!p || length == 0)
        return false;
    const Uint32 limit = UEditText::GetTextLimit(mEngine);
    const Uint32 have = GetTextLength();
    bool dropped = false;
    if (limit && length > limit - std::min(have, limit)) {
        Uint32 drop = have;
        if (length >= limit) {
            // only the newest bytes fit
            p += length - limit;
            length = limit;
        } else {
            // up to the first CR from the want-th byte on (have > 0 here)
            const Uint32 want = std::min(have, std::max(have + length - limit, limit / 8));
            StHandleLocker bytes(UEditText::GetTextHandle(mEngine));
            if (const void* cr = std::memchr(bytes.Data() + want - 1, '\r', have - (want - 1)))
                drop = Uint32(static_cast<const Uint8*>(cr) - bytes.Data()) + 1;
        }
        if (drop) {
            Uint32 selStart = 0, selEnd = 0;
            UEditText::GetSelection(mEngine, selStart, selEnd);
            UEditText::DeleteText(mEngine, 0, drop, false);
            UEditText::SetSelection(mEngine, selStart > drop ? selStart - drop : 0, selEnd > drop ? selEnd - drop : 0);
            dropped = true;
        }
    }
    try {
        UEditText::InsertText(mEngine, 0xFFFFFFFF, p, length, false);
    } catch (...) {
        Grow();
        throw;
    }
    Grow();
    const bool first = dropped && !mDroppedLines;
    mDroppedLines = mDroppedLines || dropped;
    return first;
}

void CTextView::SetKeyActions(Uint16 returnAction, Uint16 enterAction)
{
    mReturnAction = returnAction;
    mEnterAction = enterAction;
}
