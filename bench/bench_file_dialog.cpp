// The open dialog on a folder of 100,000 files, from the call until its first
// screen is drawn, against the plain way to the same order: UFileSys's
// listing of the folder and std::sort of its entries, folders first, by name
// without case (target: at most 2x).
#include "bench/BenchRounds.h"
#include "framework/base/UApplication.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/base/UTimer.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CFileDialog.h"
#include "framework/views/CFolderEntriesView.h"
#include "platform/display_offscreen.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 9;
constexpr int kFiles = 100000;
constexpr double kTarget = 2.0;

struct Entry {
    std::string name;
    bool folder;
};

// Strict ordering for std::sort: a folder precedes a file whatever their names, then the first
// byte that differs after folding decides. Digits compare as characters, so "File 10.txt" comes
// before "File 2.txt" because '1' < '2'.
bool Before(const Entry& a, const Entry& b)
{
    if (a.folder != b.folder)
        return a.folder;
    const size_t n = std::min(a.name.size(), b.name.size());
    for (size_t i = 0; i < n; ++i) {
        // Unsigned bytes keep values above 127 after the ASCII ones where plain char is signed;
        // only A to Z are folded.
        unsigned char x = a.name[i], y = b.name[i];
        x = x >= 'A' && x <= 'Z' ? x + 32 : x;
        y = y >= 'A' && y <= 'Z' ? y + 32 : y;
        if (x != y)
            return x < y;
    }
    // Reached when one name is a prefix of the other or they differ only in case. The shorter goes
    // first; at equal length the raw bytes decide, so "File" precedes "file" and only identical
    // names tie.
    return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
}

size_t Plain(const SFileRef* folder)
{
    StHandle listing(UFileSys::GetListing(folder, 0));
    std::vector<Entry> entries;
    Uint8 name[256];
    Uint32 type = 0;
    // The loop has no step of its own: it relies on the call to move offset on and ends when the
    // call returns false. name[0] is the length and the text starts at name[1], so empty names and
    // names starting with a dot are left out.
    for (Uint32 offset = 0; UFileSys::GetListingItem(listing.Get(), offset, name, &type, nullptr, nullptr, nullptr,
                                                     nullptr, nullptr);)
        if (name[0] && name[1] != '.')
            entries.push_back({std::string(reinterpret_cast<char*>(name + 1), name[0]), type == FourCC("fldr")});
    std::sort(entries.begin(), entries.end(), Before);
    return entries.size();
}

size_t Dialog(const SFileRef* folder)
{
    auto* dialog = new CFileDialog(CFileDialog::EMode::Open, folder, nullptr, nullptr);
    SRect content;
    dialog->GetBounds(content);
    dialog->Draw({0, 0, content.Width(), content.Height()});
    // The count is read before the delete, since the entries view is reached through the dialog.
    size_t n = dialog->GetEntries()->GetItemCount();
    delete dialog;
    return n;
}

} // namespace

int main()
{
    UApplication::Init();
    UTimer::Init();
    platform::display::OffscreenDisplay display;
    UWindow::SetDisplay(&display);
    UWindow::InitFrame();
    UGraphics::Init();
    static constexpr CPstr kDataFile = "Data//mlc19.dat"_pstr;
    SRezFile* data = URez::OpenFromPath(kDataFile);

    bench::TempFolder folder("dialog");
    // 7919 shares no factor with 100,000, so each number comes up exactly once, but scattered: 0,
    // 7919, 15838, and 2947 at i = 13. The largest product, about 792 million, still fits an int.
    for (int i = 0; i < kFiles; ++i)
        std::ofstream(folder.Path() + "/File " + std::to_string((i * 7919) % kFiles) + ".txt");
    for (int i = 0; i < 20; ++i)
        std::filesystem::create_directory(folder.Path() + "/Folder " + std::to_string(i));
    StFileRef ref(UFileSys::NewRefFromPath(folder.Path().data(), Uint32(folder.Path().size())));

    // This untimed pass runs both sides once before the rounds and compares their entry counts.
    if (Plain(ref.Get()) != Dialog(ref.Get())) {
        std::printf("the two sides listed different entries\n");
        return 1;
    }
    bench::Rounds r = bench::Alternate(
        kRounds, [&](int) { return bench::Measure([&] { Plain(ref.Get()); }); },
        [&](int) { return bench::Measure([&] { Dialog(ref.Get()); }); });
    std::printf("open dialog on %d files, first screen drawn:\n", kFiles);
    bench::PrintSide("listing and std::sort", r.base);
    bench::PrintSide("open dialog", r.ours);
    const bench::Spread ratio = bench::RatioOf(r, bench::Ratio::Time);
    const bool met = bench::Target("dialog / plain", ratio, bench::Ratio::Time, kTarget);
    URez::Close(data);
    // Detaches the display while the local object still exists.
    UWindow::SetDisplay(nullptr);
    return bench::Verdict(met);
}
