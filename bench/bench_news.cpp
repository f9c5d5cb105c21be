// The news views and the read history at the size of a big news server.
//  - A listing of 10,000 categories through the category tree's
//    ReadCategoryList, each asking a read history of 500 entries whether it
//    is unread, plus drawing the first screen; against walking the same
//    bytes into plain records and std::sort by the same name order
//    (target: at most 3x).
//  - A flush of 500 categories of 1,000 changed ids each; against the same
//    marks held plainly (a sorted vector of ids a category) encoded into the
//    file's layout (every run's count and ids at its place, the rest copied
//    from what a flush leaves), written into a new
//    file, synced and renamed over the file there, as the history does
//    (target: at most 2x).
#include "bench/BenchListings.h"
#include "bench/BenchRounds.h"
#include "client/app/CMyNewsReadHistory.h"
#include "client/app/CNZReadList.h"
#include "client/windows/news/CMyNewsCategoryTreeView.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UText.h"
#include "framework/net/UFieldData.h"
#include "framework/ui/UGraphics.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kRounds = 9;
constexpr Uint32 kCategories = 10000, kEntries = 500, kIDs = 1000;

Bytes KeyOf(Uint32 i)
{
    Bytes k(16, 0);
    for (int j = 0; j < 4; ++j)
        k[12 + j] = Uint8((i + 1) >> (24 - 8 * j));
    k[0] = 0x4E;
    return k;
}

Bytes Listing(std::mt19937& rng)
{
    Bytes b;
    Put16(b, kCategories);
    for (Uint32 i = 0; i < kCategories; ++i) {
        const std::string name = RandomName(rng);
        Put16(b, 323);
        Put16(b, Uint32(29 + name.size()));
        Put16(b, 3);
        Put16(b, 1 + i % 50);
        const Bytes key = KeyOf(i);
        b.insert(b.end(), key.begin(), key.end());
        Put32(b, 40 + i % 3);
        Put32(b, 0);
        b.push_back(Uint8(name.size()));
        b.insert(b.end(), name.begin(), name.end());
    }
    return b;
}

struct PlainCategory {
    Uint8 key[16];
    Uint32 value, count;
    std::string name;
};

bool PlainLess(const PlainCategory& a, const PlainCategory& b)
{
    const size_t n = std::min(a.name.size(), b.name.size());
    const int c = UText::CompareNoCaseN(a.name.data(), b.name.data(), Uint32(n));
    return c ? c < 0 : a.name.size() < b.name.size();
}

void PlainCategories(const Bytes& b, std::vector<PlainCategory>& out)
{
    ForEachField(b, [&](Uint32 id, const Uint8* d, Uint32 size) {
        if (id != 323 || size < 29 || size > 300 || Be16(d) != 3)
            return;
        PlainCategory c;
        std::copy(d + 4, d + 20, c.key);
        c.value = Be32(d + 20);
        c.count = Be16(d + 2);
        c.name.assign(reinterpret_cast<const char*>(d + 29), std::min<Uint32>(d[28], size - 29));
        out.push_back(std::move(c));
    });
}

std::unique_ptr<CMyNewsReadHistory> OpenHistory(const std::string& path)
{
    SFileRef* ref = UFileSys::NewRefFromPath(path.data(), Uint32(path.size()));
    return std::make_unique<CMyNewsReadHistory>(ref);
}

// 500 categories, each with ids 1..1000 read, i of them (by key) among the listing's.
void FillHistory(CMyNewsReadHistory& history, Uint32 firstID)
{
    for (Uint32 e = 0; e < kEntries; ++e) {
        const Bytes key = KeyOf(e * (kCategories / kEntries));
        CNZReadList* list = history.GetReadList(key.data());
        for (Uint32 id = 0; id < kIDs; ++id)
            list->SetRead(firstID + id, true);
        list->listedCount = kIDs;
    }
}

bool TreeBench(const bench::TempFolder& folder)
{
    std::printf("category tree: %u categories over a history of %u entries, then the first screen\n", kCategories,
                kEntries);
    const std::string historyPath = folder.File("tree-history", 0);
    auto history = OpenHistory(historyPath);
    FillHistory(*history, 1);
    history->Flush();
    std::vector<Bytes> listings;
    for (int r = 0; r < kRounds; ++r) {
        std::mt19937 rng(r + 1);
        listings.push_back(Listing(rng));
    }
    SGraphicsContext* screen = UGraphics::NewImage(300, 600);
    size_t checksum = 0;
    const Uint8* noPath = nullptr;
    Uint32 noSize = 0;
    bench::Rounds r = bench::Alternate(
        kRounds,
        [&](int round) {
            std::vector<PlainCategory> rows;
            bench::Sample s = bench::Measure([&] {
                PlainCategories(listings[round], rows);
                std::sort(rows.begin(), rows.end(), PlainLess);
            });
            checksum += rows.size();
            return s;
        },
        [&](int round) {
            UFieldData* list = ToList(listings[round]);
            auto* view = new CMyNewsCategoryTreeView(nullptr, {0, 0, 300, 600}, &noPath, &noSize, true);
            view->SetVisible(true);
            view->SetState(kViewActive);
            bench::Sample s = bench::Measure([&] {
                view->ReadCategoryList(nullptr, 0, list, history.get());
                view->Draw(*screen, view->GetBounds(), 32);
            });
            checksum += view->GetNodeCount();
            delete view;
            UFieldData::Dispose(list);
            return s;
        });
    UGraphics::DisposeImage(screen);
    bench::PrintSide("plain read + std::sort", r.base);
    bench::PrintSide("ReadCategoryList + draw", r.ours);
    const bool met = bench::Target("time ratio", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, 3);
    if (checksum != size_t(kRounds) * 2 * kCategories) {
        std::printf("  row counts differ!\n");
        return false;
    }
    return met;
}

Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Where a flush of FillHistory's marks put each entry's run, and the rest
// of the file (the header, the index, the bitmap, what freed blocks keep)
// as the pieces between the runs.
struct Layout {
    std::vector<size_t> runs;
    std::vector<std::pair<size_t, size_t>> rest; // position, length
};

