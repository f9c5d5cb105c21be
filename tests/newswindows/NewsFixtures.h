// Listings for the news views, written with the test peer's own encoders,
// and a read history in a private folder.
#pragma once

#include "tests/peer/FieldList.h"
#include "tests/peer/FlatFile.h"
#include "tests/peer/MirolanServer.h"
#include "tests/peer/NewsStore.h"
#include "tests/support/TempFolder.h"

#include "client/app/CMyApplication.h"
#include "client/app/CMyNewsReadHistory.h"
#include "client/app/CNZReadList.h"
#include "framework/base/SFileRef.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<Uint8>;
using peer::NewsStore;

// A field list as the session hands it over, owned.
struct Listing {
    UFieldData* list = UFieldData::New();
    explicit Listing(const peer::FieldList& fields)
    {
        const peer::Bytes b = fields.Encode();
        UFieldData::SetHandle(list, UMemory::NewHandleCopy(b.data(), Int32(b.size())), 0);
    }
    ~Listing() { UFieldData::Dispose(list); }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    operator UFieldData*() const { return list; }
};

inline Bytes PathOf(std::initializer_list<std::string> levels)
{
    Bytes b = {0, Uint8(levels.size())};
    for (const std::string& l : levels) {
        b.insert(b.end(), {0, 0, Uint8(l.size())});
        b.insert(b.end(), l.begin(), l.end());
    }
    return b;
}

// A length-prefixed copy of the text.
inline std::basic_string<Uint8> Pascal(const std::string& s)
{
    std::basic_string<Uint8> p(1, Uint8(s.size()));
    p.append(s.begin(), s.end());
    return p;
}

// The user's access set holds exactly these bits.
inline void Grant(CMyApplication& app, std::initializer_list<Uint32> bits)
{
    std::fill(std::begin(app.accessBits), std::end(app.accessBits), 0);
    for (Uint32 bit : bits)
        app.accessBits[bit / 8] |= Uint8(0x80 >> (bit % 8));
}

// The levels of field 325 of the peer's n-th request of a type.
inline std::vector<std::string> PathAsked(const peer::MirolanServer& server, std::uint16_t type, std::size_t n)
{
    auto requests = server.RequestsOfType(type);
    if (n >= requests.size())
        return {"(none)"};
    return peer::ParsePathList(requests[n].fields.Data(325)).value_or(std::vector<std::string>{"(bad)"});
}

inline const Uint8* KeyBytes(const NewsStore::Key& k) { return k.data(); }

// "News History" in a folder of its own; the category of `readKey` holds
// three listed articles, all read.
struct HistoryFolder {
    TempFolder folder{"mirolan-news-"};
    std::unique_ptr<CMyNewsReadHistory> history;

    explicit HistoryFolder(const NewsStore::Key* readKey = nullptr)
    {
        const std::string path = folder.path + "/News History";
        SFileRef* ref = UFileSys::NewRefFromPath(path.data(), Uint32(path.size()));
        history = std::make_unique<CMyNewsReadHistory>(ref);
        if (readKey) {
            CNZReadList* list = history->GetReadList(KeyBytes(*readKey));
            list->listedCount = 3;
            for (Uint32 id = 1; id <= 3; ++id)
                list->SetRead(id, true);
        }
    }
};
