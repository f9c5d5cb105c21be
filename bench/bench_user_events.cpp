// User events on a big server: leaves, joins and changes as the notices
// reach the application (CMyApplication::HandleUserLeft and
// HandleUserChanged, the fields as a server sends them) with the Online
// Users window (one row selected) and the public chat window (the join and
// leave notices) shown on the off-screen display, paints pumped after each
// batch of 100 as the loop does them. The same events on a list of 30,000
// users against a list of 1,000: the cost of an event must not grow with
// the users listed (target: per event at most 1.5 x the time at 1,000, for
// each kind). Rounds alternate the two sizes; each picks users at random.
#include "bench/BenchPump.h"
#include "bench/BenchRounds.h"

#include "client/app/CMyApplication.h"
#include "client/views/CMyUserListView.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/net/UTransport.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "platform/display_offscreen.h"
#include "platform/event_loop.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using bench::PumpPaints;

constexpr int kRounds = 15;
constexpr Uint32 kEvents = 5000, kBatch = 100;

UFieldData* UserFields(Uint16 id, Int16 icon, Uint16 flags, const std::string& name)
{
    UFieldData* f = UFieldData::New();
    UFieldData::AddInteger(f, kFieldUserId, id);
    UFieldData::AddInteger(f, kFieldUserIconId, Uint16(icon));
    UFieldData::AddInteger(f, kFieldUserFlags, flags);
    UFieldData::AddField(f, kFieldUserName, name.data(), Uint32(name.size()));
    return f;
}

UFieldData* LeaveFields(Uint16 id)
{
    UFieldData* f = UFieldData::New();
    UFieldData::AddInteger(f, kFieldUserId, id);
    return f;
}

std::string Name(Uint16 id, int version) { return "guest " + std::to_string(id) + (version % 2 ? " away" : ""); }

struct Times {
    bench::Sample leave, join, change;
};

// Handles a batch of notices, timed, then pumps the paints as the loop would
// (timed as well: they are the events' cost too).
bench::Sample Handle(CMyApplication* app, std::vector<UFieldData*>& batch, void (CMyApplication::*handler)(UFieldData*))
{
    const bench::Sample s = bench::Measure([&] {
        for (UFieldData* f : batch)
            (app->*handler)(f);
        PumpPaints();
    });
    for (UFieldData* f : batch)
        UFieldData::Dispose(f);
    batch.clear();
    return s;
}

void Add(bench::Sample& to, const bench::Sample& s)
{
    to.seconds += s.seconds;
    to.cpu += s.cpu;
}

// `users` users (ids 1..users) joined, the middle one selected, then in
// batches: leaves of random users, as many joins (the ids the leaves freed,
// so the list keeps its size) and as many changes of random users.
Times Run(CMyApplication* app, Uint32 users, int round, size_t& checksum)
{
    std::mt19937 rng(Uint32(round) * 7919u + users);
    auto* listWin = new CMyUserListWin(nullptr);
    auto* chat = new CMyPublicChatWin(nullptr);
    app->userListWindow = listWin;
    app->publicChatWindow = chat;
    listWin->SetVisible(1);
    chat->SetVisible(1);
    CMyUserListView* list = listWin->GetUserList();
    std::vector<Uint16> present;
    std::vector<UFieldData*> batch;
    for (Uint32 i = 1; i <= users; ++i) {
        batch.push_back(UserFields(Uint16(i), Int16(128 + i % 40), Uint16(i % 4), Name(Uint16(i), 0)));
        present.push_back(Uint16(i));
        if (batch.size() == 1000 || i == users)
            Handle(app, batch, &CMyApplication::HandleUserChanged);
    }
    // the selected user stays
    list->SetItemSelected(users / 2, true);
    present.erase(present.begin() + (users / 2 - 1));
    std::vector<Uint16> gone;
    Times t;
    for (Uint32 done = 0; done < kEvents; done += kBatch) {
        for (Uint32 k = 0; k < kBatch; ++k) {
            const Uint32 at = rng() % present.size();
            gone.push_back(present[at]);
            batch.push_back(LeaveFields(present[at]));
            present[at] = present.back();
            present.pop_back();
        }
        Add(t.leave, Handle(app, batch, &CMyApplication::HandleUserLeft));
        for (Uint16 id : gone) {
            batch.push_back(UserFields(id, 128, 0, Name(id, 0)));
            present.push_back(id);
        }
        gone.clear();
        Add(t.join, Handle(app, batch, &CMyApplication::HandleUserChanged));
        for (Uint32 k = 0; k < kBatch; ++k) {
            const Uint16 id = present[rng() % present.size()];
            batch.push_back(UserFields(id, 130, 2, Name(id, int(k + done))));
        }
        Add(t.change, Handle(app, batch, &CMyApplication::HandleUserChanged));
    }
    checksum += list->GetItemCount() + (list->GetSelectedUser(nullptr) != 0);
    app->userListWindow = nullptr;
    app->publicChatWindow = nullptr;
    delete chat;
    delete listWin;
    return t;
}

} // namespace

