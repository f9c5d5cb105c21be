// The text engine: its record's life and its line layout. The layout
// primitives work on the raw parts (measuring context with the font selected,
// text handle, line-start table, wrap width, line count); the edit primitives
// re-lay out only from the line before the edit until the new breaks meet the
// old ones, and always leave the same table a full lay-out would give.
#pragma once

#include "framework/views/SEditText.h"

struct SGraphicsContext;

namespace UEditText {
    SEditText* New(const SRect& r, Uint16 margin);
    void Dispose(SEditText* engine);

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

    // A wrap width of 0 or less ends lines only after CR.
    void LowLayout(SGraphicsContext* ctx, SHandle text, SHandle table, Int32 width, Uint32* lineCount);
    bool LowInsert(SGraphicsContext* ctx, SHandle text, SHandle table, Int32 width, Uint32* lineCount,
                   Uint32 offset, const void* data, Uint32 length, Uint32* firstChanged = nullptr,
                   Uint32* lastChanged = nullptr);
    bool LowDelete(SGraphicsContext* ctx, SHandle text, SHandle table, Int32 width, Uint32* lineCount,
                   Uint32 offset, Uint32 length, Uint32* firstChanged = nullptr, Uint32* lastChanged = nullptr);
    bool LowReplace(SGraphicsContext* ctx, SHandle text, SHandle table, Int32 width, Uint32* lineCount,
                    Uint32 offset, Uint32 oldLength, const void* data, Uint32 newLength,
                    Uint32* firstChanged = nullptr, Uint32* lastChanged = nullptr);
    // The line of an offset in a table of lineCount lines (binary search).
    Uint32 FindLine(const Uint32* entries, Uint32 lineCount, Uint32 offset);
}
