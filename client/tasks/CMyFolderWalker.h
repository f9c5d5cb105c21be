// A local folder as the tree of every file and folder below it, built once
// when the walker is made, and handed out one item at a time with its path
// in the protocol's path-list form: depth first, each folder before its
// contents, entries in the order of the folder listing.
//
//   CMyFolderWalker walker(UFileSys::Clone(folder), nullptr);
//   Uint8 path[1024]; Uint8* end = path + sizeof path; Int16 room = sizeof path;
//   Uint16 levels = 0; Uint8 isFolder;
//   while (SFileRef* item = walker.NextItem(end, room, levels, isFolder)) {
//       ... levels path elements lie in [end, path + 1024) unless room is -1 ...
//       end = path + sizeof path; room = sizeof path; levels = 0;
//   }
//
// Links are followed only when their target lies inside the walked folder
// (seen through the canonical paths, so ".." in a link cannot lead out), and
// each folder or link target is placed once, by device and inode: a link
// back to an ancestor, a bind mount of one or a second link to the same item
// gives an empty item; so does a hard link to a file already placed. The
// tree is at most kMaxDepth folders deep.
#pragma once

#include "framework/base/CPtrList.h"
#include "framework/base/UTypes.h"

#include <memory>

struct SFileRef;
struct SMyWalkItem;

class CMyFolderWalker {
public:
    static constexpr Uint32 kMaxDepth = 64;

    // Takes ownership of folder and builds the whole tree below it. A folder
    // that cannot be listed, a path over the limit, a broken link, a tree
    // deeper than kMaxDepth (4/131) fail; nothing is left behind.
    CMyFolderWalker(SFileRef* folder, CMyFolderWalker* parent);
    ~CMyFolderWalker();
    CMyFolderWalker(const CMyFolderWalker&) = delete;
    CMyFolderWalker& operator=(const CMyFolderWalker&) = delete;

    // The next item (owned by the walker), or null when all were handed out.
    // Its levels, from this walker's folder name down to the item's name, are
    // written just before ioEnd, which moves back over them; ioLevelCount
    // grows by their number. When they do not fit ioFreeRoom, it becomes -1,
    // nothing more is written and the item is still returned.
    SFileRef* NextItem(Uint8*& ioEnd, Int16& ioFreeRoom, Uint16& ioLevelCount, Uint8& outIsFolder);

    // This folder and every file and folder below it.
    Uint32 CountItems() const;
    // The sizes of all files below; a sum that does not fit 32 bits fails 1/11.
    Uint32 TotalSize() const;
    // Whether ref's path names this folder or an item of its tree.
    bool Contains(const SFileRef* ref) const;

    const SFileRef* GetFolder() const { return mFolder; }

    // Writes {u16 0, u8 n, name} of ref's name before ioEnd (see NextItem).
    static void PrependName(const SFileRef* ref, Uint8*& ioEnd, Int16& ioFreeRoom, Uint16& ioLevelCount);

private:
    struct SRoot;

    void Build();
    SMyWalkItem* MakeItem(const Uint8* name);
    Uint64 SumSizes() const;

    SFileRef* mFolder;
    CMyFolderWalker* mParent;
    Uint32 mPosition = 0;
    Uint32 mDepth = 0;
    CPtrList mItems;              // SMyWalkItem*, owned
    SRoot* mRoot = nullptr;       // the root walker's, shared below
    std::unique_ptr<SRoot> mOwnRoot;
};
