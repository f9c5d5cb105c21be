/*
 * Holds views for their owners, one in a pointer or several in a list, and deletes them when the
 * owner goes. Setting or detaching a view goes through the view's SetHandler; the stored pointer
 * itself changes in InstallView and RemoveView.
 */
#include "framework/ui/CViewContainer.h"

#include "framework/ui/CView.h"

CSingleViewContainer::~CSingleViewContainer()
{
    CView* view = mView;
    mView = nullptr;
    delete view;
}

void CSingleViewContainer::ReplaceView(CView* view)
{
    if (view == mView)
        return;
    CView* old = mView;
    // Cleared before the delete, so a RemoveView call made while the old view dies matches
    // nothing.
    mView = nullptr;
    delete old;
    mView = view;
}

void CSingleViewContainer::InstallView(CView* view) { ReplaceView(view); }

void CSingleViewContainer::RemoveView(CView* view)
{
    if (view == mView)
        mView = nullptr;
}

bool CSingleViewContainer::GetNextView(CView*& view, Uint32& index)
{
    view = index == 0 ? mView : nullptr;
    return view != nullptr;
}

void CSingleViewContainer::SetView(CView* view)
{
    if (view)
        view->SetHandler(this);
    else
        InstallView(nullptr);
}

CView* CSingleViewContainer::DetachView()
{
    CView* view = mView;
    if (view)
        view->SetHandler(nullptr);
    return view;
}

CMultiViewContainer::~CMultiViewContainer()
{
    // From here on RemoveView leaves the list alone, so no item shifts under the loop's index.
    mDestroying = true;
    for (Uint32 i = 1; i <= mViews.GetCount(); ++i)
        delete static_cast<CView*>(mViews.GetItem(i));
}

void CMultiViewContainer::InstallView(CView* view) { mViews.AddItem(view); }

void CMultiViewContainer::RemoveView(CView* view)
{
    if (!mDestroying)
        mViews.RemoveItem(view);
}

bool CMultiViewContainer::GetNextView(CView*& view, Uint32& index)
{
    return mViews.GetNext(index, view);
}
