// The view of plain text: chat histories and entry lines, messages, news,
// the fields of dialogs. It owns one text engine, keeps it active exactly
// while it holds the focus and is enabled, blinks its caret, grows to its
// text and reports Return, keypad Enter and the first change as hits.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/base/UTypes.h"
#include "framework/ui/CView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/SEditText.h"

enum { kViewStateActive = kViewActive }; // the view holds the keyboard focus

// What Return and keypad Enter do.
enum : Uint16 {
    kTextKeyIgnore = 0, // left to the window (its default button)
    kTextKeyEdit = 1,   // to the engine: an editable text takes a CR
    kTextKeyHit = 2,    // hit 1, or 2 with alt
};

// The hits a text view sends, all with part 1 and value 0.
enum : Uint32 {
    kTextHitReturn = 1,
    kTextHitReturnAlt = 2,
    kTextHitChanged = 3,
};

class CTextView : public CView {
public:
    // The sizing bit that makes the height follow the text.
    static constexpr Uint8 kGrowToFit = kSizeHeightFollowsContent;

    // The usual text view: inside a new scroller (margin 2) of the given
    // options, as wide and high as its visible area, growing with its text
    // and following the scroller's width. The scroller is the caller's.
    static CScrollerView* NewScrolling(CViewHandler* owner, const SRect& bounds, Uint16 options,
                                       CTextView** outView = nullptr);

    CTextView(CViewHandler* owner, const SRect& bounds, Uint16 margin);
    ~CTextView() override;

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
    bool IsDragSource(const void* dragRecord) override;
    void DragEnter(const SMouseEvent& event) override;
    void DragMove(const SMouseEvent& event) override;
    void DragLeave(const SMouseEvent& event) override;
    bool Drop(const SMouseEvent& event) override;
    void Timer(STimer* timer) override;
    Int32 GetFullHeight() override;
    bool SetState(Uint16 state) override;
    bool TabFocusNext() override;
    bool TabFocusPrev() override;

    SEditText* GetEngine() const { return mEngine; }
    // These regrow a grow-to-fit view.
    void SetFont(SFontDesc* font);
    void SetFontByValues(const SFontFace& face, Int32 size, Int32 style);
    void SetFontSize(Int32 size);
    void SetText(const void* text, Uint32 length);
    void SetTextHandle(SHandle text);
    // The caller disposes the handle; the view is left empty.
    SHandle DetachTextHandle();
    // offset 0xFFFFFFFF: the end.
    void InsertText(Uint32 offset, const void* text, Uint32 length, bool placeCaret);
    void DeleteText(Uint32 offset, Uint32 length, bool placeCaret);
    Uint32 GetTextLength() const;
    // A text of at most limit bytes (0: as many as a handle holds). Text
    // appended past it makes room first: the oldest lines go whole (each up
    // to and with its CR), at least an eighth of the limit at once, so that
    // room is made seldom. An edit that still does not fit fails and changes
    // nothing.
    void SetTextLimit(Uint32 limit);
    Uint32 GetTextLimit() const;
    // Appends at the end within the limit; true only the first time it
    // dropped lines to make room (for telling the user once).
    bool AppendText(const void* text, Uint32 length);

    void SetKeyActions(Uint16 returnAction, Uint16 enterAction);
    void SetTabStop(bool tabStop) { mTabStop = tabStop; }
    // On (the default), a view that gets the focus by Tab selects its whole
    // text; off, the caret goes before the first character.
    void SetSelectAllOnFocus(bool on) { mSelectAllOnFocus = on; }
    bool IsBlinking() const { return mBlinkTimer != nullptr; }

private:
    static void RefreshProc(SEditText* engine, const SRect& r);
    static void OriginProc(SEditText* engine, Int32& dx, Int32& dy);
    void UpdateActivity();
    void Grow();
    bool KeyAction(Uint16 action, const SKeyEvent& event);
    void NoteChange();

    SEditText* mEngine = nullptr;
    STimer* mBlinkTimer = nullptr;
    Uint16 mReturnAction = kTextKeyEdit;
    Uint16 mEnterAction = kTextKeyIgnore;
    bool mTabStop = true;
    bool mSelectAllOnFocus = true;
    bool mDroppedLines = false;
};
