// The base of the windows that show one server folder or news path (files
// windows, news category and article list windows): a document window that
// owns its path, a container and a 30-pixel header bar across the top.
#pragma once

#include "client/app/CMyPathData.h"
#include "framework/base/CPtrList.h"
#include "framework/ui/CView.h"
#include "framework/ui/CWindow.h"

class CBoxView;
class CContainerView;
class CNZReadList;
class CScrollerView;
class CSelectableItemsView;
class CViewHandler;

// What an items window shows.
enum : Uint16 {
    kItemsFiles = 1,
    kItemsNewsCategories = 2,
    kItemsArticles = 3,
};

class CMyItemsWin : public CWindow, public CMyPathData {
public:
    static constexpr Int32 kHeaderHeight = 30;

    // Takes over path (a UMemory block, null for the root); a sum of 0 is
    // computed from the bytes. bounds: left and top 0.
    CMyItemsWin(CWindow* parent, const SRect& bounds, void* path, Uint32 length, Uint32 sum);
    ~CMyItemsWin() override;

    // kItems...
    virtual Uint16 GetItemsKind() const = 0;
    Uint32 GetPathLength() const { return GetLength(); }
    const Uint8* GetPathBytes() const { return GetPath(); }
    Uint32 GetPathChecksum() const { return GetSum(); }
    bool IsRoot() const { return GetLength() == 0 || !GetPath(); }

    // 0 "Loading...", 1 the rows, 2 "0 items in list", 100 a text of its own.
    virtual void SetListState(Int32 status) = 0;
    // Status 100 with the text (length-prefixed).
    virtual void SetListStatusText(CPstr text) = 0;
    // Empties the view and fills it from the listing cache, or asks for the listing.
    virtual void LoadContents() = 0;
    // The toolbar follows the selection and the user's rights.
    virtual void UpdateButtons() = 0;
    // The stored rectangle and percentages of this kind, applied (last step of construction).
    virtual void RestoreLayout() = 0;
    // Stores the window's rectangle and percentages in the application's layout fields.
    virtual void SaveLayout() = 0;

    // A new files window (kItemsFiles) or news category window
    // (kItemsNewsCategories) in the layout (kLayoutList, kLayoutTree, else
    // the explorer), or an article list (kItemsArticles, with its category's
    // read list, which the news history keeps; may be null), hidden, with
    // parent; it takes over path (a UMemory block; null for the root).
    static CMyItemsWin* New(Uint16 kind, Uint8 layout, CWindow* parent, Uint8* path, Uint32 size, Uint32 sum,
                            CNZReadList* readList = nullptr);

    // The first window of list (CMyItemsWin*, 1-based) showing the path:
    // equal sum, length and bytes. A sum of 0 is computed from the bytes.
    static CMyItemsWin* Find(const CPtrList& list, const void* path, Uint32 length, Uint32 sum);
    // Whether this window shows the path (sum as for Find, already computed
    // when not 0). Null bytes, length 0 and a path of no levels are the root.
    bool ShowsPath(const void* path, Uint32 length, Uint32 sum) const;

    CContainerView* GetContainer() const { return mContainer; }
    CBoxView* GetHeader() const { return mHeader; }

    // A scroller of items at r in owner, with a vertical bar, following the
    // owner's size as the sizing bits say; outViewBounds: the size of the
    // view it will hold.
    static CScrollerView* NewScroller(CViewHandler* owner, const SRect& r, SRect& outViewBounds,
                                      Uint16 sizing = kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    // What every items view shares: the item behaviour, the scroller's
    // width and its own rows' height, the focus, its view id; shown.
    static void SetUpView(CSelectableItemsView& view, Uint32 viewID, Uint16 behaviour);

protected:
    // The stored rectangle when it is not empty (then kept on the work
    // area), else centred.
    void PlaceFromLayout(const SRect& stored);
    // The scroller below the header across the content.
    CScrollerView* MakeScroller(SRect& outViewBounds);
    // Zoom to the view's full height + 31 (60 without a view).
    void ZoomToHeight(bool hasView, Int32 fullHeight);

    CContainerView* mContainer = nullptr;
    CBoxView* mHeader = nullptr;
};
