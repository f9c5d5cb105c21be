#include "client/windows/servers/CMyServerWindow.h"

#include "client/app/MyAppFonts.h"
#include "client/app/MyClientIDs.h"
#include "client/views/MyIconButtons.h"
#include "client/windows/servers/MyServerTags.h"
#include "client/windows/servers/CMyServerTreeView.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/ui/UFont.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/SEditText.h"
#include "framework/views/UEditText.h"

namespace {

constexpr Int32 kWidth = 330;
constexpr Int32 kHeight = 334;

SRect CentredContent()
{
    return {0, 0, kWidth, kHeight};
}

} // namespace

CMyServerWindow::CMyServerWindow(CWindow* owner)
    : CWindow(CentredContent(), kWindowLayerDocument, 7, 0, owner)
{
    SetIcon(233);
    SetTitle("Servers"_pstr);
    UWindow::SetSizeLimits(GetRecord(), 300, 150, 32767, 32767);
    SetAutoBounds(kPlaceCentre, 0);

    auto* panel = new CContainerView(this, {0, 0, kWidth, kHeight});
    SFontDesc* font = UFont::New(SFontFace(kFontSystem), 9, 0);

    auto* label = new CLabelView(panel, {88, 8, 135, 24}, "Search:"_pstr, UFont::Clone(font));
    label->SetVisible(true);
    mCounter = new CLabelView(panel, {222, 8, 275, 24}, "0/0"_pstr, UFont::Clone(font));
    mCounter->SetSizing(kSizeLeftFollowsRight | kSizeRightFollowsRight);
    mCounter->SetVisible(true);

    CScrollerView* searchScroller = CTextView::NewScrolling(panel, {140, 2, 216, 28}, kScrollerBevelFrame, &mSearch);
    searchScroller->SetSizing(kSizeRightFollowsRight);
    mSearch->SetSizing(Uint8(mSearch->GetSizing() | kSizeRightFollowsRight));
    mSearch->SetKeyActions(kTextKeyHit, kTextKeyIgnore);
    mSearch->SetTag(kTagServerSearch);
    if (gAppFont1)
        mSearch->SetFont(UFont::Clone(gAppFont1));
    mSearch->SetVisible(true);
    searchScroller->SetVisible(true);
    UFont::Dispose(font);

    MyIconButtons::New(panel, {3, 3, 27, 27}, kCmdConnect, kCmdConnect, 411, "Connect to Server");
    MyIconButtons::New(panel, {30, 3, 54, 27}, kTagAddTracker, 0, 232, "Add Tracker");
    MyIconButtons::New(panel, {57, 3, 81, 27}, kCmdRefresh, kCmdRefresh, 205, "Refresh");
    mDelete = MyIconButtons::New(panel, {303, 3, 327, 27}, kCmdDelete, kCmdDelete, 212, "Delete");
    mDelete->SetSizing(kSizeLeftFollowsRight | kSizeRightFollowsRight);
    mDelete->SetEnabled(false);

    mScroller = new CScrollerView(panel, {-2, 30, 332, 336}, 0x6B, 0);
    mScroller->SetSizing(kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    mScroller->SetCanFocus(true);
    SRect visible;
    mScroller->GetViewVisibleBounds(nullptr, visible);
    mTree = new CMyServerTreeView(mScroller, {0, 0, visible.right - visible.left, visible.bottom - visible.top}, this);
    mTree->SetSizing(kSizeHeightFollowsContent | kSizeWidthFollowsContent);
    mTree->SetTag(kTagServerTree);
    mTree->SetItemBehaviour(0x61);
    mTree->SetCanFocus(true);
    mTree->SetVisible(true);
    mScroller->SetVisible(true);
    panel->SetVisible(true);
}

CMyServerWindow::~CMyServerWindow() = default;

void CMyServerWindow::HandleZoom()
{
    SRect bounds;
    GetBounds(bounds);
    Int32 width = 0, height = 0;
    mTree->GetFullSize(width, height);
    SRect ideal = {bounds.left, bounds.top, bounds.left + width + 15, bounds.top + height + 46};
    if (UWindow::GetZoomBounds(GetRecord(), {ideal.right - ideal.left, ideal.bottom - ideal.top}, ideal))
        SetWindowBounds(ideal);
}

void CMyServerWindow::GetSearchText(Uint8* out) const
{
    out[0] = 0;
    SEditText* engine = mSearch ? mSearch->GetEngine() : nullptr;
    if (!engine)
        return;
    out[0] = Uint8(UEditText::GetText(engine, out + 1, 255));
}
