// The administrator window's account list: a reply of 10,000 accounts read
// with SetAccountList, every tenth account renamed through the window (its
// row selected, ModifySelectedAccount) and the change list built, against
// the plain way to the same work on the same bytes, written apart from the
// project's field code: the reply's bytes walked where they lie into plain
// records, the same renames, and the change list written as its bytes; both
// change lists must be equal byte for byte. Target: at most 5 times the
// plain time.
//
//   bench_accounts [--accounts N] [--rounds N]
#include "bench/BenchRounds.h"
#include "client/app/CMyApplication.h"
#include "client/app/UMyDataFolder.h"
#include "client/windows/admin/CMyAdminUserTreeView.h"
#include "client/windows/admin/CMyAdminWin.h"
#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "platform/display_offscreen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Appends the low 16 bits of v, high byte first: 10000 goes in as 0x27 0x10. Higher bits are
// dropped without a sign, so counts and sizes passed here must stay at or below 65535.
void PutWord(std::vector<Uint8>& b, Uint32 v)
{
    b.push_back(Uint8(v >> 8));
    b.push_back(Uint8(v));
}

// A field is its id, its data size and the data, so it takes 4 bytes more than the data.
// ForEachField steps over the same 4 bytes.
void PutField(std::vector<Uint8>& b, Uint16 id, const std::vector<Uint8>& data)
{
    PutWord(b, id);
    PutWord(b, Uint32(data.size()));
    b.insert(b.end(), data.begin(), data.end());
}

// With complement each byte is inverted, so 'u' (0x75) becomes 0x8A; inverting again gives the
// text back, as the plain side does for field 105.
std::vector<Uint8> Text(const std::string& s, bool complement)
{
    std::vector<Uint8> v(s.begin(), s.end());
    if (complement)
        for (Uint8& c : v)
            c = Uint8(~c);
    return v;
}

// The reply is a count followed by one field 300 per account, whose data is again a count and
// fields. Both levels have one layout, which lets the plain side read them with the same
// ForEachField.
std::vector<Uint8> MakeReply(int accounts)
{
    std::vector<Uint8> reply;
    PutWord(reply, Uint32(accounts));
    for (int i = 0; i < accounts; i++) {
        char login[16], name[32];
        std::snprintf(login, sizeof login, "user%05d", i);
        std::snprintf(name, sizeof name, "User number %d", i);
        std::vector<Uint8> entry;
        PutWord(entry, 4);
        PutField(entry, 102, Text(name, false));
        PutField(entry, 105, Text(login, true));
        // Accounts 0, 3, 6 and so on get no password, so the renamed accounts include both kinds:
        // 0 and 30 without one, 10 and 20 with one.
        if (i % 3)
            PutField(entry, 106, Text("secret", true));
        PutField(entry, 110, std::vector<Uint8>{0x60, 0x70, 0x0C, Uint8(i), 0x03, 0x80, 0, 0});
        PutField(reply, 300, entry);
    }
    return reply;
}

// Each call copies the bytes into a new handle, so every round of the window side starts from its
// own list. The caller disposes of it.
UFieldData* ListOf(const std::vector<Uint8>& bytes)
{
    UFieldData* list = UFieldData::New();
    UFieldData::SetHandle(list, UMemory::NewHandleCopy(bytes.data(), Int32(bytes.size())), 0);
    return list;
}

using Bytes = std::vector<Uint8>;

Uint32 Be16(const Uint8* p)
{
    return Uint32(p[0] << 8 | p[1]);
}

// f(id, data, size) for every field of a list's bytes that lies wholly inside them.
template <class F>
void ForEachField(const Uint8* b, size_t size, F f)
{
    // Too short to hold even the count, so there is nothing to visit.
    if (size < 2)
        return;
    const Uint32 count = Be16(b);
    size_t at = 2;
    for (Uint32 i = 0; i < count && at + 4 <= size; ++i) {
        const Uint32 id = Be16(b + at), n = Be16(b + at + 2);
        // The loop condition has made sure that at + 4 <= size, so the subtraction cannot wrap. A
        // field that claims more bytes than are left ends the walk.
        if (n > size - at - 4)
            return;
        f(id, b + at + 4, n);
        at += 4 + n;
    }
}

