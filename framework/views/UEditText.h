// The text engine: its record's life and its line layout. The layout
// primitives work on the raw parts (measuring context with the font selected,
// text handle, line-start table, wrap width, line count); the edit primitives
// re-lay out only from the line before the edit until the new breaks meet the
// old ones, and always leave the same table a full lay-out would give.
#pragma once

#include "framework/views/SEditText.h"

struct SColor;
struct SGraphicsContext;
struct SKeyEvent;
struct SMouseEvent;

// Every operation but Dispose, GetText, GetTextRange, GetTextHeight, Draw and
// IsOwnDrag fails with 1/2 for a nil engine. Offsets are byte offsets;
// 0xFFFFFFFF stands for the end of the text.
namespace UEditText {
    SEditText* New(const SRect& r, Uint16 margin);
    void Dispose(SEditText* engine);

    // Operations (UEditText.cpp, UEditTextEdit.cpp, UEditTextDraw.cpp).
    void SetBounds(SEditText* engine, const SRect& r);
    Uint32 GetTextHeight(SEditText* engine);
    // Takes the font (a locked one is never freed); the engine's own font again
    // only redraws.
    void SetFont(SEditText* engine, SFontDesc* font);
    void SetFontByValues(SEditText* engine, const SFontFace& face, Int32 size, Int32 style);
    SFontDesc* GetFont(SEditText* engine);
    // Without a font of its own the engine first takes a copy of the default.
    void SetFontSize(SEditText* engine, Int32 size);
    void SetTextColor(SEditText* engine, const SColor& color);
    void SetText(SEditText* engine, const void* data, Uint32 length);
    Uint32 GetText(SEditText* engine, void* buffer, Uint32 max);
    Uint32 GetTextRange(SEditText* engine, Uint32 offset, Uint32 count, void* buffer, Uint32 bufferSize);
    void SetTextHandle(SEditText* engine, SHandle text);
    SHandle GetTextHandle(SEditText* engine);
    // The caller owns the handle; the engine is left empty.
    SHandle DetachTextHandle(SEditText* engine);
    void InsertText(SEditText* engine, Uint32 offset, const void* data, Uint32 length, bool placeCaret);
    void ReplaceText(SEditText* engine, Uint32 offset, Uint32 length, const void* data, Uint32 newLength,
                     bool placeCaret);
    void DeleteText(SEditText* engine, Uint32 offset, Uint32 length, bool placeCaret);
    // Where the run begins afterwards.
    Uint32 MoveText(SEditText* engine, Uint32 offset, Uint32 length, Uint32 target, bool placeCaret);
    // The most bytes the text may hold (0: as many as a handle holds); an
    // edit past it fails with the memory error and changes nothing.
    void SetTextLimit(SEditText* engine, Uint32 limit);
    Uint32 GetTextLimit(SEditText* engine);
    bool IsEmpty(SEditText* engine);
    Uint32 GetTextLength(SEditText* engine);
    void SetSelection(SEditText* engine, Uint32 a, Uint32 b);
    void GetSelection(SEditText* engine, Uint32& outStart, Uint32& outEnd);
    bool SetActive(SEditText* engine, bool active);
    void SetEditable(SEditText* engine, bool editable);
    bool IsEditable(SEditText* engine);
    void Blink(SEditText* engine);
    // False (and nothing written) while the selection is not empty.
    bool GetCaretRect(SEditText* engine, SRect& out);
    void Copy(SEditText* engine);
    void Draw(SEditText* engine, SGraphicsContext* ctx, const SRect& update);
    void SetRefreshProc(SEditText* engine, TEditTextRefreshProc proc);
    void SetOriginProc(SEditText* engine, TEditTextOriginProc proc);
    void SetRefCon(SEditText* engine, void* refCon);
    void* GetRefCon(SEditText* engine);

