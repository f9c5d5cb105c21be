// The masked one-line field for passwords. It keeps the real characters
// itself and lets its engine show one asterisk for each, so the shown text,
// the clipboard and drags only ever see asterisks. A filler can stand for a
// password that is set but not shown; the first edit replaces it.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/ui/CView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/SEditText.h"

// What SetText, paste and the filler keep at most.
constexpr Uint32 kPasswordMaxLength = 256;

class CPasswordTextView : public CView {
public:
    CPasswordTextView(CViewHandler* owner, const SRect& bounds);
    // The field inside a new scroller (margin 2) of the given options, as
    // large as its visible area. The scroller is the caller's.
    static CScrollerView* NewScrolling(CViewHandler* owner, const SRect& bounds, Uint16 options,
                                       CPasswordTextView** outView = nullptr);
    ~CPasswordTextView() override;

    bool SetBounds(const SRect& bounds) override;
    bool SetEnabled(bool enabled) override;
    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    void MouseDown(const SMouseEvent& event) override;
    void MouseUp(const SMouseEvent& event) override;
    void MouseEnter(const SMouseEvent& event) override;
    void MouseMove(const SMouseEvent& event) override;
    void MouseLeave(const SMouseEvent& event) override;
    bool KeyDown(const SKeyEvent& event) override;
    void KeyUp(const SKeyEvent& event) override;
    bool KeyRepeat(const SKeyEvent& event) override;
    void Timer(STimer* timer) override;
    bool SetState(Uint16 state) override;
    bool TabFocusNext() override;
    bool TabFocusPrev() override;

    // At most kPasswordMaxLength bytes are kept; the filler stays as it is.
    void SetText(const void* data, Uint32 length);
    bool IsEmpty() const;
    // Fills the field's width with asterisks standing for filler bytes.
    void SetPlaceholder();
    bool IsPlaceholder() const { return mPlaceholder; }
    // The real characters; the view keeps the handle.
    SHandle GetTextHandle() const { return mRealText; }
    void SetKeyActions(Uint16 returnAction, Uint16 enterAction);
    // The asterisks, for drawing and tests.
    const SEditText* GetEngine() const { return mEngine; }
    bool IsBlinking() const { return mBlinkTimer != nullptr; }

private:
    static void RefreshProc(SEditText* engine, const SRect& r);
    void UpdateActivity();
    void SetBoth(const void* data, Uint32 length);
    bool ReturnKey(Uint16 action, const SKeyEvent& event);
    bool Edit(const SKeyEvent& event, bool& reachedEngine);
    void Paste();

    SEditText* mEngine = nullptr;
    STimer* mBlinkTimer = nullptr;
    SHandle mRealText = nullptr;
    bool mPlaceholder = false;
    Uint16 mReturnAction = 0;
    Uint16 mEnterAction = 0;
};
