/*
 * Builds a tree of walkers, one for each folder, and hands its items out with their paths. The
 * constructor does all the disk work: Build lists the folder, MakeItem classifies each entry, and
 * a subfolder's constructor repeats this one level down. All walkers of a tree share the root's
 * SRoot, so an item reached twice is noticed wherever it turns up. NextItem then walks the
 * finished tree once, with mPosition as its bookmark and no way back to the start, while the
 * counting and searching methods leave that bookmark alone.
 */
#include "client/tasks/CMyFolderWalker.h"

#include "client/tasks/SMyWalkItem.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "platform/files_walk.h"

#include <cstring>
#include <set>
#include <string>

namespace files = platform::files;

// What every walker of one tree shares: where the tree really lies, and the
// identities of the folders and items placed so far.
struct CMyFolderWalker::SRoot {
    // The root folder's path with links resolved; link targets are compared with it.
    std::string canonical;
    // The first arrival wins, in listing order: if a link is listed before its target, the link
    // gets the item and the target's own entry becomes an empty one.
    std::set<files::Identity> placed;
};

namespace {

[[noreturn]] void FailHostError(files::Error e)
{
    UError::ThrowOSErrorCode(e, __FILE__, __LINE__);
    Fail(kErrorClassFile, kErrorPathNotFound);
}

// Tests for a place strictly below folder, so the folder itself does not count. The separator
// check keeps "/a/bc" from passing as part of "/a/b"; "/" has its own case because it already ends
// in the separator.
bool LiesInside(const std::string& path, const std::string& folder)
{
    if (folder == "/")
        return path.size() > 1 && path[0] == '/';
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0
        && path[folder.size()] == '/';
}

} // namespace

CMyFolderWalker::CMyFolderWalker(SFileRef* folder, CMyFolderWalker* parent)
    : mFolder(folder), mParent(parent)
{
    try {
        FailNil(folder);
        if (parent) {
            mRoot = parent->mRoot;
            mDepth = parent->mDepth + 1;
            // The root has depth 0, so depth 64 is still accepted and 65 fails. This also bounds
            // the recursion of the other methods.
            if (mDepth > kMaxDepth)
                Fail(kErrorClassFile, kErrorFolderPathTooLong);
        } else {
            mOwnRoot = std::make_unique<SRoot>();
            mRoot = mOwnRoot.get();
            if (files::Error e = files::CanonicalPath(folder->path, mRoot->canonical))
                FailHostError(e);
            files::Kind kind;
            files::Identity id;
            Uint64 size;
            if (files::Error e = files::Identify(mRoot->canonical, true, kind, id, size))
                FailHostError(e);
            if (kind != files::Kind::Folder)
                Fail(kErrorClassFile, kErrorNotAFolder);
            mRoot->placed.insert(id);
        }
        Build();
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the items and the
        // folder, owned from the first moment, are released here.
        SMyWalkItem* item;
        for (Uint32 i = 0; mItems.GetNext(i, item);)
            delete item;
        UFileSys::Dispose(mFolder);
        throw;
    }
}

CMyFolderWalker::~CMyFolderWalker()
{
    SMyWalkItem* item;
    for (Uint32 i = 0; mItems.GetNext(i, item);)
        delete item;
    mItems.Clear();
    UFileSys::Dispose(mFolder);
}

void CMyFolderWalker::Build()
{
    // links are listed as links: where they lead is decided here
    StHandle listing(UFileSys::GetListing(mFolder, kListing_KeepShortcuts));
    if (!listing.Get())
        return;
    // The announced count is only a claim: the reservation is capped by how many entry headers fit
    // after the 4-byte count, and the loop ends when either the count or the listing runs out.
    Uint32 announced = UMemory::ReadLongAt(listing.Get(), 0);
    Uint32 room = (UMemory::GetHandleSize(listing.Get()) - 4) / kListingEntryHeader;
    mItems.Preallocate(announced < room ? announced : room);

    Uint8 name[256];
    Uint32 offset = 0;
    for (Uint32 taken = 0; taken < announced
         && UFileSys::GetListingItem(listing.Get(), offset, name, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr);
         taken++) {
        SMyWalkItem* item = MakeItem(name);
        try {
            mItems.AddItem(item);
        } catch (...) {
            // Until AddItem succeeds, nobody else owns the item.
            delete item;
            throw;
        }
    }
}

