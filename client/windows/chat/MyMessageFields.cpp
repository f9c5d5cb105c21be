/*
 * Makes the text fields and labels of the message windows. NewField starts from an editable
 * scrolling text and lets each flag change one property, so flags combine freely: 0x03 gives a
 * field that is both read-only and grey.
 */
#include "client/windows/chat/MyMessageFields.h"

#include "framework/ui/UFont.h"
#include "framework/ui/UGraphics.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

#include <cstring>

namespace MyMessageFields {

CScrollerView* NewField(CContainerView* root, const SRect& bounds, Uint32 flags, CTextView** outText, Uint8 sizing)
{
    CTextView* text = nullptr;
    CScrollerView* scroller = CTextView::NewScrolling(root, bounds, kScrollerVerticalBar | kScrollerBevelFrame, &text);
    scroller->SetSizing(sizing);
    text->SetFontByValues(SFontFace(kFontFixed), 12, 0);
    if (flags & kFieldReadOnly)
        UEditText::SetEditable(text->GetEngine(), false);
    // 0x7F7F is about half of the 16-bit maximum 0xFFFF, in equal parts of red, green and blue.
    if (flags & kFieldGrey)
        UEditText::SetTextColor(text->GetEngine(), {0x7F7F, 0x7F7F, 0x7F7F});
    if (flags & kFieldPassKeys)
        text->SetKeyActions(kTextKeyIgnore, kTextKeyIgnore);
    if (flags & kFieldNoSelectAll)
        text->SetSelectAllOnFocus(false);
    scroller->SetVisible(!(flags & kFieldHidden));
    // The caller may pass null when it needs only the scroller.
    if (outText)
        *outText = text;
    return scroller;
}

CLabelView* NewLabel(CContainerView* root, const SRect& bounds, const char* text, Uint8 sizing)
{
    auto* label = new CLabelView(root, bounds);
    // A null text leaves the label without one, to be set later through the returned pointer.
    if (text)
        label->SetText(text, Uint32(std::strlen(text)));
    label->SetSizing(sizing);
    label->SetVisible(true);
    return label;
}

} // namespace MyMessageFields
