#include "framework/views/UItemsScroll.h"

#include "framework/ui/CViewHandler.h"
#include "framework/views/CScrollerView.h"

void UItemsScroll::OfOwner(CViewHandler* owner, Int32& h, Int32& v)
{
    h = v = 0;
    (void)owner;
}
