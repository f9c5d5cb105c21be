/*
 * Keeps "key:value" lines as heap blocks in the form of a length byte and text, oldest first, and
 * moves them to and from a block in a file. New lines pass through Add, which enforces one entry
 * per key and the size limit; AddLines only cuts text into lines for it. Write stores the entries,
 * and Read takes them back as stored from version 2 or through AddLines from version 1. The list
 * owns its blocks, so each path that drops an entry also disposes it.
 */
#include "client/app/CHttpIDList.h"

#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"
#include "framework/base/UText.h"

namespace {

// Characters before the first ':' (the whole length when there is none).
Uint32 KeyLength(const Uint8* text, Uint32 length)
{
    const void* colon = UMemory::SearchByte(':', text, length);
    return colon ? Uint32(static_cast<const Uint8*>(colon) - text) : length;
}

// A count of zero succeeds without touching the file.
bool ReadExactly(SFileRef* file, Uint32 position, void* buffer, Uint32 count)
{
    return count == 0 || UFileSys::Read(file, position, buffer, count) == count;
}

Uint32 BE32(const Uint8* p)
{
    return Uint32(p[0]) << 24 | Uint32(p[1]) << 16 | Uint32(p[2]) << 8 | p[3];
}

} // namespace

CHttpIDList::~CHttpIDList()
{
    Clear();
}

void CHttpIDList::Clear()
{
    void* entry;
    for (Uint32 i = 0; mList.GetNext(i, entry);)
        UMemory::Dispose(entry);
    mList.Clear();
}

// Takes ownership of entry even on failure: it is freed before the exception goes on, so callers
// must not free it.
void CHttpIDList::Append(Uint8* entry)
{
    try {
        mList.AddItem(entry);
    } catch (...) {
        UMemory::Dispose(entry);
        throw;
    }
}

bool CHttpIDList::Add(CPstr entry)
{
    if (!entry || entry[0] == 0)
        return false;
    Uint32 keyLength = KeyLength(entry + 1, entry[0]);
    // KeyLength gives the whole length when there is no colon, so equality means there is no key.
    if (keyLength == entry[0])
        return false;

    // Positions start at 1. Walking from the end keeps the positions still to be visited valid
    // after a removal.
    for (Uint32 i = mList.GetCount(); i >= 1; i--) {
        const Uint8* old = static_cast<const Uint8*>(mList.GetItem(i));
        Uint32 oldKey = KeyLength(old + 1, old[0]);
        if (UText::CompareNoCase(old + 1, oldKey, entry + 1, keyLength) == 0)
            UMemory::Dispose(mList.RemoveItemAt(i));
    }
    // True only if text follows the colon: "A:b" gives 1 + 1 < 3 and is stored, while "A:" gives 2
    // < 2 and ends with the removal above.
    if (keyLength + 1 < entry[0]) {
        if (mList.GetCount() >= kMaxEntries)
            UMemory::Dispose(mList.RemoveItemAt(1));
        Append(static_cast<Uint8*>(UMemory::NewCopy(entry, entry[0] + 1u)));
    }
    return true;
}

void CHttpIDList::AddLines(const void* text, Uint32 length)
{
    const Uint8* p = static_cast<const Uint8*>(text);
    if (!p)
        return;
    Uint32 start = 0;
    // Written as i + 1 < length so that a length of 0 does not wrap. Text after the last CR LF is
    // ignored: "A:1", CR LF, "B:2" adds only "A:1".
    for (Uint32 i = 0; i + 1 < length; i++) {
        if (p[i] != '\r' || p[i + 1] != '\n')
            continue;
        Uint8 line[256];
        Uint32 n = i - start > 255 ? 255 : i - start;
        line[0] = Uint8(n);
        UMemory::Copy(line + 1, p + start, n);
        Add(line);
        start = i + 2;
        i++;
    }
}

bool CHttpIDList::Write(SFileRef* file, Uint32 offset) const
{
    if (!file)
        return false;
    // The count goes out as 0 and is filled in after the entries, so a write that fails midway
    // leaves a block that Read rejects.
    const Uint8 head[6] = {0, 2, 0, 0, 0, 0};
    if (UFileSys::Write(file, offset, head, 6) != 6)
        Fail(kErrorClassGeneral, kErrorFailed);
    Uint32 position = offset + 6;
    Uint32 count = 0;
    void* item;
    for (Uint32 i = 0; mList.GetNext(i, item);) {
        const Uint8* entry = static_cast<const Uint8*>(item);
        if (entry[0] == 0)
            continue;
        if (UFileSys::Write(file, position, entry, entry[0] + 1u) != entry[0] + 1u)
            Fail(kErrorClassGeneral, kErrorFailed);
        position += entry[0] + 1u;
        count++;
    }
    if (count) {
        const Uint8 c[4] = {Uint8(count >> 24), Uint8(count >> 16), Uint8(count >> 8), Uint8(count)};
        if (UFileSys::Write(file, offset + 2, c, 4) != 4)
            Fail(kErrorClassGeneral, kErrorFailed);
    }
    return true;
}

// Adds to what the list already holds; nothing is cleared first.
bool CHttpIDList::Read(SFileRef* file, Uint32 offset)
{
    if (!file)
        return false;
    Uint8 head[6];
    if (!ReadExactly(file, offset, head, 6))
        return false;
    Uint16 version = Uint16(head[0] << 8 | head[1]);
    Uint32 count = BE32(head + 2);
    if ((version != 1 && version != 2) || count == 0)
        return false;
    Uint32 position = offset + 6;

    if (version == 2) {
        // the list never holds more than it keeps; more entries only repeat it
        if (count > kMaxEntries)
            count = kMaxEntries;
        for (Uint32 i = 0; i < count; i++) {
            Uint8 length;
            if (!ReadExactly(file, position, &length, 1))
                return false;
            Uint8* entry = static_cast<Uint8*>(UMemory::New(length + 1u));
            // Reads again from the length byte, so the block gets its prefix along with the text:
            // a length of 5 fills 6 bytes.
            if (!ReadExactly(file, position, entry, length + 1u)) {
                UMemory::Dispose(entry);
                return false;
            }
            Append(entry);
            position += length + 1u;
        }
        return true;
    }

    Uint32 fileSize = UFileSys::GetSize(file);
    for (Uint32 i = 0; i < count; i++) {
        Uint8 n[4];
        if (!ReadExactly(file, position, n, 4))
            return false;
        position += 4;
        // Checked against the rest of the file before it sizes an allocation; position is compared
        // first so that the subtraction cannot wrap.
        Uint32 textLength = BE32(n);
        // a length beyond the file's end can only be a short read
        if (position > fileSize || textLength > fileSize - position)
            return false;
        StHandle text(UMemory::NewHandle(Int32(textLength)));
        {
            StHandleLocker lock(text.Get());
            if (!ReadExactly(file, position, lock.Data(), textLength))
                return false;
            AddLines(lock.Data(), textLength);
        }
        position += textLength;
        // The two strings after the text are skipped; only their length bytes are read.
        for (int s = 0; s < 2; s++) {
            Uint8 length;
            if (!ReadExactly(file, position, &length, 1))
                return false;
            position += 1u + length;
        }
    }
    return true;
}
