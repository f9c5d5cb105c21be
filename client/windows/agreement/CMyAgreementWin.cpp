/*
 * Builds the agreement window in stages and sizes it to its content. The constructor makes an
 * empty root 10 high; SetBanner puts the banner and both buttons in it, and SetText then moves the
 * banner under the notice, adds the text and places the buttons anew. Either step can give the
 * window its final height, so each one centres it again.
 */
#include "client/windows/agreement/CMyAgreementWin.h"

#include "framework/base/UPString.h"
#include "framework/ui/UAlert.h"
#include "framework/ui/UFont.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

#include <algorithm>

namespace {

// The literal is split after \xD2 because a hex escape takes in every hex digit that follows, and
// the A of Agree is one.
constexpr char kNotice[] = "Please read this agreement carefully.  By clicking on the \xD2" "Agree\xD3"
                           " button, you are agreeing to be bound by the terms of this agreement.";
constexpr Uint16 kTextScrollerOptions = 0x6a;
constexpr Uint16 kInnerScrollerOptions = 0x10;

CButtonView* NewButton(CViewHandler* owner, const SRect& r, const char* title, Uint32 id)
{
    auto* b = new CButtonView(owner, r);
    b->SetTitle(title, Uint32(std::char_traits<char>::length(title)));
    b->SetID(id);
    b->SetVisible(true);
    return b;
}

} // namespace

CMyAgreementWin::CMyAgreementWin() : CMyBannerWin({0, 0, 430, 10}, kWindowLayerModal, 0, 0)
{
    SetTitle("Agreement"_pstr);
    mRoot = new CContainerView(this, {0, 0, 430, 10});
    mRoot->SetVisible(true);
}

CMyAgreementWin::~CMyAgreementWin() = default;

bool CMyAgreementWin::SetBanner(SHandle data, Uint32 kind, CPstr url, CPstr comment)
{
    if (!CMyBannerWin::SetBanner(data, kind, url, comment, 10))
        return false;
    SRect win;
    GetBounds(win);
    // The 50 below the banner hold the buttons: 14 free, 24 of button, 12 free.
    win.bottom = win.top + mBannerScroller->GetBounds().bottom + 50;
    SetWindowBounds(win);
    SetAutoBounds(kPlaceCentre, 0);
    GetBounds(win);
    const Int32 half = win.Width() / 2, h = win.Height();
    // A repeated call replaces the buttons instead of stacking new ones over them; deleting a null
    // pointer does nothing.
    delete mAgree;
    delete mDisagree;
    mAgree = NewButton(mRoot, {half - 87, h - 36, half - 15, h - 12}, "Agree", 1);
    mDisagree = NewButton(mRoot, {half + 15, h - 36, half + 87, h - 12}, "Disagree", 2);
    return true;
}

// Call it once per window: each call adds another icon, notice and text scroller.
void CMyAgreementWin::SetText(SHandle text)
{
    SRect win;
    GetBounds(win);
    const Int32 w = win.Width(), half = w / 2;

    auto* icon = new CIconView(mRoot, {10, 8, 42, 40});
    icon->SetIconID(kAlertIconCaution);
    icon->SetVisible(true);
    auto* notice = new CLabelView(mRoot, {50, 8, w - 10, 60});
    notice->SetText(kNotice, sizeof(kNotice) - 1);
    notice->SetVisible(true);

    Int32 y = 62;
    if (mBannerScroller) {
        SRect b = mBannerScroller->GetBounds();
        const Int32 bh = b.Height();
        mBannerScroller->SetBounds({b.left, 62, b.right, 62 + bh});
        // A banner 60 high now lies from 62 to 122, and the text starts at 132.
        y = 62 + bh + 10;
        // Agree moves to the end of the text, inside the scrolled container, so the one under the
        // banner goes. Disagree stays in the root and is only moved below.
        delete mAgree;
        mAgree = nullptr;
    }

    mTextScroller = new CScrollerView(mRoot, {10, y, w - 10, y + 10});
    mTextScroller->SetOptions(kTextScrollerOptions);
    mTextScroller->SetCanFocus(true);
    const Int32 vw = mTextScroller->GetVisibleWidth();
    auto* inner = new CContainerView(mTextScroller, {0, 0, vw, 10});
    inner->SetCanFocus(true);
    inner->SetVisible(true);
    CTextView* view = nullptr;
    CScrollerView* textScroller = CTextView::NewScrolling(inner, {0, 0, 10, 10}, kInnerScrollerOptions, &view);
    mTextView = view;
    view->SetFontByValues(SFontFace(kFontFixed), 12, 0);
    UEditText::SetEditable(view->GetEngine(), false);
    view->SetSelectAllOnFocus(false);
    textScroller->SetCanFocus(true);
    textScroller->SetVisible(true);
    view->SetTextHandle(text);
    view->SizeToFullHeight();

    // The height that shows the whole text: how far the inner scroller can go.
    textScroller->SetBounds({-2, 0, vw + 2, 10});
    textScroller->ScrollToBottom();
    Int32 sh = 0, sv = 0;
    textScroller->GetScrollPosition(sh, sv);
    textScroller->ScrollToTop();
    // In a scroller 10 high, a text of 300 can be scrolled by 290, and 290 + 10 gives its height
    // back.
    const Int32 th = sv + 10;
    textScroller->SetBounds({-2, -2, vw + 2, th});
    inner->SetBounds({0, 0, vw, th + 50});
    // The container starts about 11 to the right of the window's edge, so the button is centred on
    // half - 12 to look centred in the window.
    mAgree = NewButton(inner, {half - 48, th + 14, half + 24, th + 38}, "Agree", 1);

    // With y = 62, a text of 100 gives a window 266 high, and the scroller below gets 154 for a
    // container of 150. A text of 500 would need 666 and is held to 400, so the user scrolls down
    // to reach Agree.
    win.bottom = win.top + std::min<Int32>(y + th + 104, 400);
    SetWindowBounds(win);
    SetAutoBounds(kPlaceCentre, 0);
    GetBounds(win);
    const Int32 h = win.Height();
    mTextScroller->SetBounds({11, y, w - 10, h - 50});
    if (mDisagree)
        mDisagree->SetBounds({half - 36, h - 36, half + 36, h - 12});
    else
        mDisagree = NewButton(mRoot, {half - 36, h - 36, half + 36, h - 12}, "Disagree", 2);
    mTextScroller->SetVisible(true);
}
