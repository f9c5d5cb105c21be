// The node array at the size of a big server folder or user list.
//  - Sorting a level of 100,000 children against std::stable_sort of the
//    same pointers with the same comparison (target: at most 3x).
//  - Filling 1,000 folders of 100 items in display order, then removing each
//    folder's children, against a std::vector of the same entries doing the
//    same appends and erasures; and the cost per node at 100,000 against
//    10,000 (100 folders of 100); the same for one folder of 100,000 items
//    against one of 10,000 (target: within 1.5x).
#include "bench/BenchRounds.h"
#include "client/views/CHierArray.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kRounds = 11;

struct Record {
    Uint32 key;
};

int ByKey(void* a, void* b, void*)
{
    const Uint32 x = static_cast<Record*>(a)->key, y = static_cast<Record*>(b)->key;
    return x < y ? -1 : x > y ? 1 : 0;
}

std::vector<Record> Records(Uint32 n, int round)
{
    std::mt19937 rng(round);
    std::vector<Record> v(n);
    for (Record& r : v)
        r.key = rng() % (n / 4);  // many equal keys: stability matters
    return v;
}

bool SortBench()
{
    constexpr Uint32 kChildren = 100000;
    std::vector<Record> records;
    bench::Rounds r = bench::Alternate(
        kRounds,
        [&](int round) {
            records = Records(kChildren, round);
            std::vector<void*> ptrs;
            for (Record& x : records)
                ptrs.push_back(&x);
            CHierArray::CompareProc compare = ByKey;
            return bench::Measure([&] {
                std::stable_sort(ptrs.begin(), ptrs.end(),
                                 [compare](void* a, void* b) { return compare(b, a, nullptr) > 0; });
            });
        },
        [&](int round) {
            records = Records(kChildren, round);
            CHierArray h;
            for (Record& x : records)
                h.Insert(0, &x);
            return bench::Measure([&] { h.SortChildren(0, ByKey, nullptr); });
        });
    std::printf("sort a level of %u children, %d rounds\n", kChildren, kRounds);
    bench::PrintSide("std::stable_sort", r.base);
    bench::PrintSide("SortChildren", r.ours);
    return bench::Target("time ratio", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, 3);
}

struct PlainEntry {
    Uint16 level;
    Uint32 childCount;
    void* pointer;
};

Record gItem{0};

bench::Sample FillAndEmptyPlain(Uint32 folders, Uint32 items)
{
    return bench::Measure([&] {
        std::vector<PlainEntry> v;
        std::vector<Uint32> folderAt;
        for (Uint32 f = 0; f < folders; f++) {
            folderAt.push_back(Uint32(v.size()));
            v.push_back({1, 0, &gItem});
            for (Uint32 i = 0; i < items; i++) {
                v[folderAt.back()].childCount++;
                v.push_back({2, 0, &gItem});
            }
        }
        // last folder first, so each erasure is at the end as in the array
        for (Uint32 f = folders; f-- > 0;) {
            v.erase(v.begin() + folderAt[f] + 1, v.begin() + folderAt[f] + 1 + items);
            v[folderAt[f]].childCount = 0;
        }
        if (v.size() != folders)
            std::abort();
    });
}

bench::Sample FillAndEmpty(Uint32 folders, Uint32 items)
{
    return bench::Measure([&] {
        CHierArray h;
        for (Uint32 f = 0; f < folders; f++) {
            const Uint32 folder = h.Insert(0, &gItem);
            for (Uint32 i = 0; i < items; i++)
                h.Insert(folder, &gItem);
        }
        for (Uint32 f = folders; f-- > 0;)
            h.RemoveChildren(f * (items + 1) + 1);
        if (h.GetCount() != folders)
            std::abort();
    });
}

bool FillBench()
{
    bench::Rounds big = bench::Alternate(
        kRounds, [](int) { return FillAndEmptyPlain(1000, 100); }, [](int) { return FillAndEmpty(1000, 100); });
    std::printf("fill 1,000 folders of 100 items, then remove each folder's children, %d rounds\n", kRounds);
    bench::PrintSide("std::vector", big.base);
    bench::PrintSide("CHierArray", big.ours);
    bench::PrintRatio("time ratio", bench::RatioOf(big, bench::Ratio::Time), "the plain vector is the floor");

    bench::Rounds scale = bench::Alternate(
        kRounds, [](int) { return FillAndEmpty(100, 100); }, [](int) { return FillAndEmpty(1000, 100); });
    std::vector<double> perNode;
    for (std::size_t i = 0; i < scale.base.size(); i++)
        perNode.push_back((scale.ours[i].seconds / 101000) / (scale.base[i].seconds / 10100));
    std::printf("cost per node, 101,000 nodes against 10,100\n");
    bench::PrintSide("10,100 nodes", scale.base);
    bench::PrintSide("101,000 nodes", scale.ours);
    bool met = bench::Target("per-node ratio", bench::SpreadOf(perNode), bench::Ratio::Time, 1.5);

    bench::Rounds flat = bench::Alternate(
        kRounds, [](int) { return FillAndEmpty(1, 10000); }, [](int) { return FillAndEmpty(1, 100000); });
    perNode.clear();
    for (std::size_t i = 0; i < flat.base.size(); i++)
        perNode.push_back((flat.ours[i].seconds / 100001) / (flat.base[i].seconds / 10001));
    std::printf("cost per node, one folder of 100,000 items against one of 10,000\n");
    bench::PrintSide("10,001 nodes", flat.base);
    bench::PrintSide("100,001 nodes", flat.ours);
    return bench::Target("per-node ratio", bench::SpreadOf(perNode), bench::Ratio::Time, 1.5) && met;
}

} // namespace

int main()
{
    std::printf("bench_hier_array\n");
    bool met = SortBench();
    met = FillBench() && met;
    return bench::Verdict(met);
}
