// An article-list block of any bytes through the article tree's
// ReadArticleList over a read list. Byte 0 gives n, the number of read ids
// that follow (4 bytes each, any order); the rest is the block. What must
// hold: no read outside the block, at most 10,000 rows, titles and posters
// within 31 bytes, the read list's ids ascending and unique afterwards, and
// the rows (ids and levels, duplicates included) those of a scan written
// apart from the reader.
#include "client/app/CNZReadList.h"
#include "client/windows/news/CMyNewsArticleTreeView.h"
#include "framework/base/UMemory.h"
#include "fuzz/FuzzReached.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

Uint32 Be16(const Uint8* p) { return Uint32(p[0] << 8 | p[1]); }
Uint32 Be32(const Uint8* p) { return Be16(p) << 16 | Be16(p + 2); }

// The rows as (id, level) in tree order, threaded by the first earlier row
// of the parent's id in tree order; false when the header is refused.
bool Scan(const Uint8* b, size_t size, std::vector<std::pair<Uint32, Uint32>>& rows)
{
    if (size < 8)
        return false;
    size_t count = std::min<size_t>(Be32(b + 4), 10000), at = 8;
    for (int s = 0; s < 2; ++s) {
        if (at >= size || at + 1 + b[at] > size)
            return false;
        at += 1 + b[at];
    }
    // a flat list of (id, parent index or -1) in insertion order, then laid out depth-first
    struct Node {
        Uint32 id;
        std::vector<size_t> children;
    };
    std::vector<Node> nodes;
    std::vector<size_t> top;
    auto order = [&]() {
        std::vector<std::pair<size_t, Uint32>> out;
        std::vector<std::pair<size_t, Uint32>> stack;
        for (size_t i = top.size(); i-- > 0;)
            stack.push_back({top[i], 1});
        while (!stack.empty()) {
            auto [n, level] = stack.back();
            stack.pop_back();
            out.push_back({n, level});
            for (size_t i = nodes[n].children.size(); i-- > 0;)
                stack.push_back({nodes[n].children[i], level + 1});
        }
        return out;
    };
    for (size_t i = 0; i < count; ++i) {
        if (size - at < 24)
            break;
        const Uint32 id = Be32(b + at), parent = Be32(b + at + 12), flavours = Be16(b + at + 20);
        size_t p = at + 22;
        if (p + 1 + b[p] + 1 > size)
            break;
        p += 1 + b[p];
        if (p + 1 + b[p] > size)
            break;
        p += 1 + b[p];
        bool ok = true;
        for (Uint32 f = 0; f < flavours && ok; ++f) {
            if (p >= size || p + 1 + b[p] + 2 > size)
                ok = false;
            else
                p += 1 + b[p] + 2;
        }
        if (!ok)
            break;
        at = p;
        size_t parentNode = size_t(-1);
        if (parent)
            for (auto [n, level] : order())
                if (nodes[n].id == parent) {
                    parentNode = n;
                    break;
                }
        nodes.push_back({id, {}});
        if (parentNode == size_t(-1))
            top.push_back(nodes.size() - 1);
        else
            nodes[parentNode].children.push_back(nodes.size() - 1);
    }
    for (auto [n, level] : order())
        rows.push_back({nodes[n].id, level});
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    if (size < 1 || size > 1 << 18)
        return 0;
    const size_t n = std::min<size_t>(data[0], (size - 1) / 4);
    CNZReadList readList;
    for (size_t i = 0; i < n; ++i)
        readList.SetRead(Be32(data + 1 + 4 * i), true);
    const Uint8* block = data + 1 + 4 * n;
    const size_t blockSize = size - 1 - 4 * n;
    // the block alone in a block of its own size, so that any over-read is seen
    auto* copy = static_cast<Uint8*>(UMemory::New(Uint32(blockSize ? blockSize : 1)));
    UMemory::Copy(copy, block, Uint32(blockSize));
    {
        CMyNewsArticleTreeView tree(nullptr, {0, 0, 500, 400}, &readList);
        std::vector<std::pair<Uint32, Uint32>> expected;
        const bool header = Scan(copy, blockSize, expected);
        if (header)
            FuzzReached();
        const bool rows = tree.ReadArticleList(copy, Uint32(blockSize));
        if (tree.GetNodeCount() > 10000 || rows != (tree.GetNodeCount() != 0))
            std::abort();
        // a refused header leaves the tree as it was: empty
        if (!header && tree.GetNodeCount() != 0)
            std::abort();
        if (header) {
            if (tree.GetNodeCount() != expected.size())
                std::abort();
            for (Uint32 r = 1; r <= tree.GetNodeCount(); ++r) {
                const SMyNewsArticle* a = tree.GetItem(r);
                if (a->id != expected[r - 1].first || tree.GetItemLevel(r) != expected[r - 1].second ||
                    a->title[0] > 31 || a->poster[0] > 31)
                    std::abort();
            }
        }
        for (Uint32 i = 1; i < readList.GetCount(); ++i)
            if (readList.GetIDs()[i - 1] >= readList.GetIDs()[i])
                std::abort();
    }
    UMemory::Dispose(copy);
    return 0;
}
