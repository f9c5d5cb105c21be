/*
 * Builds, changes and frees the rows of the servers tree. Each row owns its icon reference and its
 * text blocks, so a row from New must end in Dispose, and SetText swaps one block for a fresh
 * copy. The status lives inside the row and needs no block.
 */
#include "client/windows/servers/SMyServerInfo.h"

#include "framework/base/UMemory.h"

#include <cstring>

namespace MyServerRows {

namespace {

// A null text gives a block of one byte with length 0, so the four texts of a finished row are not
// null.
Uint8* CopyText(CPstr text, bool lower)
{
    const Uint8 n = text ? text[0] : 0;
    Uint8* block = static_cast<Uint8*>(UMemory::New(Uint32(n) + 1));
    block[0] = n;
    for (Uint32 i = 1; i <= n; i++) {
        Uint8 c = text[i];
        if (lower && c >= 'A' && c <= 'Z')
            c = Uint8(c + ('a' - 'A'));
        block[i] = c;
    }
    return block;
}

} // namespace

SMyServerInfo* New(Int32 iconID, CPstr name, CPstr description, bool lower)
{
    SMyServerInfo* row = new SMyServerInfo;
    try {
        row->name = CopyText(name, false);
        row->description = CopyText(description, false);
        row->lowerName = CopyText(name, lower);
        row->lowerDescription = CopyText(description, lower);
        row->icon = UIcon::Load(iconID);
    } catch (...) {
        // The row's pointers start out null, so one that was not filled before the throw is still
        // null when Dispose meets it.
        Dispose(row);
        throw;
    }
    return row;
}

void Dispose(SMyServerInfo* row)
{
    if (!row)
        return;
    if (row->icon)
        UIcon::Release(row->icon);
    UMemory::Dispose(row->name);
    UMemory::Dispose(row->description);
    UMemory::Dispose(row->lowerName);
    UMemory::Dispose(row->lowerDescription);
    UMemory::Dispose(row->fileName);
    delete row;
}

void SetText(Uint8*& block, CPstr text, bool lower)
{
    // Copied before the old block goes: text may point into that block, and a failed allocation
    // leaves the row as it was.
    Uint8* fresh = CopyText(text, lower);
    UMemory::Dispose(block);
    block = fresh;
}

void SetStatus(SMyServerInfo* row, CPstr text)
{
    // status has 50 bytes, one of them the length, so a text of 60 characters keeps its first 49.
    const Uint8 n = text ? (text[0] > 49 ? 49 : text[0]) : 0;
    row->status[0] = n;
    if (n)
        std::memcpy(row->status + 1, text + 1, n);
}

void SetStatusText(SMyServerInfo* row, const char* text)
{
    const size_t n = std::strlen(text) > 49 ? 49 : std::strlen(text);
    row->status[0] = Uint8(n);
    std::memcpy(row->status + 1, text, n);
}

} // namespace MyServerRows
