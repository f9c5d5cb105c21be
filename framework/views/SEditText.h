// The record of one text engine: one block of Mac Roman text (CR ends a
// line) wrapped to a rectangle, with its line-start table, selection and the
// state of mouse, caret and drag. A plain record; UEditText works on it.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/base/UTypes.h"
#include "framework/ui/UFont.h"
#include "framework/ui/URect.h"
#include "framework/ui/URegion.h"

struct SDragRecord;
struct SEditText;

typedef void (*TEditTextRefreshProc)(SEditText* engine, const SRect& r);
typedef void (*TEditTextOriginProc)(SEditText* engine, Int32& dx, Int32& dy);

struct SEditText {
    SRect textRect;  // the given rectangle inset by margin; left..right is the wrap width
    SRect caretRect; // 1 pixel wide, one line high
    SRect dropRect;  // the drop caret, 2 pixels wide
    SFontDesc* font; // owned; nil: the default font
    Uint16 lineHeight;
    bool linesValid : 1;
    bool regionValid : 1;
    bool caretValid : 1;
    bool active : 1;
    bool tracking : 1;
    bool mouseInside : 1;
    bool caretShown : 1;
    bool editable : 1;
    bool selectable : 1;
    bool dragPending : 1;
    bool dropShown : 1;
    Int16 savedCursor;
    Uint32 selStart, selEnd; // selStart <= selEnd <= textLength
    Uint32 dropOffset;
    Uint32 anchor;
    Uint32 clickStart, clickEnd;
    Uint32 lastClickTime;
    Uint32 lastClickOffset;
    Uint32 clickCount;
    SRegion highlightRgn; // owned
    SPoint mouseDownPt;
    SDragRecord* ownDrag;
    TEditTextRefreshProc refreshProc;
    TEditTextOriginProc originProc;
    void* refCon; // the owner (a view)
    SHandle textH; // owned; the bytes, no terminator
    Uint32 textLength;
    Uint32 textLimit; // the most bytes the text holds; 0: as many as a handle
    Uint32 lineCount; // 0 after a failed lay-out
    // Owned: u32 entries, entry i the first byte of line i, entry lineCount
    // the text length; when the text ends in CR the last line is empty.
    SHandle lineStarts;
    // The last line's width while bytes appended would continue it (-1: not
    // known); true with the table.
    Int32 openWidth;
    Uint16 margin;
};
