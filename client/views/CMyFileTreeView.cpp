/*
 * Shows server folders as a tree whose nodes hold SMyFileItem objects owned by this class; node 0
 * stands for the base path. Opening an unloaded folder turns its node into a path and asks the
 * host for a listing, and SetListing later finds the node again by that path, since node numbers
 * may have shifted meanwhile. Items must be freed before the tree drops the nodes that hold them.
 * A drag keeps its current target in mDropTarget and hands it to mLastDropTarget on leaving, where
 * TakeDropTargetPath collects it.
 */
#include "client/views/CMyFileTreeView.h"

#include "client/views/MyRowNames.h"
#include "client/views/MyTreePaths.h"
#include "client/views/CMyFileExplHost.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/net/UTransactIDs.h"
#include "framework/ui/CDragAndDropHandler.h"
#include "framework/net/UFieldData.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UGraphics.h"
#include "platform/event_loop.h"

#include <algorithm>

namespace {

constexpr Uint32 kFolder = FourCC("fldr");
constexpr Int32 kIconLeft = 2;
constexpr Int32 kNameLeft = kIconLeft + 26;
constexpr Uint32 kArrowQuietMs = 500;

bool IsFolderRow(const SMyFileItem& item) { return item.type == kFolder; }

Uint32 NowMs() { return Uint32(platform::MainLoop().GetClock().NowMs()); }

int CompareItems(SMyFileItem* a, SMyFileItem* b, void*) { return MyFileItems::Compare(a, b); }

// Goes by the name alone: it has to contain the 8 letters of "drop box", in any case.
bool IsDropBox(const SMyFileItem& item)
{
    return UText::SearchNoCase("drop box", 8, item.Name(), item.nameLength) != nullptr;
}

} // namespace

CMyFileTreeView::CMyFileTreeView(CViewHandler* owner, const SRect& bounds, const Uint8* const* basePath,
                                 const Uint32* basePathLength, bool showFiles)
    : Base(owner, bounds), mBasePath(basePath), mBaseLength(basePathLength), mShowFiles(showFiles)
{
    const Int32 width = bounds.right - bounds.left - 40;
    AddTab("Name"_pstr, Uint16(width), 80, 1);
    AddTab("Size"_pstr, 1, 1, 32);
}

// Done here, while the nodes that lead to the items still exist.
CMyFileTreeView::~CMyFileTreeView() { RemoveAllItems(); }

// Frees the items but leaves the nodes pointing at them, so the caller must remove those nodes
// right afterwards. With levels 1, 2, 3, 2, node 2 frees the item of node 3 and stops at node 4.
void CMyFileTreeView::FreeDescendants(Uint32 node)
{
    // node 0: every item; otherwise the run of deeper nodes after it
    const Uint32 level = node ? GetItemLevel(node) : 0;
    for (Uint32 n = node + 1; n <= GetNodeCount(); ++n) {
        if (node && GetItemLevel(n) <= level)
            break;
        MyFileItems::Dispose(GetItem(n));
    }
}

void CMyFileTreeView::RemoveAllItems()
{
    // the tree forgets its nodes after their items are freed; it never reads them again
    FreeDescendants(0);
    Base::RemoveAllItems();
    // Both are node numbers and would name unrelated rows once the tree is filled again.
    mDropTarget = mLastDropTarget = 0;
}

void CMyFileTreeView::RemoveChildren(const Uint8* path, Uint32 length)
{
    Uint32 node = 0;
    // A path that is not in the tree changes nothing; the base path empties the whole tree.
    if (!FindNodeByPath(path, length, node))
        return;
    if (node == 0) {
        RemoveAllItems();
        return;
    }
    FreeDescendants(node);
    CTreeViewBase::RemoveChildren(node);
}

// The result is a block the caller releases with UMemory::Dispose. node is passed on by reference,
// so callers give a local variable and use its value after the call.
Uint8* CMyFileTreeView::BuildPath(Uint32& node, Uint32& outLength)
{
    return MyTreePaths::PathOfRow(*this, node, BasePath(), BasePathLength(), IsFolderRow, outLength);
}

