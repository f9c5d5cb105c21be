// The news read history as the news windows use it: the input is written as
// "News History" into a private folder, opened, every category its index
// names is read, a few articles are marked read and unread, and the history
// is flushed. What must hold: a file that does not open goes to the trash
// whole; a read never writes; a flush that fails leaves a file that opens
// as it is; a flush that succeeds writes a file that opens again with every
// list as it was left.
#include "client/app/CMyNewsReadHistory.h"
#include "client/app/CNZReadList.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "fuzz/FuzzReached.h"
#include "fuzz/FuzzTempPath.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<Uint8>;

struct Paths {
    std::string file;
    std::string trash;
};

const Paths& Folder()
{
    static Paths paths = [] {
        std::string folder = FuzzTempFolder("mirolan-fuzz-news");
        // the trash of this process, on the same volume as the file
        setenv("XDG_DATA_HOME", (folder + "/xdg").c_str(), 1);
        return Paths{folder + "/News History", folder + "/xdg/Trash"};
    }();
    return paths;
}

// The whole file in one read.
Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    Bytes bytes(std::size_t(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(std::size_t(in.gcount()));
    return bytes;
}

std::vector<Bytes> Trashed()
{
    std::vector<Bytes> out;
    std::error_code ignored;
    if (fs::exists(Folder().trash + "/files", ignored))
        for (const auto& e : fs::directory_iterator(Folder().trash + "/files"))
            out.push_back(ReadAll(e.path().string()));
    return out;
}

std::unique_ptr<CMyNewsReadHistory> Open()
{
    const std::string& path = Folder().file;
    StFileRef ref(UFileSys::NewRefFromPath(path.data(), Uint32(path.size())));
    auto history = std::make_unique<CMyNewsReadHistory>(ref.Get());
    ref.Release();
    return history;
}

Uint32 Get32(const Bytes& b, size_t at)
{
    return (Uint32(b[at]) << 24) | (Uint32(b[at + 1]) << 16) | (Uint32(b[at + 2]) << 8) | b[at + 3];
}

// The keys the file's index names, as far as the input holds them.
std::vector<Bytes> IndexKeys(const Bytes& file)
{
    std::vector<Bytes> keys;
    if (file.size() < 40)
        return keys;
    Uint64 blockSize = Get32(file, 8), first = Get32(file, 24), count = Get32(file, 32);
    if (first == 0)
        return keys;
    Uint64 at = 512 + (first - 1) * blockSize;
    for (Uint64 i = 0; i < count && at + 28 * (i + 1) <= file.size(); i++)
        keys.emplace_back(file.begin() + at + 28 * i, file.begin() + at + 28 * i + 16);
    return keys;
}

// For every entry: whether the file gives its run's blocks to something
// else as well (the index, the bitmap, another run). Such a run is damaged
// in a way a write elsewhere can change; its bytes cannot be kept for both.
std::vector<bool> SharedRuns(const Bytes& file, size_t entries)
{
    if (entries == 0)
        return {};
    struct Range { Uint64 first, end; };
    std::vector<Range> runs(entries, Range{0, 0});
    Uint64 blockSize = Get32(file, 8), indexFirst = Get32(file, 24);
    Uint64 at = 512 + (indexFirst - 1) * blockSize;
    for (size_t i = 0; i < entries; i++) {
        Uint64 first = Get32(file, at + 28 * i + 16);
        if (first == 0)
            continue;
        Uint64 position = 512 + (first - 1) * blockSize, count = 0;
        if (position + 4 <= file.size())
            count = Get32(file, position);
        Uint64 blocks = std::max<Uint64>(1, (4 * (std::min<Uint64>(count, 1u << 20) + 1) + blockSize - 1) / blockSize);
        runs[i] = Range{first, first + blocks};
    }
    std::vector<Range> others{
        {Get32(file, 12), Uint64(Get32(file, 12)) + Get32(file, 16)},
        {indexFirst, indexFirst + (Uint64(Get32(file, 28)) * 28 + blockSize - 1) / blockSize}};
    auto overlaps = [](Range a, Range b) { return a.first < b.end && b.first < a.end; };
    std::vector<bool> shared(entries, false);
    for (size_t i = 0; i < entries; i++) {
        if (runs[i].first == 0)
            continue;
        for (Range o : others)
            shared[i] = shared[i] || overlaps(runs[i], o);
        for (size_t j = 0; j < entries; j++)
            shared[i] = shared[i] || (j != i && runs[j].first != 0 && overlaps(runs[i], runs[j]));
    }
    return shared;
}

std::vector<Uint32> IDs(const CNZReadList* list)
{
    return std::vector<Uint32>(list->GetIDs(), list->GetIDs() + list->GetCount());
}

// A category's list as a read gives it: its ids, or none when the read fails.
std::optional<std::vector<Uint32>> Read(CMyNewsReadHistory& history, const Bytes& key)
{
    try {
        CNZReadList* list = history.GetReadList(key.data());
        return list ? IDs(list) : std::vector<Uint32>();
    } catch (const SError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const Bytes input(data, data + size);
    std::error_code ignored;
    fs::remove_all(Folder().trash, ignored);
    {
        std::ofstream out(Folder().file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }

    std::unique_ptr<CMyNewsReadHistory> history;
    try {
        history = Open();
    } catch (const SError&) {
        // nothing opened: nothing may have changed
        if (ReadAll(Folder().file) != input || !Trashed().empty())
            __builtin_trap();
        return 0;
    }
    Bytes opened = ReadAll(Folder().file);
    if (opened != input) {
        // refused: kept whole in the trash, an empty history in its place
        std::vector<Bytes> trashed = Trashed();
        if (trashed.size() != 1 || trashed[0] != input || history->GetEntryCount() != 0)
            __builtin_trap();
        return 0;
    }
    if (!Trashed().empty())
        __builtin_trap();
    FuzzReached();

    std::vector<Bytes> keys = IndexKeys(input);
    if (keys.size() != history->GetEntryCount())
        __builtin_trap();
    std::vector<bool> shared = SharedRuns(input, keys.size());
    std::vector<std::optional<std::vector<Uint32>>> lists;
    for (const Bytes& key : keys)
        lists.push_back(Read(*history, key));
    if (ReadAll(Folder().file) != input)
        __builtin_trap(); // reads never write

    // Marks: the first id of a list unread, one past its last read, and a
    // category of its own with two ids. The new one may evict others when
    // the index is full, which rewrites the file by itself.
    for (size_t i = 0; i < keys.size(); i++) {
        auto& ids = lists[i];
        if (!ids || std::all_of(keys[i].begin(), keys[i].end(), [](Uint8 b) { return b == 0; }))
            continue;
        CNZReadList* list = history->GetReadList(keys[i].data());
        try {
            if (!ids->empty()) {
                list->SetRead(ids->front(), false);
                ids->erase(ids->begin());
            }
            Uint32 next = ids->empty() ? 7 : ids->back() + 1;
            if (next != 0 && !list->IsRead(next)) {
                list->SetRead(next, true);
                ids->push_back(next);
            }
        } catch (const SError&) {
            // a full run takes no more
        }
        if (IDs(list) != *ids)
            __builtin_trap();
    }
    Bytes fresh(16, 0xA5);
    while (std::find(keys.begin(), keys.end(), fresh) != keys.end())
        fresh[15]++; // a category of its own
    std::optional<std::vector<Uint32>> freshIDs;
    // a full index makes room only from categories whose lists are not in
    // use; with none, the new category opens but is not remembered
    bool full = history->GetEntryCount() >= Get32(input, 28);
    size_t idle = 0;
    for (size_t i = 0; i < keys.size(); i++)
        idle += !lists[i] || std::all_of(keys[i].begin(), keys[i].end(), [](Uint8 b) { return b == 0; });
    bool evicted = false;
    try {
        CNZReadList* list = history->GetReadList(fresh.data());
        list->SetRead(42, true);
        list->SetRead(3, true);
        if (!full || idle > 0)
            freshIDs = IDs(list);
        evicted = full && idle > 0;
    } catch (const SError&) {
    }

    try {
        history->Flush();
    } catch (const SError&) {
        // what could be written is, the rest keeps its place: the file stays
        // one that opens as it is
        history.reset();
        Bytes after = ReadAll(Folder().file);
        try {
            history = Open();
        } catch (const SError&) {
            __builtin_trap();
        }
        if (ReadAll(Folder().file) != after || !Trashed().empty())
            __builtin_trap();
        return 0;
    }
    history.reset();

    // What the flush wrote opens as it is and holds every list as it was left.
    Bytes flushed = ReadAll(Folder().file);
    try {
        history = Open();
    } catch (const SError&) {
        __builtin_trap();
    }
    if (ReadAll(Folder().file) != flushed || !Trashed().empty())
        __builtin_trap();
    // first: reading the others may evict it again
    if (freshIDs) {
        auto again = Read(*history, fresh);
        if (!again || *again != *freshIDs)
            __builtin_trap();
    }
    for (size_t i = 0; i < keys.size(); i++) {
        auto again = Read(*history, keys[i]);
        if (shared[i])
            continue;
        // a damaged run is left as it is (one that lay past the end may read
        // as the zeros a later run put before it); an evicted category comes
        // back empty
        bool same = lists[i] ? again && *again == *lists[i] : !again || again->empty();
        if (!same && !(evicted && again && again->empty()))
            __builtin_trap();
    }
    history.reset();
    return 0;
}
