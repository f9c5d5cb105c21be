// The article tree at the size of a big news category: an article list of
// 10,000 articles in threads of 1 to 50 replies through ReadArticleList
// over a read list of 5,000 ids, plus drawing the first screen; against
// walking the same bytes into plain records, their read marks looked up in
// a sorted vector, threaded under the first row of the parent's id and laid
// out depth first (target: at most 3x).
#include "bench/BenchListings.h"
#include "bench/BenchRounds.h"
#include "client/app/CNZReadList.h"
#include "client/windows/news/CMyNewsArticleTreeView.h"
#include "framework/ui/UGraphics.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace bench;

constexpr int kRounds = 9;
constexpr Uint32 kArticles = 10000, kReadIDs = 5000;

void PutName(Bytes& b, const std::string& s)
{
    b.push_back(Uint8(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}

// Threads of a first article and 1 to 50 replies, each answering the first
// or an earlier reply of its thread; ids from 1000 up in list order.
Bytes ArticleList(std::mt19937& rng, std::vector<Uint32>& ids)
{
    Bytes b;
    Put32(b, 0);
    Put32(b, kArticles);
    PutName(b, "news");
    PutName(b, "");
    std::vector<Uint32> thread;
    Uint32 left = 0;
    for (Uint32 i = 0; i < kArticles; ++i) {
        const Uint32 id = 1000 + i;
        Uint32 parent = 0;
        if (left == 0) {
            thread.clear();
            left = 1 + rng() % 50;
        } else {
            parent = thread[rng() % thread.size()];
            --left;
        }
        thread.push_back(id);
        ids.push_back(id);
        Put32(b, id);
        Put16(b, 2026);
        Put16(b, 0);
        Put32(b, rng() % 31000000);
        Put32(b, parent);
        Put32(b, 0);
        Put16(b, 1);
        PutName(b, RandomName(rng));
        PutName(b, RandomName(rng));
        PutName(b, "text/plain");
        Put16(b, rng() % 4000);
    }
    return b;
}

struct PlainArticle {
    Uint32 id, parent, flags, seconds, size;
    Uint16 year, msecs;
    bool read;
    std::string title, poster;
    std::vector<Uint32> children;
};

struct PlainRow {
    Uint32 article, level;
};

// What the reader's own checks allow: a header, two strings, then whole
// articles while they last.
void PlainArticles(const Bytes& b, const std::vector<Uint32>& readIDs, std::vector<PlainArticle>& out)
{
    const Uint32 count = std::min(Be32(&b[4]), kArticles);
    size_t at = 8;
    at += 1 + b[at];
    at += 1 + b[at];
    for (Uint32 i = 0; i < count && b.size() - at >= 24; ++i) {
        const Uint8* p = &b[at];
        PlainArticle a;
        a.id = Be32(p);
        a.year = Uint16(Be16(p + 4));
        a.msecs = Uint16(Be16(p + 6));
        a.seconds = Be32(p + 8);
        a.parent = Be32(p + 12);
        a.flags = Be32(p + 16);
        const Uint32 flavours = Be16(p + 20);
        a.read = std::binary_search(readIDs.begin(), readIDs.end(), a.id);
        size_t q = at + 22;
        a.title.assign(reinterpret_cast<const char*>(&b[q + 1]), std::min<Uint32>(b[q], 31));
        q += 1 + b[q];
        a.poster.assign(reinterpret_cast<const char*>(&b[q + 1]), std::min<Uint32>(b[q], 31));
        q += 1 + b[q];
        a.size = 0;
        for (Uint32 f = 0; f < flavours; ++f) {
            q += 1 + b[q];
            a.size += Be16(&b[q]);
            q += 2;
        }
        at = q;
        out.push_back(std::move(a));
    }
}

// Each reply under the first article of its parent's id (the ids are unique
// here, so a map finds it), then the rows depth first.
void PlainThread(std::vector<PlainArticle>& articles, std::vector<PlainRow>& rows)
{
    std::unordered_map<Uint32, Uint32> byID;
    byID.reserve(articles.size());
    std::vector<Uint32> top;
    for (Uint32 i = 0; i < articles.size(); ++i) {
        const auto found = articles[i].parent ? byID.find(articles[i].parent) : byID.end();
        if (found == byID.end())
            top.push_back(i);
        else
            articles[found->second].children.push_back(i);
        byID.emplace(articles[i].id, i);
    }
    std::vector<PlainRow> stack;
    for (size_t i = top.size(); i-- > 0;)
        stack.push_back({top[i], 1});
    while (!stack.empty()) {
        const PlainRow r = stack.back();
        stack.pop_back();
        rows.push_back(r);
        const auto& children = articles[r.article].children;
        for (size_t i = children.size(); i-- > 0;)
            stack.push_back({children[i], r.level + 1});
    }
}

} // namespace

int main()
{
    UGraphics::Init();
    std::printf("article tree: %u articles in threads of 1 to 50 replies over a read list of %u ids, then the "
                "first screen\n",
                kArticles, kReadIDs);
    std::vector<Bytes> lists;
    std::vector<std::vector<Uint32>> readIDs;
    for (int r = 0; r < kRounds; ++r) {
        std::mt19937 rng(r + 1);
        std::vector<Uint32> ids;
        lists.push_back(ArticleList(rng, ids));
        std::shuffle(ids.begin(), ids.end(), rng);
        ids.resize(kReadIDs);
        std::sort(ids.begin(), ids.end());
        readIDs.push_back(std::move(ids));
    }
    SGraphicsContext* screen = UGraphics::NewImage(500, 600);
    size_t rows = 0, read = 0;
    bench::Rounds r = bench::Alternate(
        kRounds,
        [&](int round) {
            std::vector<PlainArticle> articles;
            std::vector<PlainRow> order;
            bench::Sample s = bench::Measure([&] {
                PlainArticles(lists[round], readIDs[round], articles);
                PlainThread(articles, order);
            });
            rows += order.size();
            for (const PlainRow& row : order)
                read += articles[row.article].read;
            return s;
        },
        [&](int round) {
            CNZReadList readList;
            for (Uint32 id : readIDs[round])
                readList.SetRead(id, true);
            auto* view = new CMyNewsArticleTreeView(nullptr, {0, 0, 500, 600}, &readList);
            view->SetVisible(true);
            view->SetState(kViewActive);
            bench::Sample s = bench::Measure([&] {
                view->ReadArticleList(lists[round].data(), Uint32(lists[round].size()));
                view->Draw(*screen, view->GetBounds(), 32);
            });
            rows += view->GetNodeCount();
            for (Uint32 n = 1; n <= view->GetNodeCount(); ++n)
                read += view->GetItem(n)->read & 1;
            delete view;
            return s;
        });
    UGraphics::DisposeImage(screen);
    bench::PrintSide("plain read + threading", r.base);
    bench::PrintSide("ReadArticleList + draw", r.ours);
    bool met = bench::Target("time ratio", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, 3);
    if (rows != size_t(kRounds) * 2 * kArticles || read != size_t(kRounds) * 2 * kReadIDs) {
        std::printf("  rows or read marks differ!\n");
        met = false;
    }
    return bench::Verdict(met);
}