bool CMyFileTreeView::FindNodeByPath(const Uint8* path, Uint32 length, Uint32& outNode)
{
    return MyTreePaths::FindRow(*this, path, length, BasePath(), BasePathLength(), IsFolderRow, outNode);
}

bool CMyFileTreeView::SetListing(const Uint8* path, Uint32 length, UFieldData* reply)
{
    Uint32 folder = 0;
    // The folder may have gone since the listing was asked for; the reply is then dropped.
    if (!FindNodeByPath(path, length, folder))
        return false;
    const Uint32 fields = UFieldData::GetFieldCount(reply);
    Uint32 inserted = 0;
    Uint32 entries = 0; // fields 200, whether or not they make a row
    SMyFileListEntry entry;
    for (Uint32 i = 1; i <= fields; ++i) {
        if (UFieldData::GetFieldIDByIndex(reply, i) == kFieldFileNameWithInfo)
            ++entries;
        if (!MyFileItems::ReadEntry(reply, i, entry))
            continue;
        // A tree of folders alone skips files here, after they have been counted in entries.
        if (entry.type != kFolder && !mShowFiles)
            continue;
        SMyFileItem* item = MyFileItems::New(entry);
        try {
            // The Fail stands inside the try, so a refused insertion disposes the item just like a
            // thrown one.
            if (!InsertItem(folder, item, entry.type == kFolder))
                Fail(kErrorClassMemory, 101);
        } catch (...) {
            MyFileItems::Dispose(item);
            throw;
        }
        ++inserted;
    }
    SortChildren(folder, &CompareItems, nullptr);
    if (folder != 0) {
        SMyFileItem* item = GetItem(folder);
        // For a drop box the user may not look into, the shown count is left alone, because the
        // reply need not tell its real contents.
        const bool hidden = IsDropBox(*item) && mHost && !mHost->MayViewDropBoxes();
        if (!hidden) {
            // With 3 folders and 5 files in the reply, a tree without files has 3 child rows but
            // shows 8, the number of entries. A tree with files counts its rows.
            const Uint16 count = Uint16(mShowFiles ? GetChildCount(folder) : entries);
            if (item->size != count) {
                item->size = count;
                RefreshNode(folder);
            }
        }
    }
    return inserted != 0;
}

Uint8* CMyFileTreeView::GetSelectedPath(Uint32& outLength)
{
    Uint32 node = GetFirstSelectedNode();
    return BuildPath(node, outLength);
}

Uint8* CMyFileTreeView::GetSelectedFolderPath(Uint32& outLength)
{
    const Uint32 node = GetFirstSelectedNode();
    // This is the folder that holds the selected row, even if that row is a folder itself. A
    // top-level row or no selection gives 0, the base path.
    Uint32 parent = node ? GetParentIndex(node) : 0;
    return BuildPath(parent, outLength);
}

Uint8* CMyFileTreeView::TakeDropTargetPath(Uint32& outLength)
{
    Uint32 node = mLastDropTarget;
    // The target is good for one call; a second call builds the path of node 0.
    mLastDropTarget = 0;
    return BuildPath(node, outLength);
}

Uint8* CMyFileTreeView::OpenSelectedFolder(Uint32& outLength)
{
    Uint32 node = GetFirstSelectedNode();
    Uint8* path = BuildPath(node, outLength);
    // Without a path a real node cannot be opened. For node 0 the work goes on even with a null
    // path.
    if (!path && node != 0)
        return nullptr;
    // Old rows go first, so the listing the caller asks for next does not add to them.
    RemoveChildren(path, outLength);
    if (node == 0)
        return path;
    SelectItem(node, true);
    if (GetDisclosure(node) != 2) {
        // Marks the node so that NodeDisclosureChanged does not ask for the listing too; the
        // caller does that with the returned path.
        mExpandingNode = node;
        SetDisclosure(node, 2);
        mExpandingNode = 0;
    }
    return path;
}

void CMyFileTreeView::NodeDisclosureChanged(Uint32 node, SMyFileItem*, Uint8 state)
{
    // Only state 2 on a node without children needs a listing; a folder already filled opens with
    // the rows it has.
    if (node == mExpandingNode || state != 2 || GetChildCount(node) != 0)
        return;
    Uint32 folder = node, length = 0;
    Uint8* path = BuildPath(folder, length);
    if (!path)
        return;
    try {
        RemoveChildren(path, length);
        if (mHost)
            mHost->ShowListing(path, length);
    } catch (...) {
        UMemory::Dispose(path);
        throw;
    }
    // The path is released as soon as ShowListing returns, so the host must copy what it wants to
    // keep.
    UMemory::Dispose(path);
}

