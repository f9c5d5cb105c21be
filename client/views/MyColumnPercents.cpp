/*
 * Moves a pair of column percents between a layout's bytes and a tabbed view, whose tabs count
 * from 1.
 */
#include "client/views/MyColumnPercents.h"

#include "framework/base/CPtrList.h"
#include "framework/views/CTabbedItemsView.h"

namespace MyColumnPercents {

void Set(CTabbedItemsView& view, const Uint8 (&percents)[2])
{
    if (percents[0] == 0 && percents[1] == 0)
        return;
    // The list holds addresses, so both copies must outlive SetTabPercents.
    Uint8 first = percents[0], second = percents[1];
    CPtrList list;
    list.AddItem(&first);
    list.AddItem(&second);
    view.SetTabPercents(list);
}

void Get(CTabbedItemsView& view, Uint8 (&out)[2])
{
    out[0] = view.GetTabPercent(1);
    out[1] = view.GetTabPercent(2);
}

} // namespace MyColumnPercents
