// A path and a listing reply of any bytes through the file tree's
// SetListing, FindItem and RemoveChildren. Byte 0 picks the mode (bit 0:
// files shown), byte 1 the path's length; the path follows, then the reply.
// The top level holds one folder "d" for the paths to reach.
#include "client/views/CMyFileTreeView.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/net/UFieldData.h"
#include "fuzz/FuzzReached.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Works out from the reply's fields how many nodes the tree should gain, then aborts if SetListing
// inserts another number. The tree starts from a seed listing with one folder, so that an input
// path can resolve below the top level. Both lists come from ListOf and are disposed only after
// the inner block has destroyed the tree.
UFieldData* ListOf(const Uint8* data, size_t size)
{
    UFieldData* list = UFieldData::New();
    UFieldData::SetHandle(list, UMemory::NewHandleCopy(data, Int32(size)), 0);
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    if (size < 2 || size > 1 << 18)
        return 0;
    const bool showFiles = data[0] & 1;
    // The stated length is cut to the bytes left: 200 in a 10-byte input becomes 8, and the reply
    // is then empty.
    const size_t pathLength = std::min<size_t>(data[1], size - 2);
    const Uint8* path = data + 2;
    // AddField skips the first two bytes, so the field starts at its type and ends with name
    // length 1 and the name.
    const Uint8 top[] = {0, 1, 'f', 'l', 'd', 'r', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 'd'};
    UFieldData* seed = ListOf(nullptr, 0);
    UFieldData::AddField(seed, 200, top + 2, sizeof top - 2);
    UFieldData* reply = ListOf(path + pathLength, size - 2 - pathLength);

    const Uint8* noBase = nullptr;
    Uint32 noLength = 0;
    {
        CMyFileTreeView tree(nullptr, {0, 0, 300, 400}, &noBase, &noLength, showFiles);
        tree.SetListing(nullptr, 0, seed);
        Uint32 folder = 0;
        const bool found = tree.FindNodeByPath(path, Uint32(pathLength), folder);
        if (found)
            FuzzReached();
        Uint32 expected = 0;
        for (Uint32 i = 1; i <= UFieldData::GetFieldCount(reply); ++i) {
            // The 20-byte minimum also guarantees that the four type bytes read below are filled.
            if (UFieldData::GetFieldIDByIndex(reply, i) != 200 || UFieldData::GetFieldSizeByIndex(reply, i) < 20)
                continue;
            Uint8 type[4];
            UFieldData::ReadFieldByIndex(reply, i, type, 4);
            if (showFiles || (type[0] == 'f' && type[1] == 'l' && type[2] == 'd' && type[3] == 'r'))
                ++expected;
        }
        const Uint32 before = tree.GetNodeCount();
        const bool added = tree.SetListing(path, Uint32(pathLength), reply);
        const Uint32 inserted = tree.GetNodeCount() - before;
        // With three expected rows, a path that was found must give 3 and true, an unknown one 0
        // and false.
        if (inserted != (found ? expected : 0) || added != (inserted != 0))
            std::abort();
        // every folder node's path leads back to it
        for (Uint32 n = 1; n <= tree.GetNodeCount(); ++n) {
            if (!tree.GetItem(n)->IsFolder() || tree.GetItem(n)->nameLength == 0)
                continue;
            Uint32 node = n, length = 0;
            Uint8* back = tree.BuildPath(node, length);
            Uint32 again = 0;
            if (!back || !tree.FindNodeByPath(back, length, again))
                std::abort();
            // The path BuildPath returns is the caller's to release, once per folder.
            UMemory::Dispose(back);
        }
        tree.FindItem("d"_pstr, path, Uint32(pathLength), true);
        tree.RemoveChildren(path, Uint32(pathLength));
        // Node 0 stands for the top level here, so only a real folder is checked for being empty.
        if (found && folder != 0 && tree.GetChildCount(folder) != 0)
            std::abort();
    }
    UFieldData::Dispose(reply);
    UFieldData::Dispose(seed);
    return 0;
}