Uint32 CMyFileTreeView::SelectItemByName(CPstr name)
{
    const Uint32 node = FirstVisible([&](const SMyFileItem& item) { return MyRowNames::IsNamed(item, name); });
    if (node)
        SelectAlone(node);
    return node;
}

Uint32 CMyFileTreeView::SelectItemInSelectedFolder(CPstr name)
{
    SMyFileItem* selected = nullptr;
    const Uint32 folder = GetFirstSelectedItem(&selected);
    if (!selected || selected->type != kFolder)
        return 0;
    // Opening the folder may ask for its listing. If no rows are there straight afterwards, the
    // name cannot be found and the result is 0.
    ExpandItem(folder);
    if (GetChildCount(folder) == 0)
        return 0;
    // In depth-first order the first child directly follows its folder.
    Uint32 child = folder + 1;
    SMyFileItem* item = GetItem(child);
    do {
        if (item && MyRowNames::IsNamed(*item, name)) {
            SelectAlone(child);
            return child;
        }
    } while (GetNextItem(&item, &child, true));
    return 0;
}

Uint32 CMyFileTreeView::SearchByText(CPstr text)
{
    return FirstVisible([&](const SMyFileItem& item) { return MyRowNames::Holds(item, text); });
}

bool CMyFileTreeView::GetSelectedItemInfo(Pstr outName, Uint32* outType, Uint32* outCreator, const SMouseEvent* press)
{
    outName[0] = 0;
    if (outType)
        *outType = 0;
    if (outCreator)
        *outCreator = 0;
    SMyFileItem* item = nullptr;
    const Uint32 node = GetFirstSelectedItem(&item);
    if (!item)
        return false;
    if (press) {
        SRect content;
        if (!GetNodeContentRect(node, content))
            return false;
        const Uint32 x = Uint32(press->x);
        // With content.left = 40 and a name 50 wide, x from 42 to 118 counts.
        if (x < Uint32(content.left + kIconLeft) || x > Uint32(content.left + kNameLeft + item->nameWidth))
            return false;
    }
    outName[0] = item->nameLength;
    UMemory::Copy(outName + 1, item->Name(), item->nameLength);
    if (outType)
        *outType = item->type;
    if (outCreator)
        *outCreator = item->creator;
    return item->IsFolder();
}

bool CMyFileTreeView::FindItem(CPstr name, const Uint8* path, Uint32 length, bool folder)
{
    Uint32 parent = 0;
    // Looks at loaded rows alone: false can also mean that the folder is not in the tree or has
    // not been listed yet.
    if (!FindNodeByPath(path, length, parent) || GetChildCount(parent) == 0)
        return false;
    Uint32 child = parent + 1;
    SMyFileItem* item = GetItem(child);
    do {
        if (item && MyFileItems::Matches(*item, name + 1, name[0], folder))
            return true;
    } while (GetNextItem(&item, &child, true));
    return false;
}

bool CMyFileTreeView::KeyDown(const SKeyEvent& event)
{
    // Noted before the base class handles the key, because that may change the selection and
    // NodeSelectionChanged reads this time. The range test needs the four arrow codes to be
    // consecutive.
    if (!mShowFiles && event.keyCode >= kItemKeyUp && event.keyCode <= kItemKeyRight)
        mLastArrowKeyTime = NowMs();
    return Base::KeyDown(event);
}

void CMyFileTreeView::NodeSelectionChanged(Uint32, SMyFileItem*, bool)
{
    if (!mHost)
        return;
    mHost->UpdateButtons();
    if (mShowFiles)
        return;
    // The rest concerns a folder pane beside a list; another kind of host just has its buttons
    // updated.
    if (auto* explorer = dynamic_cast<CMyFileExplHost*>(mHost)) {
        // An arrow key 120 ms ago starts the timer, so running through folders does not list each
        // one; a click 2 seconds later lists at once. The unsigned difference stays right when the
        // 32-bit clock wraps.
        if (NowMs() - mLastArrowKeyTime > kArrowQuietMs)
            explorer->ShowSelectedFolder();
        else
            explorer->StartSelectionTimer();
    }
}

