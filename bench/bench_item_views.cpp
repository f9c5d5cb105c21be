// Lists and trees at the size of a big server folder or user list.
//  - A tabbed list of two text cells, 600 x 400 on screen, scrolled through
//    in 1,000 steps, each step drawing the visible area into an off-screen
//    image: the cost per frame with 100,000 rows against 1,000 rows
//    (target: within 1.2x); and the 100,000 rows with the fonts left to the
//    registry against the same with every font held open by the benchmark
//    (target: within 1.2x, and no font matched or opened after the first
//    frame).
//  - A tree of 1,000 folders of 100 items filled in display order, then
//    expanded all (shift-Down) and collapsed all (shift-Up): the cost per
//    node against 100 folders of 100 (target: within 1.5x).
//  - SortChildren of a level of 100,000 children against std::stable_sort
//    of the same item pointers with the same comparison (target: at most 3x).
#include "bench/BenchFonts.h"
#include "bench/BenchRounds.h"
#include "client/views/CTreeView.h"
#include "framework/base/UPString.h"
#include "framework/ui/UGraphics.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTabbedListView.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kRounds = 7;

// The window under the scroller: refreshes go nowhere.
struct Owner : CViewHandler {};

struct Row {
    Uint8 name[32];
    Uint8 size[16];
};

class BenchList : public CTabbedListView {
public:
    BenchList(CViewHandler* owner, Uint32 n) : CTabbedListView(owner, {0, 0, 584, 396}, false), mRows(n)
    {
        for (Uint32 i = 0; i < n; i++) {
            mRows[i].name[0] = Uint8(std::snprintf(reinterpret_cast<char*>(mRows[i].name + 1), 31, "File %u.txt", i));
            mRows[i].size[0] = Uint8(std::snprintf(reinterpret_cast<char*>(mRows[i].size + 1), 15, "%uK", i % 977));
        }
        AddTab("Name"_pstr, 400, 40, kAlignLeft);
        AddTab("Size"_pstr, 100, 40, kAlignCenterH);
        SetVisible(true);
        SetState(kViewActive);
        ItemsInserted(1, n);
        SetSizing(kSizeHeightFollowsContent);
        SizeToFullHeight();
    }
    Uint32 GetItemCount() override { return Uint32(mRows.size()); }
    void DrawRow(Uint32 item, SGraphicsContext& ctx, const SRect&, const CPtrList& columns, Uint32) override
    {
        const Row& r = mRows[item - 1];
        UGraphics::SetFont(&ctx, SFontFace(0), 0, 9, 0);
        UGraphics::DrawTruncText(&ctx, *static_cast<SRect*>(columns.GetItem(1)), r.name + 1, r.name[0], 0,
                                 kAlignLeft | kAlignCenterV);
        UGraphics::DrawTruncText(&ctx, *static_cast<SRect*>(columns.GetItem(2)), r.size + 1, r.size[0], 0,
                                 kAlignCenterH | kAlignCenterV);
    }

private:
    std::vector<Row> mRows;
};

// A list in a 600 x 400 scroller.
struct ScrolledList {
    CScrollerView scroller;
    ScrolledList(CViewHandler* owner, Uint32 n) : scroller(owner, {0, 0, 600, 400})
    {
        scroller.SetVisible(true);
        scroller.SetState(kViewActive);
        new BenchList(&scroller, n);
    }
};

// 1,000 steps evenly through the list, each drawing the visible area.
bench::Sample ScrollThrough(ScrolledList& list, SGraphicsContext* image)
{
    list.scroller.ScrollToBottom();
    Int32 h = 0, range = 0;
    list.scroller.GetScrollPosition(h, range);
    return bench::Measure([&] {
        for (int step = 0; step < 1000; step++) {
            list.scroller.ScrollTo(0, Int32(Int64(range) * step / 999));
            list.scroller.Draw(*image, list.scroller.GetBounds(), 32);
        }
    });
}

