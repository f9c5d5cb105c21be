// The text view as the client core feeds it (chat texts, the message board).
// The view toolkit implements it in place.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/base/UTypes.h"

enum { kViewStateActive = 4 }; // the view holds the keyboard focus

class CTextView {
public:
    virtual ~CTextView() = default;
    virtual Uint32 GetTextLength() const = 0;
    // Replaces the text.
    virtual void SetText(const void* text, Uint32 length) = 0;
    // offset -1: the end; flag 0.
    virtual void InsertText(Int32 offset, const void* text, Uint32 length, Uint8 flag) = 0;
    virtual Uint16 GetState() const = 0;
    // CView::SizeToFullHeight.
    virtual void SizeToFullHeight() = 0;
    // Hands the text over as a new handle (null when empty) and leaves the
    // view empty; the caller disposes the handle.
    virtual SHandle DetachTextHandle() = 0;
};
