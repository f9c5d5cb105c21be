// Owners of views: the handler interface plus a walk over the views held.
// A single-view container holds one view (a window, a scroller); a
// multi-view container holds a list in installation order. Both delete what
// they hold when they go; removal alone never deletes a view.
#pragma once

#include "framework/base/CPtrList.h"
#include "framework/ui/CViewHandler.h"

class CViewContainer : public CViewHandler {
public:
    // The walk: callers start with index 0.
    virtual bool GetNextView(CView*& view, Uint32& index) = 0;
};

class CSingleViewContainer : public CViewContainer {
public:
    CSingleViewContainer() = default;
    ~CSingleViewContainer() override;
    CSingleViewContainer(const CSingleViewContainer&) = delete;
    CSingleViewContainer& operator=(const CSingleViewContainer&) = delete;

    // Another view takes the place of the held one, which is deleted.
    void InstallView(CView* view) override;
    void RemoveView(CView* view) override;
    // Index 0 gives the held view; the index is not changed.
    bool GetNextView(CView*& view, Uint32& index) override;
    // Moves the view here (the held one is deleted); null empties the container.
    virtual void SetView(CView* view);
    // The held view leaves; the caller owns it.
    virtual CView* DetachView();

    CView* GetView() const { return mView; }

protected:
    // Forgets the held view without deleting it.
    void ForgetView() { mView = nullptr; }
    // Makes the view the held one, deleting the previous.
    void ReplaceView(CView* view);

private:
    CView* mView = nullptr;
};

class CMultiViewContainer : public CViewContainer {
public:
    CMultiViewContainer() = default;
    ~CMultiViewContainer() override;
    CMultiViewContainer(const CMultiViewContainer&) = delete;
    CMultiViewContainer& operator=(const CMultiViewContainer&) = delete;

    // Null fails with 1/2.
    void InstallView(CView* view) override;
    void RemoveView(CView* view) override;
    bool GetNextView(CView*& view, Uint32& index) override;

    const CPtrList& GetViews() const { return mViews; }

private:
    CPtrList mViews;
    bool mDestroying = false;
};
