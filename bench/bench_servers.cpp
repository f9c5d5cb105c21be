// 100,000 tracker records in blocks of up to 64 KiB through the servers
// controller with a search text set (every record becomes a row, matched as
// it arrives), then the filter over all rows and a draw of the first screen
// of the Servers window's tree; beside the same records walked into plain
// structs with lowered copies and the same word test, twice (arrival and
// filter). Rounds alternate the two; prints medians, ranges and their ratio.
//
//   bench_servers [--records N] [--rounds N]     (defaults 100000 and 9)
#include "bench/BenchRounds.h"
#include "client/windows/servers/CMyServerList.h"
#include "client/windows/servers/CMyServerTreeView.h"
#include "client/windows/servers/CMyServerWindow.h"
#include "client/windows/servers/MyServerSearch.h"
#include "framework/base/UPString.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "platform/display_offscreen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kBlockSize = 64 * 1024;

// The records as a tracker sends them, cut into blocks of whole records.
std::vector<std::vector<Uint8>> MakeBlocks(int records)
{
    // The three word indices step at different rates (i, i / 8, i / 64), so the combination of
    // words repeats only after 512 records. For i = 100 the name is "News Server 100" and the
    // description "Welcome to News and Files number 700".
    static const char* const kWords[] = {"Chat", "Files", "Games", "Music", "News", "Retro", "Test", "Club"};
    std::vector<std::vector<Uint8>> blocks(1);
    for (int i = 0; i < records; i++) {
        const std::string name = std::string(kWords[i % 8]) + " Server " + std::to_string(i);
        const std::string description =
            "Welcome to " + std::string(kWords[(i / 8) % 8]) + " and " + kWords[(i / 64) % 8] + " number " +
            std::to_string(i * 7);
        // Eleven fixed bytes: a four-byte address, two bytes each for port and users, two zero
        // bytes, then the name's length. Numbers go high byte first. The address holds the low 24
        // bits of i, the user count only the low 16, so record 70000 has 4464 users.
        std::vector<Uint8> r = {10, Uint8(i >> 16), Uint8(i >> 8), Uint8(i), 0x15, 0x7C, Uint8(i >> 8), Uint8(i),
                                0, 0, Uint8(name.size())};
        r.insert(r.end(), name.begin(), name.end());
        r.push_back(Uint8(description.size()));
        r.insert(r.end(), description.begin(), description.end());
        // Tested before the insert, so a record is never cut in two and no block grows past
        // kBlockSize.
        if (blocks.back().size() + r.size() > kBlockSize)
            blocks.emplace_back();
        blocks.back().insert(blocks.back().end(), r.begin(), r.end());
    }
    return blocks;
}

// The unlowered strings are not read again here; filling them is part of the work being timed.
struct Plain {
    Uint32 address;
    Uint16 port, users;
    std::string name, description;
    std::vector<Uint8> lowerName, lowerDescription; // length-prefixed, as the word test takes them
};

std::vector<Uint8> Lowered(const Uint8* text)
{
    // text[0] is the length, so the copy takes that byte and the text after it.
    std::vector<Uint8> v(text, text + 1 + text[0]);
    // Starts at 1 to leave the length byte alone: a length of 65 would otherwise pass for 'A' and
    // become 97.
    for (size_t i = 1; i < v.size(); i++)
        if (v[i] >= 'A' && v[i] <= 'Z')
            v[i] = Uint8(v[i] + 32);
    return v;
}

} // namespace

