// What the public and private chat windows share: the read-only chat text,
// the one-line entry field, the font setting applied to both, Escape.
#pragma once

#include "framework/base/UTypes.h"
#include "framework/ui/URect.h"

class CScrollerView;
class CTextView;
class CViewHandler;
struct SKeyEvent;
struct SMyFontInfo;

namespace MyChatParts {

// The most a chat text keeps: past it its oldest lines make room for new ones
// (the chat log keeps every line). About a million lines; making room moves
// the whole text once per eighth of it, a few milliseconds.
inline constexpr Uint32 kChatTextLimit = 64u << 20;

// The chat text in a scroller with a vertical bar and a bevel, read-only,
// Courier New 12, holding at most kChatTextLimit bytes; both shown.
CScrollerView* NewChatText(CViewHandler* owner, const SRect& bounds, CTextView** outText);
// The entry field in a bevelled scroller without bars, sending hit id on
// Return and keypad Enter (kind 2 with Alt); both shown.
CScrollerView* NewEntry(CViewHandler* owner, const SRect& bounds, Uint32 id, CTextView** outEntry);
// Text colour and size to both texts, the background to both scrollers.
void ApplyFont(const SMyFontInfo& font, CScrollerView* chatScroller, CTextView* chat, CScrollerView* entryScroller,
               CTextView* entry);
bool IsEscape(const SKeyEvent& event);
void EmptyEntry(CTextView* entry);

} // namespace MyChatParts