void CMyFileTreeView::DragStep(const SMouseEvent& event)
{
    CDragAndDropHandler* handler = GetDragHandler();
    if (!handler)
        return;
    // The handler runs first because the drag action tested below is its decision.
    handler->DragWithin(this, event);
    SDragRecord* record = GetDragRecord(event);
    if (PointInTabRow({event.x, event.y}) || !record || UDragAndDrop::GetDragAction(record) == kDragActionNone)
        return;
    const Uint32 old = mDropTarget;
    Uint32 target = PointToNode({event.x, event.y});
    SMyFileItem* item = target ? GetItem(target) : nullptr;
    SRect content;
    if (item && GetNodeContentRect(target, content) && event.x >= content.left + kIconLeft &&
        event.x <= content.left + kNameLeft + item->nameWidth) {
        // A file cannot take a drop, so the folder holding it becomes the target, or 0 for a file
        // at the top level. A point beside icon and name also gives 0, the base folder.
        if (item->type != kFolder)
            target = GetParentIndex(target);
    } else {
        target = 0;
    }
    // Set before the refreshes, so the old row is redrawn plain and the new one marked.
    mDropTarget = target;
    if (target != old) {
        if (old)
            RefreshNode(old);
        if (target)
            RefreshNode(target);
    }
}

void CMyFileTreeView::DragEnter(const SMouseEvent& event)
{
    Base::DragEnter(event);
    // A target left from an earlier drag must not be taken for this one.
    mLastDropTarget = 0;
    DragStep(event);
}

void CMyFileTreeView::DragMove(const SMouseEvent& event)
{
    Base::DragMove(event);
    DragStep(event);
}

void CMyFileTreeView::DragLeave(const SMouseEvent& event)
{
    Base::DragLeave(event);
    if (mDropTarget) {
        // Kept so the window can still ask for the target once the drag has left the view.
        // mDropTarget is cleared before the refresh, or the row would be drawn marked again.
        mLastDropTarget = mDropTarget;
        const Uint32 old = mDropTarget;
        mDropTarget = 0;
        RefreshNode(old);
    }
}

bool CMyFileTreeView::Drop(const SMouseEvent& event) { return mDrops.Drop(*this, *this, event); }

void CMyFileTreeView::DrawNodeColumns(Uint32 node, Uint32, SMyFileItem* item, STreeNode*, SGraphicsContext& context,
                                      const CPtrList& columns, Uint32)
{
    if (!item)
        return;
    const bool hilited = GetState() == kViewActive && IsEnabled() && IsNodeSelected(node);
    const bool target = node == mDropTarget;
    const SRect* name = static_cast<const SRect*>(columns.GetItem(1));
    const SRect* size = static_cast<const SRect*>(columns.GetItem(2));
    if (name && name->left != name->right && target) {
        UGraphics::SetFont(&context, SFontFace(kFontSystem), 0, 9, kFontBold);
        // A width of 0 means not measured yet, and the band needs it before DrawColumns runs. The
        // bold font is set first because the width depends on it.
        if (item->nameWidth == 0)
            item->nameWidth = UGraphics::GetTextWidth(&context, item->Name(), item->nameLength);
        // The band ends with the name or the column, whichever comes first: from left 0 a name 50
        // wide gives 28 to 78, but 28 to 60 in a column ending at 60.
        const Int32 right = std::min(name->left + kNameLeft + item->nameWidth, name->right);
        const SRect band = {name->left + kNameLeft, name->top + 1, right, name->bottom};
        if (!band.IsEmpty()) {
            SColor hilite;
            UGraphics::GetHiliteColors(&hilite, nullptr);
            UGraphics::SetColor(&context, hilite);
            UGraphics::FillRect(&context, band);
        }
    }
    // The first flag also covers the drop target, the second is for a selected row alone.
    MyFileItems::DrawColumns(*item, context, name, kIconLeft, size, hilited || target, hilited);
}