int main()
{
    platform::display::OffscreenDisplay display;
    UGraphics::Init();
    UWindow::SetDisplay(&display);
    UTransport::Init();
    static constexpr CPstr file = "Data//mlc19.dat"_pstr;
    SRezFile* rez = URez::OpenFromPath(file);
    if (!rez)
        std::printf("(no data file: rows without icons)\n");
    auto* app = new CMyApplication();
    gApp = app;

    constexpr Uint32 kSmall = 1000, kBig = 30000;
    std::printf("bench_user_events: %u leaves, joins and changes among %u users against %u users, %d rounds\n",
                kEvents, kBig, kSmall, kRounds);
    size_t checksum = 0;
    std::vector<Times> small, big;
    for (int r = 0; r < kRounds; ++r) {
        if (r % 2 == 0) {
            small.push_back(Run(app, kSmall, r, checksum));
            big.push_back(Run(app, kBig, r, checksum));
        } else {
            big.push_back(Run(app, kBig, r, checksum));
            small.push_back(Run(app, kSmall, r, checksum));
        }
    }
    bool met = true;
    const struct {
        const char* name;
        bench::Sample Times::*field;
    } kinds[] = {{"leave", &Times::leave}, {"join", &Times::join}, {"change", &Times::change}};
    for (const auto& kind : kinds) {
        bench::Rounds rounds;
        std::vector<double> perSmall, perBig;
        for (int r = 0; r < kRounds; ++r) {
            rounds.base.push_back(small[r].*kind.field);
            rounds.ours.push_back(big[r].*kind.field);
            perSmall.push_back(rounds.base.back().seconds / kEvents * 1e6);
            perBig.push_back(rounds.ours.back().seconds / kEvents * 1e6);
        }
        const bench::Spread s = bench::SpreadOf(perSmall), b = bench::SpreadOf(perBig);
        std::printf("%s: %u users %.3f us an event (%.3f .. %.3f), %u users %.3f us (%.3f .. %.3f)\n", kind.name,
                    kSmall, s.median, s.low, s.high, kBig, b.median, b.low, b.high);
        char what[48];
        std::snprintf(what, sizeof what, "%s %u / %u", kind.name, kBig, kSmall);
        met = bench::Target(what, bench::RatioOf(rounds, bench::Ratio::Time), bench::Ratio::Time, 1.5) && met;
    }
    // every list kept its size and its selection
    const size_t expected = size_t(kRounds) * (kSmall + kBig + 2);
    if (checksum != expected) {
        std::printf("  the lists lost users! (%zu, expected %zu)\n", checksum, expected);
        met = false;
    }
    delete app;
    gApp = nullptr;
    URez::Close(rez);
    UWindow::SetDisplay(nullptr);
    return bench::Verdict(met);
}
