// A big folder opened from the listing cache in the files window: LoadContents
// of a cached listing of 65,535 entries (the most one field list holds) to
// the first screen drawn through the window on the off-screen display,
// beside the bare list view's SetListing of the same listing and one draw of
// its first screen into a buffer of the same size (target: at most 1.3x).
#include "bench/BenchListings.h"
#include "bench/BenchRounds.h"
#include "client/app/CMyApplication.h"
#include "client/app/CMyCacheList.h"
#include "client/app/MyAppFonts.h"
#include "client/views/CMyFileListView.h"
#include "client/windows/files/CMyFileListWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/net/UFieldData.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "platform/display_offscreen.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kRounds = 9;
constexpr Uint32 kEntries = 65535;
constexpr Int32 kWidth = 300, kHeight = 600;

} // namespace

int main()
{
    UGraphics::Init();
    platform::display::OffscreenDisplay display;
    display.SetWorkArea({0, 0, 1920, 1080});
    UWindow::SetDisplay(&display);
    static constexpr CPstr name = "Data//mlc19.dat"_pstr;
    SRezFile* file = URez::OpenFromPath(name);
    if (!file)
        std::printf("(no data file: rows without icons)\n");
    MyAppFonts::Create();
    auto* app = new CMyApplication();
    gApp = app;

    std::printf("files window: LoadContents of a cached folder of %u entries to its first screen\n", kEntries);
    std::vector<Bytes> listings;
    for (int r = 0; r < kRounds; ++r) {
        std::mt19937 rng(r + 1);
        listings.push_back(FileReply(rng, kEntries));
    }
    SGraphicsContext* screen = UGraphics::NewImage(kWidth, kHeight);
    size_t baseRows = 0, ourRows = 0;
    bench::Rounds r = bench::Alternate(
        kRounds,
        [&](int round) {
            UFieldData* list = ToList(listings[round]);
            auto* view = new CMyFileListView(nullptr, {0, 0, kWidth, kHeight});
            view->SetVisible(true);
            view->SetState(kViewActive);
            bench::Sample s = bench::Measure([&] {
                view->SetListing(list);
                view->Draw(*screen, view->GetBounds(), 32);
            });
            baseRows += view->GetItemCount();
            delete view;
            UFieldData::Dispose(list);
            return s;
        },
        [&](int round) {
            UFieldData* list = ToList(listings[round]);
            app->cacheList->AddFileList(nullptr, 0, list); // the cache takes the bytes
            UFieldData::Dispose(list);
            auto* win = new CMyFileListWin(nullptr, nullptr, 0, 0);
            win->SetWindowBounds({0, 0, kWidth, kHeight});
            UWindow::SetVisible(win->GetRecord(), 2);
            UApplication::ProcessMessages();
            bench::Sample s = bench::Measure([&] {
                win->LoadContents();
                win->Draw({0, 0, kWidth, kHeight});
            });
            ourRows += win->GetFileList()->GetItemCount();
            delete win;
            app->cacheList->Clear();
            return s;
        });
    UGraphics::DisposeImage(screen);
    bench::PrintSide("list view: SetListing + first screen", r.base);
    bench::PrintSide("window: LoadContents from the cache + first screen", r.ours);
    bool met = bench::Target("time ratio", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, 1.3);
    if (baseRows != ourRows || baseRows != size_t(kRounds) * kEntries) {
        std::printf("  row counts differ: %zu against %zu\n", ourRows, baseRows);
        met = false;
    }
    delete app;
    MyAppFonts::Dispose();
    URez::Close(file);
    UWindow::SetDisplay(nullptr);
    return bench::Verdict(met);
}
