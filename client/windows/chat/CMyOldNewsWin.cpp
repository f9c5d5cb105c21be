/*
 * Lays out a button strip above a read-only text that grows with the window. The constructor
 * leaves the text empty and fixes its face; the board's content is put in through GetBoardText,
 * and SetTextFont can change the colours and the size later.
 */
#include "client/windows/chat/CMyOldNewsWin.h"

#include "client/app/MyClientIDs.h"
#include "client/app/SMyFontInfo.h"
#include "framework/base/UPString.h"
#include "framework/ui/UFont.h"
#include "framework/views/CBoxView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

namespace {

constexpr Int32 kWidth = 370, kHeight = 300;

} // namespace

CMyOldNewsWin::CMyOldNewsWin(CWindow* parent) : CWindow({0, 0, kWidth, kHeight}, kWindowLayerDocument, 5, 0, parent)
{
    SetIcon(413);
    auto* root = new CContainerView(this, {0, 0, kWidth, kHeight});
    root->SetVisible(true);
    auto* strip = new CBoxView(root, {0, 0, kWidth, 30});
    strip->SetStyle(2);
    strip->SetSizing(kSizeRightFollowsRight);
    strip->SetVisible(true);
    auto* post = new CIconButtonView(root, {3, 3, 27, 27});
    post->SetIconID(223);
    post->SetID(kCmdPostMessage);
    post->SetTooltipText("Post a Message"_pstr, nullptr);
    post->SetVisible(true);
    // The scroller reaches 2 past the left, right and bottom edges and 2 up into the strip, so its
    // frame does not show as a border inside the window.
    mScroller = CTextView::NewScrolling(root, {-2, 28, kWidth + 2, kHeight + 2},
                                        kScrollerVerticalBar | kScrollerPlainFrame, &mText);
    // The right and bottom edges follow the window's, so a larger window shows more text while the
    // strip keeps its height.
    mScroller->SetSizing(kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    mText->SetFontByValues(SFontFace(kFontFixed), 12, 0);
    UEditText::SetEditable(mText->GetEngine(), false);
    mText->SetSelectAllOnFocus(false);
    mScroller->SetVisible(true);
    root->SetFocusView(mScroller);
}

// The background belongs to the scroller, the text colour to the engine and the size to the view,
// so each is set in its own place.
void CMyOldNewsWin::SetTextFont(const SMyFontInfo& font)
{
    mScroller->SetBackColor(font.backColor);
    UEditText::SetTextColor(mText->GetEngine(), font.textColor);
    mText->SetFontSize(font.size);
}
