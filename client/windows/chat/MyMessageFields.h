// The parts the message windows share: a scrolling text field in Courier
// New 12 (read-only or not, grey or not) and a label with a text.
#pragma once

#include "framework/base/UTypes.h"
#include "framework/ui/URect.h"

class CContainerView;
class CLabelView;
class CScrollerView;
class CTextView;

namespace MyMessageFields {

enum : Uint32 {
    kFieldReadOnly = 0x01,
    kFieldGrey = 0x02,
    kFieldPassKeys = 0x04,    // Return and keypad Enter go to the window's buttons
    kFieldNoSelectAll = 0x08, // Tab puts the caret first instead of selecting all
    kFieldHidden = 0x10,
};

// A vertical bar and a bevel; the text view wraps and grows with its text.
CScrollerView* NewField(CContainerView* root, const SRect& bounds, Uint32 flags, CTextView** outText,
                        Uint8 sizing = 0);
CLabelView* NewLabel(CContainerView* root, const SRect& bounds, const char* text, Uint8 sizing = 0);

} // namespace MyMessageFields