    // Input (UEditTextInput.cpp).
    bool KeyDown(SEditText* engine, const SKeyEvent& event);
    void MouseDown(SEditText* engine, const SMouseEvent& event);
    void MouseUp(SEditText* engine, const SMouseEvent& event);
    void MouseMove(SEditText* engine, const SMouseEvent& event);
    void MouseEnter(SEditText* engine, const SMouseEvent& event);
    void MouseLeave(SEditText* engine, const SMouseEvent& event);
    // Drops (UEditTextDrag.cpp); the event carries the drag record.
    void DragEnter(SEditText* engine, const SMouseEvent& event);
    void DragMove(SEditText* engine, const SMouseEvent& event);
    void DragLeave(SEditText* engine);
    bool Drop(SEditText* engine, const SMouseEvent& event);
    // Whether the drag is the one this engine started from its selection.
    bool IsOwnDrag(SEditText* engine, SDragRecord* drag);
    // Whether a range of text may be handed to the desktop: an http:// or
    // https:// link (scheme in any case) of graphic ASCII only.
    bool IsWebLink(const Uint8* text, Uint32 length);

    // Lays the whole text out when the table is not valid; on failure the
    // line count is 0 and the next use tries again.
    void EnsureLayout(SEditText* engine);
    void UpdateLineHeight(SEditText* engine);
    // The line holding the offset; the line count for an offset at or past the end.
    Uint32 OffsetToLine(SEditText* engine, Uint32 offset);
    // The start and end of the line holding the offset (the last line past the end).
    void GetLineRange(SEditText* engine, Uint32 offset, Uint32& outStart, Uint32& outEnd);

    // Geometry, in the coordinates of textRect (UEditTextGeometry.cpp).
    void OffsetToPoint(SEditText* engine, Uint32 offset, SPoint& out);
    Uint32 PointToOffset(SEditText* engine, const SPoint& p);
    void UpdateCaretRect(SEditText* engine);
    void UpdateHighlightRegion(SEditText* engine);
    void RangeToRegion(SEditText* engine, Uint32 a, Uint32 b, SRegion region);
    void GetRangeBounds(SEditText* engine, Uint32 a, Uint32 b, SRect& out);
    // False when the selection already was (a, b); the refresh rect is the
    // smallest area to redraw.
    bool ChangeSelection(SEditText* engine, Uint32 a, Uint32 b, SRect* outRefresh = nullptr);
    void ClampSelection(SEditText* engine);
    void SetHighlight(SEditText* engine, bool show);
    void ShowDropCaret(SEditText* engine, Uint32 offset);
    void RefreshAll(SEditText* engine);
    void GetWordRange(SEditText* engine, Uint32 offset, Uint32& outStart, Uint32& outEnd);
    // Drags the selected text out from the mouse-down point and returns when
    // the drag ends (UEditTextDrag.cpp).
    void DragSelection(SEditText* engine, const SPoint& point);

    // A wrap width of 0 or less ends lines only after CR. openWidth, where
    // given, is the width of the last line while bytes appended at the end
    // would continue it (-1: not known, or no wrap width): the lay-out and
    // every edit write it, and an insert at the end resumes measuring from
    // it instead of measuring that line again.
    void LowLayout(SGraphicsContext* ctx, SHandle text, SHandle table, Int32 width, Uint32* lineCount,
                   Int32* openWidth = nullptr);
    bool LowInsert(SGraphicsContext* ctx, SHandle text, SHandle table, Int32 width, Uint32* lineCount,
                   Uint32 offset, const void* data, Uint32 length, Uint32* firstChanged = nullptr,
                   Uint32* lastChanged = nullptr, Int32* openWidth = nullptr);
    bool LowDelete(SGraphicsContext* ctx, SHandle text, SHandle table, Int32 width, Uint32* lineCount,
                   Uint32 offset, Uint32 length, Uint32* firstChanged = nullptr, Uint32* lastChanged = nullptr,
                   Int32* openWidth = nullptr);
    bool LowReplace(SGraphicsContext* ctx, SHandle text, SHandle table, Int32 width, Uint32* lineCount,
                    Uint32 offset, Uint32 oldLength, const void* data, Uint32 newLength,
                    Uint32* firstChanged = nullptr, Uint32* lastChanged = nullptr, Int32* openWidth = nullptr);
    // The line of an offset in a table of lineCount lines (binary search).
    Uint32 FindLine(const Uint32* entries, Uint32 lineCount, Uint32 offset);
}
