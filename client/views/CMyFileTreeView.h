// A server folder and its subfolders as a tree with the columns Name and
// Size: with files in the tree-layout window, folders only in the explorer's
// left pane. Nodes and server paths translate both ways; a folder under a
// drag is the drop target; the explorer hears of folder selections, at once
// or after 500 ms of arrow keys.
#pragma once

#include "client/views/CMyFileDrops.h"
#include "client/views/CMyTreeStatusView.h"
#include "client/views/SMyFileItem.h"

class CMyFileViewHost;
class UFieldData;

class CMyFileTreeView : public CMyTreeStatusView<SMyFileItem> {
    typedef CMyTreeStatusView<SMyFileItem> Base;

public:
    // The base path is read through the owner's pointer and length at each use.
    CMyFileTreeView(CViewHandler* owner, const SRect& bounds, const Uint8* const* basePath,
                    const Uint32* basePathLength, bool showFiles);
    ~CMyFileTreeView() override;

    // The window; an explorer window (CMyFileExplHost) hears of selections too.
    void SetHost(CMyFileViewHost* host) { mHost = host; }

    // Fills the folder at the path; false when no folder node matches it.
    bool SetListing(const Uint8* path, Uint32 length, UFieldData* reply);
    void RemoveChildren(const Uint8* path, Uint32 length);
    void RemoveAllItems();

    // New blocks (UMemory::Dispose) and their lengths; null when there is
    // no path to give.
    Uint8* GetSelectedPath(Uint32& outLength);
    Uint8* GetSelectedFolderPath(Uint32& outLength);
    Uint8* TakeDropTargetPath(Uint32& outLength);
    // The path of a node (a file stands for its folder); node 0 the base.
    Uint8* BuildPath(Uint32& node, Uint32& outLength);
    // The folder node of a path: true with 0 for the base folder itself.
    bool FindNodeByPath(const Uint8* path, Uint32 length, Uint32& outNode);

    // The selected folder (a file stands for its own) loses its children, is
    // selected and expanded; its path is what the window then lists.
    Uint8* OpenSelectedFolder(Uint32& outLength);

    Uint32 SelectItemByName(CPstr name);
    // Expands the selected folder and selects its child of that name (ASCII
    // case ignored); 0 when the selection is no folder or has no such child.
    Uint32 SelectItemInSelectedFolder(CPstr name);
    Uint32 SearchByText(CPstr text);
    bool GetSelectedItemInfo(Pstr outName, Uint32* outType, Uint32* outCreator, const SMouseEvent* press);
    bool FindItem(CPstr name, const Uint8* path, Uint32 length, bool folder);

    // The window (SetDragHandler) hears of drags over the view and drops on it.
    // Files dropped from other programs, oldest first; the caller owns them.
    CMyFileDrops& GetDrops() { return mDrops; }
    SFileRef* TakeDroppedRef() { return mDrops.TakeDroppedRef(); }
    void ClearDroppedRefs() { mDrops.ClearDroppedRefs(); }
    bool Drop(const SMouseEvent& event) override;

    // The folder highlighted under a drag, and the one the last drag left on.
    Uint32 GetDropTarget() const { return mDropTarget; }
    Uint32 GetLastDropTarget() const { return mLastDropTarget; }

    bool KeyDown(const SKeyEvent& event) override;
    void DragEnter(const SMouseEvent& event) override;
    void DragMove(const SMouseEvent& event) override;
    void DragLeave(const SMouseEvent& event) override;
    void NodeSelectionChanged(Uint32 node, SMyFileItem* item, bool selected) override;
    // Expanding a folder not yet listed asks the window for its listing.
    void NodeDisclosureChanged(Uint32 node, SMyFileItem* item, Uint8 state) override;
    void DrawNodeColumns(Uint32 node, Uint32 level, SMyFileItem* item, STreeNode* record, SGraphicsContext& context,
                         const CPtrList& columns, Uint32 mode) override;

private:
    const Uint8* BasePath() const { return *mBasePath && *mBaseLength ? *mBasePath : nullptr; }
    Uint32 BasePathLength() const { return BasePath() ? *mBaseLength : 0; }
    void FreeDescendants(Uint32 node);
    // Asks the window, then follows the folder under the pointer while the
    // drag would do something.
    void DragStep(const SMouseEvent& event);

    const Uint8* const* mBasePath;
    const Uint32* mBaseLength;
    bool mShowFiles;
    CMyFileViewHost* mHost = nullptr;
    Uint32 mLastArrowKeyTime = 0;
    Uint32 mExpandingNode = 0; // set while the view itself expands a folder
    Uint32 mDropTarget = 0;
    Uint32 mLastDropTarget = 0;
    CMyFileDrops mDrops;
};
