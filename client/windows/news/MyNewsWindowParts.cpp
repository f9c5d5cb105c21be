#include "client/windows/news/MyNewsWindowParts.h"

#include "client/app/SMyFontInfo.h"
#include "client/views/MyIconButtons.h"
#include "client/windows/files/CMyItemsWin.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

#include <cstring>

namespace MyNewsWindowParts {

CContainerView* MakeFrame(CMyItemsWin& window)
{
    window.SetIcon(231);
    window.SetTitle("News"_pstr);
    UWindow::SetSizeLimits(window.GetRecord(), 230, 150, 32767, 32767);
    return window.GetContainer();
}

CIconButtonView* NewButton(CContainerView* container, const SRect& bounds, Uint32 id, Int32 icon, const char* tip)
{
    return MyIconButtons::New(container, bounds, id, id, icon, tip);
}

void SetButtonEnabled(CIconButtonView* button, bool enabled)
{
    if (button && button->IsEnabled() != enabled) {
        button->SetEnabled(enabled);
        button->Refresh(button->GetBounds());
    }
}

void SetButtonShown(CIconButtonView* button, bool shown)
{
    if (button && button->IsVisible() != shown) {
        button->SetVisible(shown);
        button->Refresh(button->GetBounds());
    }
}

bool SetArticleText(CTextView& view, UFieldData* fields, Uint32 max)
{
    char flavor[256];
    UFieldData::GetCString(fields, kFieldNewsDataFlavor, flavor, sizeof flavor);
    if (std::strcmp(flavor, "text/plain") != 0)
        return false;
    Uint32 n = UFieldData::GetFieldSize(fields, kFieldNewsArticleData);
    if (n > max)
        n = max;
    SHandle store = UEditText::GetTextHandle(view.GetEngine());
    FailNil(store);
    UMemory::SetHandleSize(store, Int32(n));
    if (n) {
        StHandleLocker lock(store);
        UFieldData::GetField(fields, kFieldNewsArticleData, lock.Data(), n);
    }
    view.SetTextHandle(store);
    return true;
}

void SetTextStyle(CScrollerView& pane, CTextView& text, const SMyFontInfo& font)
{
    pane.SetBackColor(font.backColor);
    UEditText::SetTextColor(text.GetEngine(), font.textColor);
    text.SetFontSize(font.size);
}

} // namespace MyNewsWindowParts
