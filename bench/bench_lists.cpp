// The client's lists at the size of a big server folder and a big server.
//  - A listing of 100,000 entries (two replies of 50,000: a field list counts
//    at most 65,535 fields) into the file list, sorted after each reply as
//    the view is, plus drawing its first screen; against walking the same
//    bytes into plain rows, each name and its sort key (lowered once) in one
//    block of text, and after each reply sorting only the new rows' indices
//    and merging them into the order before (target: at most 3x).
//  - SetUsers of 10,000 users against walking the same bytes into plain
//    records (target: at most 3x).
#include "bench/BenchListings.h"
#include "bench/BenchRounds.h"
#include "client/views/CMyFileListView.h"
#include "client/views/CMyUserListView.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/net/UFieldData.h"
#include "framework/ui/UGraphics.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kRounds = 9;
constexpr Uint32 kReplies = 2, kPerReply = 50000, kUsers = 10000;

Bytes UserReply(std::mt19937& rng)
{
    Bytes b;
    Put16(b, kUsers);
    for (Uint32 i = 0; i < kUsers; ++i) {
        const std::string name = RandomName(rng);
        Put16(b, 300);
        Put16(b, Uint32(8 + name.size()));
        Put16(b, i + 1);
        Put16(b, 128 + i % 40);
        Put16(b, i % 4);
        Put16(b, Uint32(name.size()));
        b.insert(b.end(), name.begin(), name.end());
    }
    return b;
}

// A plain file row: its header fields and where its name and its sort key
// (the name with A-Z lowered) lie in the rows' one block of text.
struct PlainFile {
    Uint32 type, creator, size;
    Uint32 name, key, length;
};

struct PlainFiles {
    std::vector<PlainFile> rows;
    std::vector<char> text;
    std::vector<Uint32> order; // rows by key: the list's order is the bytes' order of the keys

    bool Less(Uint32 a, Uint32 b) const
    {
        const PlainFile &x = rows[a], &y = rows[b];
        const int c = std::memcmp(&text[x.key], &text[y.key], std::min(x.length, y.length));
        return c < 0 || (c == 0 && x.length < y.length);
    }

    // One reply: every field 200 with its header into a row; the new rows
    // sorted and merged into the order of those before.
    void Add(const Bytes& b)
    {
        const Uint32 before = Uint32(rows.size());
        ForEachField(b, [&](Uint32 id, const Uint8* d, Uint32 size) {
            if (id != 200 || size < 20)
                return;
            const Uint32 length = std::min({Be16(d + 18), 255u, size - 20});
            const char* name = reinterpret_cast<const char*>(d + 20);
            const Uint32 at = Uint32(text.size());
            text.insert(text.end(), name, name + length);
            for (Uint32 i = 0; i < length; ++i)
                text.push_back(name[i] >= 'A' && name[i] <= 'Z' ? char(name[i] + 32) : name[i]);
            rows.push_back({Be32(d), Be32(d + 4), Be32(d + 8), at, at + length, length});
        });
        for (Uint32 i = before; i < rows.size(); ++i)
            order.push_back(i);
        auto less = [this](Uint32 a, Uint32 b) { return Less(a, b); };
        std::sort(order.begin() + before, order.end(), less);
        std::inplace_merge(order.begin(), order.begin() + before, order.end(), less);
    }
};

struct PlainUser {
    Uint16 id, icon, flags;
    std::string name;
};

void PlainUsers(const Bytes& b, std::vector<PlainUser>& out)
{
    ForEachField(b, [&](Uint32 id, const Uint8* d, Uint32 size) {
        if (id != 300 || size < 8)
            return;
        const Uint32 length = std::min({Be16(d + 6), 63u, size - 8});
        out.push_back({Uint16(Be16(d)), Uint16(Be16(d + 2)), Uint16(Be16(d + 4)),
                       std::string(reinterpret_cast<const char*>(d + 8), length)});
    });
}

bool FileListBench()
{
    std::printf("file list: %u replies of %u entries, then the first screen\n", kReplies, kPerReply);
    std::vector<std::vector<Bytes>> replies;
    for (int r = 0; r < kRounds; ++r) {
        std::mt19937 rng(r + 1);
        replies.push_back({});
        for (Uint32 k = 0; k < kReplies; ++k)
            replies.back().push_back(FileReply(rng, kPerReply));
    }
    SGraphicsContext* screen = UGraphics::NewImage(300, 600);
    size_t checksum = 0;
    bench::Rounds r = bench::Alternate(
        kRounds,
        [&](int round) {
            PlainFiles files;
            bench::Sample s = bench::Measure([&] {
                for (const Bytes& b : replies[round])
                    files.Add(b);
            });
            checksum += files.order.size();
            return s;
        },
        [&](int round) {
            std::vector<UFieldData*> lists;
            for (const Bytes& b : replies[round])
                lists.push_back(ToList(b));
            auto* view = new CMyFileListView(nullptr, {0, 0, 300, 600});
            view->SetVisible(true);
            view->SetState(kViewActive);
            bench::Sample s = bench::Measure([&] {
                for (UFieldData* list : lists)
                    view->SetListing(list);
                view->Draw(*screen, view->GetBounds(), 32);
            });
            checksum += view->GetItemCount();
            delete view;
            for (UFieldData* list : lists)
                UFieldData::Dispose(list);
            return s;
        });
    UGraphics::DisposeImage(screen);
    bench::PrintSide("plain read, sort new, merge", r.base);
    bench::PrintSide("SetListing + first screen", r.ours);
    const bool met = bench::Target("time ratio", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, 3);
    if (checksum != size_t(kRounds) * 2 * kReplies * kPerReply) {
        std::printf("  row counts differ!\n");
        return false;
    }
    return met;
}

bool UserListBench()
{
    std::printf("user list: %u users\n", kUsers);
    std::vector<Bytes> replies;
    for (int r = 0; r < kRounds; ++r) {
        std::mt19937 rng(100 + r);
        replies.push_back(UserReply(rng));
    }
    size_t checksum = 0;
    bench::Rounds r = bench::Alternate(
        kRounds,
        [&](int round) {
            std::vector<PlainUser> rows;
            bench::Sample s = bench::Measure([&] { PlainUsers(replies[round], rows); });
            checksum += rows.size();
            return s;
        },
        [&](int round) {
            UFieldData* list = ToList(replies[round]);
            auto* view = new CMyUserListView(nullptr, {0, 0, 200, 600});
            bench::Sample s = bench::Measure([&] { view->SetUsers(list); });
            checksum += view->GetItemCount();
            delete view;
            UFieldData::Dispose(list);
            return s;
        });
    bench::PrintSide("plain read", r.base);
    bench::PrintSide("SetUsers", r.ours);
    const bool met = bench::Target("time ratio", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, 3);
    if (checksum != size_t(kRounds) * 2 * kUsers) {
        std::printf("  row counts differ!\n");
        return false;
    }
    return met;
}

} // namespace

int main()
{
    UGraphics::Init();
    static constexpr CPstr name = "Data//mlc19.dat"_pstr;
    SRezFile* file = URez::OpenFromPath(name);
    if (!file)
        std::printf("(no data file: rows without icons)\n");
    bool met = FileListBench();
    met = UserListBench() && met;
    URez::Close(file);
    return bench::Verdict(met);
}
