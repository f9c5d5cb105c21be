/*
 * Builds the chat text and the entry field, each inside its own scroller, and applies one font
 * setting to both. NewChatText and NewEntry return the scroller and hand the text view back
 * through the last argument, which they read at once, so it must not be null.
 */
#include "client/windows/chat/MyChatParts.h"

#include "client/app/SMyFontInfo.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UKeyboard.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

namespace MyChatParts {

CScrollerView* NewChatText(CViewHandler* owner, const SRect& bounds, CTextView** outText)
{
    CScrollerView* scroller =
        CTextView::NewScrolling(owner, bounds, kScrollerVerticalBar | kScrollerBevelFrame, outText);
    CTextView* text = *outText;
    text->SetFontByValues(SFontFace(kFontFixed), 12, 0);
    UEditText::SetEditable(text->GetEngine(), false);
    // Keeps a focus change from selecting the whole text, which may be as long as 64 MiB.
    text->SetSelectAllOnFocus(false);
    text->SetTextLimit(kChatTextLimit);
    scroller->SetVisible(true);
    return scroller;
}

CScrollerView* NewEntry(CViewHandler* owner, const SRect& bounds, Uint32 id, CTextView** outEntry)
{
    CScrollerView* scroller = CTextView::NewScrolling(owner, bounds, kScrollerBevelFrame, outEntry);
    CTextView* entry = *outEntry;
    entry->SetFontByValues(SFontFace(kFontFixed), 12, 0);
    // The hits raised by the key actions set below carry this id.
    entry->SetID(id);
    entry->SetKeyActions(kTextKeyHit, kTextKeyHit);
    scroller->SetVisible(true);
    return scroller;
}

void ApplyFont(const SMyFontInfo& font, CScrollerView* chatScroller, CTextView* chat, CScrollerView* entryScroller,
               CTextView* entry)
{
    // The background belongs to the scrollers and the text colour to the text engines, so one
    // setting passes through different objects.
    chatScroller->SetBackColor(font.backColor);
    entryScroller->SetBackColor(font.backColor);
    UEditText::SetTextColor(chat->GetEngine(), font.textColor);
    UEditText::SetTextColor(entry->GetEngine(), font.textColor);
    chat->SetFontSize(font.size);
    entry->SetFontSize(font.size);
}

bool IsEscape(const SKeyEvent& event)
{
    return event.keyCode == kKeyCodeEscape;
}

void EmptyEntry(CTextView* entry)
{
    if (entry && entry->GetTextLength())
        entry->DeleteText(0, entry->GetTextLength(), true);
}

} // namespace MyChatParts
