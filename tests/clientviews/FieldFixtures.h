// Replies for the list views, written with the test peer's own encoder so
// that the views' readers are checked against an independent writer.
#pragma once

#include "tests/peer/FieldList.h"
#include "tests/peer/FolderRequests.h"
#include "tests/peer/LoginScript.h"

#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"

#include <string>

// A field list as the session hands it over, owned.
struct Reply {
    UFieldData* list = UFieldData::New();
    explicit Reply(const peer::FieldList& fields)
    {
        const peer::Bytes b = fields.Encode();
        UFieldData::SetHandle(list, UMemory::NewHandleCopy(b.data(), Int32(b.size())), 0);
    }
    ~Reply() { UFieldData::Dispose(list); }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    operator UFieldData*() const { return list; }
};

inline peer::Bytes FileEntry(const std::string& type, const std::string& name, std::uint32_t size = 0,
                             const std::string& creator = std::string(4, '\0'))
{
    return peer::FolderRequests::Entry(type, creator, size, name);
}

inline peer::Bytes UserEntry(std::uint16_t id, std::int16_t icon, std::uint16_t flags, const std::string& name)
{
    return peer::EncodeUserEntry({id, icon, flags, name});
}

// An entry whose name length says `claimed` while `name` is all that follows.
inline peer::Bytes WithClaimedLength(peer::Bytes entry, std::size_t lengthOffset, std::uint16_t claimed)
{
    entry[lengthOffset] = std::uint8_t(claimed >> 8);
    entry[lengthOffset + 1] = std::uint8_t(claimed);
    return entry;
}