int main(int argc, char** argv)
{
    int records = 100000, rounds = 9;
    // An option given last, without a value, is ignored. A value that is not a number comes out of
    // atoi as 0 and is refused below.
    for (int i = 1; i + 1 < argc; i++) {
        if (std::strcmp(argv[i], "--records") == 0)
            records = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::atoi(argv[++i]);
    }
    if (records < 1 || rounds < 1) {
        std::fprintf(stderr, "usage: bench_servers [--records N] [--rounds N]\n");
        return 2;
    }
    const std::vector<std::vector<Uint8>> blocks = MakeBlocks(records);
    static const char kSearch[] = "server -club";
    Uint8 search[64];
    // Length first, then the text without its terminator: 12 and "server -club". Both sides get
    // these same bytes.
    search[0] = Uint8(std::strlen(kSearch));
    std::memcpy(search + 1, kSearch, search[0]);

    platform::display::OffscreenDisplay display;
    UGraphics::Init();
    UWindow::SetDisplay(&display);
    auto* list = new CMyServerList(nullptr);
    constexpr CPstr name = "Bench"_pstr;
    const Uint8 empty[] = "";
    const Uint16 id = list->NewTrackerID();
    list->AddTracker(name, empty, empty, empty, empty, 0, id);
    list->GetWindow()->GetSearchField()->SetText(kSearch, search[0]);
    CScrollerView* scroller = list->GetWindow()->GetScroller();
    SGraphicsContext* image = UGraphics::NewImage(scroller->GetBounds().right - scroller->GetBounds().left,
                                                  scroller->GetBounds().bottom - scroller->GetBounds().top);

    // Each round overwrites these, so the check at the end compares the counts of the last rounds.
    size_t plainShown = 0, oursShown = 0;
    bench::Rounds r = bench::Alternate(
        rounds,
        [&](int) {
            return bench::Measure([&] {
                // Declared inside the timed lambda, so building and freeing the rows both count
                // towards the plain side's time.
                std::vector<Plain> rows;
                rows.reserve(size_t(records));
                MyServerSearch::SWords words;
                MyServerSearch::Prepare(search, words);
                size_t shown = 0;
                for (const std::vector<Uint8>& block : blocks) {
                    const Uint8* p = block.data();
                    const Uint8* end = p + block.size();
                    // 12 is the shortest possible record: the 11 fixed bytes, an empty name and
                    // the description's length byte.
                    while (end - p >= 12) {
                        const Uint8* description = p + 11 + p[10];
                        // The description's length byte must lie inside the block before it is
                        // read, and its text must fit in what remains. A record that fails ends
                        // this block only.
                        if (description >= end || end - (description + 1) < *description)
                            break;
                        Plain row{Uint32(p[0]) << 24 | Uint32(p[1]) << 16 | Uint32(p[2]) << 8 | p[3],
                                  Uint16(p[4] << 8 | p[5]), Uint16(p[6] << 8 | p[7]),
                                  std::string(reinterpret_cast<const char*>(p + 11), p[10]),
                                  std::string(reinterpret_cast<const char*>(description + 1), *description),
                                  Lowered(p + 10), Lowered(description)};
                        // Must come before the move below, which takes the lowered copies out of
                        // row.
                        shown += MyServerSearch::Matches(words, row.lowerName.data(), row.lowerDescription.data());
                        rows.push_back(std::move(row));
                        // For record 0 the name has 13 bytes and the description 33, so
                        // description is p + 24 and the next record starts at p + 58.
                        p = description + 1 + *description;
                    }
                }
                // The filter pass counts afresh; without the reset each match would be counted
                // twice.
                shown = 0;
                for (const Plain& row : rows)
                    shown += MyServerSearch::Matches(words, row.lowerName.data(), row.lowerDescription.data());
                plainShown = shown;
            });
        },
        [&](int) {
            // Clears the previous round's rows before the clock starts, so removal is not part of
            // the measured time.
            list->RemoveTrackerRows(id, false);
            return bench::Measure([&] {
                for (const std::vector<Uint8>& block : blocks)
                    list->AddTrackerServers(id, block.data(), Int32(block.size()));
                list->FilterRows(search);
                scroller->Draw(*image, scroller->GetBounds(), 32);
                // Taking the top-level nodes off the total leaves the rows beneath them, the
                // figure to set against plainShown.
                oursShown = list->GetTree()->GetNodeCount() - list->GetTree()->GetTopCount();
            });
        });

    std::printf("bench_servers: %d records in %zu blocks of up to 64 KiB, search \"%s\", %d rounds, alternating\n",
                records, blocks.size(), kSearch, rounds);
    bench::PrintSide("plain structs:", r.base);
    bench::PrintSide("servers controller:", r.ours);
    const bench::Spread ratio = bench::RatioOf(r, bench::Ratio::Time);
    const bool met = bench::Target("time ratio ours/plain:", ratio, bench::Ratio::Time, 3);
    // A time ratio means something only if both sides found the same rows, so a mismatch fails the
    // benchmark even when the target is met.
    const bool same = plainShown == oursShown;
    if (!same)
        std::printf("  shown rows differ: plain %zu, controller %zu\n", plainShown, oursShown);
    // Torn down in reverse order of set-up: the list goes while the display is still set, and the
    // display is unset before the local object it points to ends.
    UGraphics::DisposeImage(image);
    delete list;
    UWindow::SetDisplay(nullptr);
    return bench::Verdict(met && same);
}