Layout LayoutOf(const Bytes& file)
{
    constexpr size_t kHeader = 512, kBlock = 32, kEntry = 28;
    auto position = [&](Uint32 block) { return kHeader + size_t(block - 1) * kBlock; };
    Layout l;
    const size_t index = position(Be32(&file[24]));
    const Uint32 count = Be32(&file[32]);
    std::vector<std::pair<size_t, size_t>> taken;
    for (Uint32 i = 0; i < count; ++i) {
        const size_t at = position(Be32(&file[index + i * kEntry + 16]));
        l.runs.push_back(at);
        taken.emplace_back(at, at + 4 + 4 * size_t(Be32(&file[at])));
    }
    std::sort(taken.begin(), taken.end());
    size_t from = 0;
    for (const auto& [start, end] : taken) {
        if (start > from)
            l.rest.emplace_back(from, start - from);
        from = std::max(from, end);
    }
    if (from < file.size())
        l.rest.emplace_back(from, file.size() - from);
    return l;
}

bool FlushBench(const bench::TempFolder& folder)
{
    std::printf("read history: a flush of %u categories of %u changed ids\n", kEntries, kIDs);
    // The file the baseline writes: what a flush of the same marks leaves.
    const std::string probe = folder.File("probe", 0);
    {
        auto h = OpenHistory(probe);
        FillHistory(*h, 1);
        h->Flush();
    }
    const Bytes bytes = ReadAll(probe);
    const Layout layout = LayoutOf(bytes);
    // The same marks, plainly: each category's ids in a sorted vector.
    std::vector<std::vector<Uint32>> marks(layout.runs.size());
    for (std::vector<Uint32>& ids : marks)
        for (Uint32 id = 0; id < kIDs; ++id)
            ids.push_back(1 + id);
    bool same = true;
    bench::Rounds r = bench::Alternate(
        kRounds,
        [&](int round) {
            // the file it replaces, as the history's own is replaced
            const std::string path = folder.File("plain", round), temp = path + ".tmp";
            OpenHistory(path).reset();
            bench::Sample s = bench::Measure([&] {
                std::vector<Uint8> file(bytes.size());
                for (const auto& [at, length] : layout.rest)
                    std::memcpy(file.data() + at, bytes.data() + at, length);
                for (size_t i = 0; i < marks.size(); ++i) {
                    Uint8* p = file.data() + layout.runs[i];
                    const Uint32 n = Uint32(marks[i].size());
                    for (int k = 0; k < 4; ++k)
                        p[k] = Uint8(n >> (24 - 8 * k));
                    for (Uint32 id : marks[i]) {
                        p += 4;
                        for (int k = 0; k < 4; ++k)
                            p[k] = Uint8(id >> (8 * k));
                    }
                }
                const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                size_t done = 0;
                while (done < file.size()) {
                    const ssize_t n = ::pwrite(fd, file.data() + done, file.size() - done, off_t(done));
                    if (n <= 0)
                        break;
                    done += size_t(n);
                }
                ::fsync(fd);
                ::close(fd);
                ::rename(temp.c_str(), path.c_str());
            });
            same = same && ReadAll(path) == bytes;
            return s;
        },
        [&](int round) {
            const std::string path = folder.File("history", round);
            auto h = OpenHistory(path);
            FillHistory(*h, 1);
            bench::Sample s = bench::Measure([&] { h->Flush(); });
            same = same && ReadAll(path) == bytes;
            return s;
        });
    bench::PrintSide("plain encode + write", r.base);
    bench::PrintSide("Flush", r.ours);
    const bool met = bench::Target("time ratio", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, 2);
    if (!same) {
        std::printf("  files differ!\n");
        return false;
    }
    return met;
}

} // namespace

int main()
{
    UGraphics::Init();
    bench::TempFolder folder("news");
    bool met = TreeBench(folder);
    met = FlushBench(folder) && met;
    return bench::Verdict(met);
}