SMyWalkItem* CMyFolderWalker::MakeItem(const Uint8* name)
{
    StFileRef ref(UFileSys::New(mFolder, nullptr, name, 0, nullptr));
    files::Kind kind;
    files::Identity id;
    Uint64 size;
    if (files::Error e = files::Identify(ref->path, false, kind, id, size))
        FailHostError(e);

    bool linked = kind == files::Kind::Link;
    if (linked) {
        std::string target;
        if (files::CanonicalPath(ref->path, target) != 0)
            Fail(kErrorClassFile, kErrorShortcutUnresolved);
        // a link that leads out of the walked folder would upload what the
        // user never chose; it is left out, not followed
        if (!LiesInside(target, mRoot->canonical))
            return new SMyWalkItem(nullptr, nullptr, 0);
        if (files::Error e = files::Identify(target, true, kind, id, size))
            FailHostError(e);
        if (!UFileSys::PathFits(target))
            Fail(kErrorClassFile, kErrorPathTooLong);
        // From here on the item is the target, so the path handed out carries the target's name,
        // placed under the folder that holds the link.
        ref.Reset(UFileSys::NewRefFromPath(target.data(), Uint32(target.size())));
    }

    // gone since the listing, or a device, pipe or socket (reading one could wait for ever)
    if (kind != files::Kind::File && kind != files::Kind::Folder)
        return new SMyWalkItem(nullptr, nullptr, 0);
    // a loop, or a second road (link or hard link) to an item already in the tree
    if (!mRoot->placed.insert(id).second)
        return new SMyWalkItem(nullptr, nullptr, 0);

    // The folder's identity is already in placed at this point, so a way back to it from further
    // down ends in an empty item instead of endless recursion.
    if (kind == files::Kind::Folder) {
        auto* walker = new CMyFolderWalker(ref.Release(), this);
        return new SMyWalkItem(nullptr, walker, 0);
    }
    return new SMyWalkItem(ref.Release(), nullptr, size);
}

// Position 0 stands for the folder itself, 1 and up for its entries. The path grows backwards: the
// innermost name is written first and each enclosing walker puts its own in front on the way out.
// For file "b" in folder "A" that gives 0 0 1 'A' 0 0 1 'b', with 2 levels and 8 bytes less room.
SFileRef* CMyFolderWalker::NextItem(Uint8*& ioEnd, Int16& ioFreeRoom, Uint16& ioLevelCount, Uint8& outIsFolder)
{
    if (mPosition == 0) {
        mPosition = 1;
        outIsFolder = 1;
        PrependName(mFolder, ioEnd, ioFreeRoom, ioLevelCount);
        return mFolder;
    }
    while (mPosition <= mItems.GetCount()) {
        auto* item = static_cast<SMyWalkItem*>(mItems.GetItem(mPosition));
        if (SFileRef* ref = item->Next(ioEnd, ioFreeRoom, ioLevelCount, outIsFolder)) {
            PrependName(mFolder, ioEnd, ioFreeRoom, ioLevelCount);
            return ref;
        }
        mPosition++;
    }
    return nullptr;
}

void CMyFolderWalker::PrependName(const SFileRef* ref, Uint8*& ioEnd, Int16& ioFreeRoom, Uint16& ioLevelCount)
{
    Uint8 name[256];
    UFileSys::GetName(ref, name, nullptr);
    // Two zero bytes, the length byte and the text: "Docs" takes 7 bytes.
    Int32 need = Int32(name[0]) + 3;
    if (ioFreeRoom < need) {
        // The mark lasts through the enclosing levels, since each needs at least 3 bytes and -1 is
        // less.
        ioFreeRoom = -1;
        return;
    }
    ioFreeRoom = Int16(ioFreeRoom - need);
    ioEnd -= name[0] + 1;
    std::memcpy(ioEnd, name, name[0] + 1);
    ioEnd -= 2;
    ioEnd[0] = 0;
    ioEnd[1] = 0;
    ioLevelCount++;
}

// Starts at 1 for this folder, which is how a subfolder gets counted. Two files and a subfolder
// with one file give 1 + 2 + (1 + 1) = 5; empty items add nothing.
Uint32 CMyFolderWalker::CountItems() const
{
    Uint32 count = 1;
    SMyWalkItem* item;
    for (Uint32 i = 0; mItems.GetNext(i, item);) {
        if (item->walker)
            count += item->walker->CountItems();
        else if (item->file)
            count++;
    }
    return count;
}

// Adds in 64 bits so that TotalSize can see an overflow: 3 GiB and 2 GiB would wrap to 1 GiB in 32
// bits.
Uint64 CMyFolderWalker::SumSizes() const
{
    Uint64 sum = 0;
    SMyWalkItem* item;
    for (Uint32 i = 0; mItems.GetNext(i, item);)
        sum += item->walker ? item->walker->SumSizes() : item->file ? item->size : 0;
    return sum;
}

Uint32 CMyFolderWalker::TotalSize() const
{
    // the request carries the total in 32 bits; a larger folder cannot be announced
    Uint64 sum = SumSizes();
    if (sum > 0xFFFFFFFFull)
        Fail(kErrorClassGeneral, kErrorOutOfRange);
    return Uint32(sum);
}

bool CMyFolderWalker::Contains(const SFileRef* ref) const
{
    if (!ref)
        return false;
    if (UFileSys::Equal(ref, mFolder))
        return true;
    SMyWalkItem* item;
    for (Uint32 i = 0; mItems.GetNext(i, item);) {
        if (item->file && UFileSys::Equal(ref, item->file))
            return true;
        if (item->walker && item->walker->Contains(ref))
            return true;
    }
    return false;
}