// One account on the plain side. login has a byte more than the 32 that are read into it, room for
// the "x" of the rename; savedLogin keeps the old login, which the rename overwrites and the
// change list still needs.
struct Plain {
    Uint8 name[64], login[33], password[1], access[8] = {};
    Uint32 nameLength = 0, loginLength = 0, passwordLength = 0;
    std::string savedLogin;
    bool changed = false;
};

} // namespace

int main(int argc, char** argv)
{
    int accounts = 10000, rounds = 11;
    // Options are read in pairs, and i + 1 < argc keeps argv[i + 1] a real argument. Unknown pairs
    // are passed over; a value that is no number becomes 0 and is refused below.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--accounts"))
            accounts = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::atoi(argv[i + 1]);
    }
    // The upper limit keeps the account count within the 16 bits PutWord writes.
    if (accounts < 10 || accounts > 60000 || rounds < 1) {
        std::fprintf(stderr, "usage: bench_accounts [--accounts 10..60000] [--rounds N]\n");
        return 2;
    }
    const std::vector<Uint8> bytes = MakeReply(accounts);
    bench::TempFolder folder("accounts");
    UMyDataFolder::SetProgramFolder(folder.Path());
    platform::display::OffscreenDisplay display;
    UGraphics::Init();
    UWindow::SetDisplay(&display);
    auto* app = new CMyApplication();
    gApp = app;
    std::fill(std::begin(app->accessBits), std::end(app->accessBits), 0xFF);

    // Each side overwrites its list every round, so the comparison after the rounds sees the last
    // round of each.
    Bytes plainChanges, oursChanges;
    bench::Rounds r = bench::Alternate(
        rounds,
        [&](int) {
            bench::Sample s = bench::Measure([&] {
                // the reply's bytes walked where they lie into plain records
                std::vector<Plain> rows;
                // The count at the head of the reply sizes the vector once, so adding rows does
                // not move the earlier ones.
                rows.reserve(Be16(bytes.data()));
                ForEachField(bytes.data(), bytes.size(), [&](Uint32 id, const Uint8* entry, Uint32 size) {
                    if (id != 300)
                        return;
                    Plain& p = rows.emplace_back();
                    ForEachField(entry, size, [&](Uint32 field, const Uint8* d, Uint32 n) {
                        switch (field) {
                        case 102:
                            p.nameLength = std::min<Uint32>(n, sizeof p.name);
                            std::memcpy(p.name, d, p.nameLength);
                            break;
                        case 105:
                            p.loginLength = std::min<Uint32>(n, sizeof p.login - 1);
                            for (Uint32 k = 0; k < p.loginLength; k++)
                                p.login[k] = Uint8(~d[k]);
                            p.savedLogin.assign(reinterpret_cast<char*>(p.login), p.loginLength);
                            break;
                        case 106:
                            // Only whether a password is set matters here: a set one goes into the
                            // change list as a single 0 byte, the counterpart of the {1, 0} string
                            // given to the window.
                            p.passwordLength = n ? 1 : 0; // kept as set, its text not read
                            p.password[0] = 0;
                            break;
                        case 110:
                            std::memcpy(p.access, d, std::min<Uint32>(n, sizeof p.access));
                            break;
                        }
                    });
                });
                for (size_t i = 0; i < rows.size(); i += 10) {
                    Plain& p = rows[i];
                    // a fresh login: "x" before the old one
                    std::memmove(p.login + 1, p.login, p.loginLength);
                    // The old text has already moved up one byte, so this overwrites only its
                    // stale first letter: "user00010" becomes "xuser00010", 10 bytes.
                    p.login[0] = 'x';
                    p.loginLength++;
                    p.changed = true;
                }
                // the change list written as its bytes: per changed account
                // field 101 holding the old login, the new one, the
                // password kept, the name and the access
                Bytes& changes = plainChanges;
                changes.clear();
                // Holds the place of the count, which is known only after all rows are walked and
                // is filled in at the end.
                PutWord(changes, 0);
                Uint32 count = 0;
                // Appends one field to the change list, or nothing when it is empty. An account
                // without a password therefore gets no field 106, and its field count is 4 instead
                // of 5.
                auto put = [&](Uint16 id, const Uint8* d, Uint32 n, bool complement) {
                    if (!n)
                        return;
                    PutWord(changes, id);
                    PutWord(changes, n);
                    for (Uint32 k = 0; k < n; k++)
                        changes.push_back(complement ? Uint8(~d[k]) : d[k]);
                };
                for (const Plain& p : rows) {
                    if (!p.changed)
                        continue;
                    PutWord(changes, 101);
                    // Remembers where the size goes, since it is known only once the inner fields
                    // are written.
                    const size_t sizeAt = changes.size();
                    PutWord(changes, 0);
                    PutWord(changes, p.passwordLength ? 5 : 4);
                    put(101, reinterpret_cast<const Uint8*>(p.savedLogin.data()), Uint32(p.savedLogin.size()), true);
                    put(105, p.login, p.loginLength, true);
                    put(106, p.password, p.passwordLength, false);
                    put(102, p.name, p.nameLength, false);
                    put(110, p.access, 8, false);
                    // The size leaves out its own two bytes. Account 10 has fields of 13, 14, 5,
                    // 18 and 12 bytes with their headers, plus 2 for the count: 64, written as
                    // 0x00 0x40.
                    const size_t n = changes.size() - sizeAt - 2;
                    changes[sizeAt] = Uint8(n >> 8);
                    changes[sizeAt + 1] = Uint8(n);
                    count++;
                }
                changes[0] = Uint8(count >> 8);
                changes[1] = Uint8(count);
            });
            return s;
        },
        [&](int) {
            // The list and the window are made before the clock starts, and both are released
            // after the sample is taken, so neither cost enters the ratio.
            UFieldData* reply = ListOf(bytes);
            auto w = std::make_unique<CMyAdminWin>(nullptr);
            bench::Sample s = bench::Measure([&] {
                w->SetAccountList(reply);
                CMyAdminUserTreeView* tree = w->GetTree();
                Uint8 name[32], login[32];
                // Rows 2, 12, 22 have to be the plain side's records 0, 10, 20, or the change
                // lists would differ.
                for (Uint32 row = 2; row <= tree->GetNodeCount(); row += 10) {
                    tree->DeselectAll();
                    tree->SelectItem(row, true);
                    w->GetSelectedAccount(name, login, nullptr, nullptr);
                    // Byte 0 is the length and the text starts at byte 1. The move uses the old
                    // length, so the length is raised only afterwards.
                    std::memmove(login + 2, login + 1, login[0]);
                    login[1] = 'x';
                    login[0]++;
                    const Uint8 unchanged[] = {1, 0};
                    w->ModifySelectedAccount(name, login, unchanged);
                }
                UFieldData* changes = w->BuildChanges();
                SHandle h = UFieldData::GetHandle(changes);
                const Uint8* p = UMemory::Lock(h);
                // The bytes are copied out while the handle is locked, and before Dispose releases
                // the list they belong to. This copy is inside the measured time.
                oursChanges.assign(p, p + UMemory::GetHandleSize(h));
                UMemory::Unlock(h);
                UFieldData::Dispose(changes);
            });
            UFieldData::Dispose(reply);
            return s;
        });

    std::printf("bench_accounts: %d accounts, every tenth renamed, %d rounds\n", accounts, rounds);
    bench::PrintSide("plain walk of the bytes", r.base);
    bench::PrintSide("administrator window", r.ours);
    // Speed alone is not enough: Target counts a missed ratio by itself, but a difference between
    // the lists reaches the exit status only through the argument to Verdict.
    const bool same = plainChanges == oursChanges;
    std::printf("  change lists: %zu bytes plain, %zu bytes through the window%s\n", plainChanges.size(),
                oursChanges.size(), same ? ", equal" : "  [THEY DIFFER]");
    const bool met = bench::Target("time ratio", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, 5.0);
    delete app;
    // The display is a local of main, so the pointer to it is cleared before it goes out of scope.
    UWindow::SetDisplay(nullptr);
    return bench::Verdict(met && same);
}