bool ListBench()
{
    auto fonts = bench::HeldFonts::Install();
    Owner owner;
    ScrolledList small(&owner, 1000), big(&owner, 100000);
    SGraphicsContext* image = UGraphics::NewImage(600, 400);
    big.scroller.Draw(*image, big.scroller.GetBounds(), 32); // the first frame opens the fonts
    const bench::FontCost cost;
    bench::Rounds r = bench::Alternate(
        kRounds, [&](int) { return ScrollThrough(small, image); }, [&](int) { return ScrollThrough(big, image); });
    bench::Rounds held = bench::Alternate(
        kRounds,
        [&](int) {
            fonts->Hold(true);
            const bench::Sample s = ScrollThrough(big, image);
            fonts->Hold(false);
            return s;
        },
        [&](int) { return ScrollThrough(big, image); });
    UGraphics::DisposeImage(image);
    std::printf("tabbed list scrolled in 1,000 steps, 600 x 400, %d rounds\n", kRounds);
    bench::PrintSide("1,000 rows", r.base);
    bench::PrintSide("100,000 rows", r.ours);
    std::vector<double> frame;
    for (const bench::Sample& s : r.ours)
        frame.push_back(s.seconds);
    const bench::Spread f = bench::SpreadOf(frame);
    std::printf("  %-24s %.3f ms (%.3f .. %.3f)\n", "100,000 rows per frame", f.median, f.low, f.high);
    bench::PrintSide("fonts held by the bench", held.base);
    bench::PrintSide("fonts left to registry", held.ours);
    const bool noFontWork = cost.Print("after the first frame", 1000.0 * kRounds * 3);
    const bench::Spread perFrame = bench::RatioOf(r, bench::Ratio::Time);
    const bench::Spread vsHeld = bench::RatioOf(held, bench::Ratio::Time);
    bool met = bench::Target("per-frame ratio", perFrame, bench::Ratio::Time, 1.2);
    met = bench::Target("registry / held", vsHeld, bench::Ratio::Time, 1.2) && met;
    return met && noFontWork;
}

struct Item {
    Uint32 key;
};

bench::Sample FillExpandCollapse(Uint32 folders, Uint32 items, std::vector<Item>& pool)
{
    Owner owner;
    return bench::Measure([&] {
        CTreeView<Item> tree(&owner, {0, 0, 600, 400});
        tree.SetVisible(true);
        tree.SetState(kViewActive);
        Uint32 next = 0;
        for (Uint32 f = 0; f < folders; f++) {
            const Uint32 folder = tree.InsertItem(0, &pool[next++], true);
            for (Uint32 i = 0; i < items; i++)
                tree.InsertItem(folder, &pool[next++], false);
        }
        SKeyEvent key;
        key.modifiers = kModifierShift;
        key.keyCode = kItemKeyDown;
        tree.KeyDown(key);
        if (tree.GetItemCount() != folders * (items + 1))
            std::abort();
        key.keyCode = kItemKeyUp;
        tree.KeyDown(key);
        if (tree.GetItemCount() != folders)
            std::abort();
    });
}

bool TreeBench()
{
    std::vector<Item> pool(101000);
    bench::Rounds r = bench::Alternate(
        kRounds, [&](int) { return FillExpandCollapse(100, 100, pool); },
        [&](int) { return FillExpandCollapse(1000, 100, pool); });
    std::vector<double> perNode;
    for (std::size_t i = 0; i < r.base.size(); i++)
        perNode.push_back((r.ours[i].seconds / 101000) / (r.base[i].seconds / 10100));
    std::printf("tree filled, expanded all and collapsed all, %d rounds\n", kRounds);
    bench::PrintSide("100 folders of 100", r.base);
    bench::PrintSide("1,000 folders of 100", r.ours);
    const bench::Spread s = bench::SpreadOf(perNode);
    return bench::Target("per-node ratio", s, bench::Ratio::Time, 1.5);
}

int ByKey(Item* a, Item* b, void*) { return a->key < b->key ? -1 : a->key > b->key ? 1 : 0; }

std::vector<Item> Keys(Uint32 n, int round)
{
    std::mt19937 rng(round);
    std::vector<Item> v(n);
    for (Item& x : v)
        x.key = rng() % (n / 4); // many equal keys: stability matters
    return v;
}

bool SortBench()
{
    constexpr Uint32 kChildren = 100000;
    Owner owner;
    std::vector<Item> items;
    bench::Rounds r = bench::Alternate(
        kRounds,
        [&](int round) {
            items = Keys(kChildren, round);
            std::vector<Item*> ptrs;
            for (Item& x : items)
                ptrs.push_back(&x);
            CTreeView<Item>::CompareProc compare = ByKey;
            return bench::Measure([&] {
                std::stable_sort(ptrs.begin(), ptrs.end(),
                                 [compare](Item* a, Item* b) { return compare(b, a, nullptr) > 0; });
            });
        },
        [&](int round) {
            items = Keys(kChildren, round);
            CTreeView<Item> tree(&owner, {0, 0, 600, 400});
            tree.SetVisible(true);
            for (Item& x : items)
                tree.InsertItem(0, &x, false);
            return bench::Measure([&] { tree.SortChildren(0, ByKey, nullptr); });
        });
    std::printf("sort a level of %u children, %d rounds\n", kChildren, kRounds);
    bench::PrintSide("std::stable_sort", r.base);
    bench::PrintSide("SortChildren", r.ours);
    const bench::Spread s = bench::RatioOf(r, bench::Ratio::Time);
    return bench::Target("time ratio", s, bench::Ratio::Time, 3);
}

} // namespace

int main()
{
    UGraphics::Init();
    std::printf("bench_item_views\n");
    bool met = ListBench();
    met = TreeBench() && met;
    met = SortBench() && met;
    return bench::Verdict(met);
}
