// What the three file windows (list, tree, explorer) share beyond the
// items-window base: the file toolbar in the header, the type-ahead label,
// the toolbar's enabling by the selection and the user's rights, the showing
// of a folder from the listing cache, the file actions (each a command of
// the application), and the drag handler of the window's file views.
#pragma once

#include "client/app/CMySearchText.h"
#include "client/windows/files/CMyItemsWin.h"
#include "client/views/CMyFileViewHost.h"
#include "framework/ui/CDragAndDropHandler.h"
#include "framework/ui/URect.h"

class CContainerView;
class CIconButtonView;
class CLabelView;
class CView;
class CWindow;
class UFieldData;
struct SFileRef;
struct SMouseEvent;

// Items of the file views: a click selects the item alone, a double click
// and Return report a hit, a pressed item can be dragged out.
inline constexpr Uint16 kFileViewBehaviour = 0x161;

class CMyFileWin : public CDragAndDropHandler, public CMySearchText, public CMyFileViewHost {
public:
    // A file view (list or tree) that tells this window of drags and
    // selections, set up as every items view is.
    template <class V>
    void HookView(V& view, Uint32 viewID)
    {
        view.SetDragHandler(this);
        view.SetHost(this);
        CMyItemsWin::SetUpView(view, viewID, kFileViewBehaviour);
    }
    // The view must not call back into a window that is going.
    template <class V>
    static void UnhookView(V& view)
    {
        view.SetHost(nullptr);
        view.SetDragHandler(nullptr);
    }
    // What every file window is: icon 401, "Files", its smallest size; the
    // family's layout saved before the window joins the application's
    // list (so the new one starts from it), and the list left at the end.
    static void JoinFileWindows(CMyItemsWin& window, Int32 minWidth, Int32 minHeight);
    static void LeaveFileWindows(CMyItemsWin& window);

    // The toolbar's icons and where its buttons stand.
    enum : Int32 {
        kIconGoBack = 230,
        kIconDownload = 210,
        kIconUpload = 211,
        kIconView = 245,
        kIconViewPicture = 246,
        kIconViewText = 247,
        kIconGetInfo = 215,
        kIconDownloadFolder = 430,
        kIconNewFolder = 401,
        kIconRefresh = 205,
        kIconDelete = 212,
        kSearchLeft = 246, // right of Refresh
    };

    // container: the window's; bounds: the window's (left and top 0).
    CMyFileWin(CContainerView* container, const SRect& bounds);
    ~CMyFileWin() override;

    // ---- What each window answers ------------------------------------------
    virtual void SetListing(const void* path, Uint32 length, UFieldData* listing, bool store) = 0;
    // name: 256 bytes, length byte first (empty when nothing is selected);
    // true when the item is a folder. With press, only a press on the name counts.
    virtual bool GetSelectedItem(Pstr name, Uint32* type, Uint32* creator, const SMouseEvent* press) = 0;
    // The folder the actions apply to; outMustFree: the caller disposes it.
    virtual const Uint8* GetPath(Uint32& outLength, bool& outMustFree) = 0;
    virtual void DoUploadFiles(Uint16 modifiers) = 0;
    virtual void DoUploadItems(bool fromTree) = 0;
    virtual void DoNewFolder() = 0;
    virtual void DoRefresh(Uint16 modifiers) = 0;
    virtual void DoMoveOrAlias(Uint16 modifiers, CPstr name, const void* sourcePath, Uint32 sourceLength,
                               bool fromTree) = 0;
    virtual void DoOpenItem(Uint16 modifiers, bool fromTree) = 0;
    // Selects the row of that name (ASCII case ignored) in the item view
    // (the explorer's tree); false when there is none.
    virtual bool SelectItemByName(CPstr name) = 0;
    // The whole window (the items-window part).
    virtual CWindow* GetFileWindow() = 0;

    // ---- The mixin's own actions -------------------------------------------
    void DoOpenFolder(Uint16 modifiers);
    void DoDownload(Uint16 modifiers);
    void DoView(Uint16 modifiers);
    void DoGetInfo();
    void DoDelete();

    // From the listing cache, else by a listing request (parent on refusal).
    void ShowListing(const Uint8* path, Uint32 length) override;
    bool MayViewDropBoxes() const override;

    // The toolbar from the selected item (type 0 and an empty name for none)
    // and the folder the actions apply to.
    using CMyFileViewHost::UpdateButtons;
    void UpdateButtons(CPstr name, const void* path, Uint32 length, Uint32 type, bool isFolder);
    void SetGoBackEnabled(bool enabled);

    // A drop hit's data {u8 name length, name, u16 path length (machine
    // order), path}: false when its lengths do not add up.
    static bool ReadDropHit(const Uint8* data, Uint32 size, Uint8 (&outName)[256], const Uint8*& outPath,
                            Uint32& outPathLength);

    // ---- Drag handler -----------------------------------------------------
    // A drag of the selected item out of a file view (a press on its name):
    // its name, kind, type and folder as flavours, and a promised file.
    void DragStart(CDragAndDroppable* droppable, const SMouseEvent& event) override;
    // The drag's send procedure: downloads the item into the drag's private
    // folder when another program takes the drop (context: the file window).
    static void SendPromisedFile(SDragRecord* record, Uint32 item, Uint32 reserved, void* context, Uint8* done,
                                 Uint8* failed);
    // The local name of a server name: valid here, one component, a final
    // ".lnk" dropped; empty when nothing is left.
    static void MakeLocalName(CPstr serverName, Uint8 (&out)[256]);
    void DragWithin(CDragAndDroppable* droppable, const SDragEvent& event) override;
    bool Drop(CDragAndDroppable* droppable, const SDragEvent& event) override { return false; }

    void ShowSearchText(CPstr text) override;

    CIconButtonView* GetButton(Uint32 command) const;
    CLabelView* GetSearchLabel() const { return mSearchLabel; }
    Int32 GetViewIcon() const { return mViewIcon; }

protected:
    // The drag this window runs from its list view, or null.
    SDragRecord* mOwnDrag = nullptr;

private:
    CIconButtonView* mGoBack = nullptr;
    CIconButtonView* mDownload = nullptr;
    CIconButtonView* mUpload = nullptr;
    CIconButtonView* mView = nullptr;
    CIconButtonView* mGetInfo = nullptr;
    CIconButtonView* mDownloadFolder = nullptr;
    CIconButtonView* mNewFolder = nullptr;
    CIconButtonView* mRefresh = nullptr;
    CIconButtonView* mDelete = nullptr;
    CLabelView* mSearchLabel = nullptr;
    Int32 mViewIcon = kIconView;
};
