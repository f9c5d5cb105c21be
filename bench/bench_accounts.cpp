// The administrator window's account list: a reply of 10,000 accounts read
// with SetAccountList, every tenth account renamed through the window (its
// row selected, ModifySelectedAccount) and the change list built, against
// the plain way to the same work on the same bytes: the reply walked with
// UFieldData alone into plain records, the same renames, and the change
// list written with UFieldData. Target: at most 5 times the plain time.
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

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void PutWord(std::vector<Uint8>& b, Uint32 v)
{
    b.push_back(Uint8(v >> 8));
    b.push_back(Uint8(v));
}

void PutField(std::vector<Uint8>& b, Uint16 id, const std::vector<Uint8>& data)
{
    PutWord(b, id);
    PutWord(b, Uint32(data.size()));
    b.insert(b.end(), data.begin(), data.end());
}

std::vector<Uint8> Text(const std::string& s, bool complement)
{
    std::vector<Uint8> v(s.begin(), s.end());
    if (complement)
        for (Uint8& c : v)
            c = Uint8(~c);
    return v;
}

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
        if (i % 3)
            PutField(entry, 106, Text("secret", true));
        PutField(entry, 110, std::vector<Uint8>{0x60, 0x70, 0x0C, Uint8(i), 0x03, 0x80, 0, 0});
        PutField(reply, 300, entry);
    }
    return reply;
}

UFieldData* ListOf(const std::vector<Uint8>& bytes)
{
    UFieldData* list = UFieldData::New();
    UFieldData::SetHandle(list, UMemory::NewHandleCopy(bytes.data(), Int32(bytes.size())), 0);
    return list;
}

Uint32 SizeOf(UFieldData* list)
{
    return UMemory::GetHandleSize(UFieldData::GetHandle(list));
}

struct Plain {
    Uint8 name[64], login[32], password[32], access[8];
    Uint32 nameLength, loginLength, passwordLength;
    std::string savedLogin;
    bool changed = false;
};

} // namespace

int main(int argc, char** argv)
{
    int accounts = 10000, rounds = 11;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--accounts"))
            accounts = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::atoi(argv[i + 1]);
    }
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

    Uint32 plainSize = 0, oursSize = 0;
    bench::Rounds r = bench::Alternate(
        rounds,
        [&](int) {
            UFieldData* reply = ListOf(bytes);
            bench::Sample s = bench::Measure([&] {
                std::vector<Plain> rows(UFieldData::GetFieldCount(reply));
                Uint8 buffer[512];
                UFieldData* entry = UFieldData::New();
                for (Uint32 i = 1; i <= rows.size(); i++) {
                    const Uint32 n = UFieldData::ReadFieldByIndex(reply, i, buffer, sizeof buffer);
                    UFieldData::SetHandle(entry, UMemory::NewHandleCopy(buffer, Int32(n)), 0);
                    Plain& p = rows[i - 1];
                    p.nameLength = UFieldData::GetField(entry, 102, p.name, 64);
                    p.loginLength = UFieldData::GetField(entry, 105, p.login, 32);
                    for (Uint32 k = 0; k < p.loginLength; k++)
                        p.login[k] = Uint8(~p.login[k]);
                    p.passwordLength = UFieldData::GetField(entry, 106, p.password, 1) ? 1 : 0;
                    p.password[0] = 0;
                    UFieldData::GetField(entry, 110, p.access, 8);
                    p.savedLogin.assign(reinterpret_cast<char*>(p.login), p.loginLength);
                }
                for (size_t i = 0; i < rows.size(); i += 10) {
                    Plain& p = rows[i];
                    // a fresh login: "x" before the old one
                    std::memmove(p.login + 1, p.login, p.loginLength);
                    p.login[0] = 'x';
                    p.loginLength++;
                    p.changed = true;
                }
                UFieldData* changes = UFieldData::New();
                for (Plain& p : rows) {
                    if (!p.changed)
                        continue;
                    UFieldData::Clear(entry);
                    Uint8 compl32[32];
                    for (size_t k = 0; k < p.savedLogin.size(); k++)
                        compl32[k] = Uint8(~p.savedLogin[k]);
                    UFieldData::AddField(entry, 101, compl32, Uint32(p.savedLogin.size()));
                    for (Uint32 k = 0; k < p.loginLength; k++)
                        compl32[k] = Uint8(~p.login[k]);
                    UFieldData::AddField(entry, 105, compl32, p.loginLength);
                    UFieldData::AddField(entry, 106, p.password, p.passwordLength);
                    UFieldData::AddField(entry, 102, p.name, p.nameLength);
                    UFieldData::AddField(entry, 110, p.access, 8);
                    SHandle h = UFieldData::GetHandle(entry);
                    UFieldData::AddField(changes, 101, UMemory::Lock(h), UMemory::GetHandleSize(h));
                    UMemory::Unlock(h);
                }
                plainSize = SizeOf(changes);
                UFieldData::Dispose(changes);
                UFieldData::Dispose(entry);
            });
            UFieldData::Dispose(reply);
            return s;
        },
        [&](int) {
            UFieldData* reply = ListOf(bytes);
            auto w = std::make_unique<CMyAdminWin>(nullptr);
            bench::Sample s = bench::Measure([&] {
                w->SetAccountList(reply);
                CMyAdminUserTreeView* tree = w->GetTree();
                Uint8 name[32], login[32];
                for (Uint32 row = 2; row <= tree->GetNodeCount(); row += 10) {
                    tree->DeselectAll();
                    tree->SelectItem(row, true);
                    w->GetSelectedAccount(name, login, nullptr, nullptr);
                    std::memmove(login + 2, login + 1, login[0]);
                    login[1] = 'x';
                    login[0]++;
                    const Uint8 unchanged[] = {1, 0};
                    w->ModifySelectedAccount(name, login, unchanged);
                }
                UFieldData* changes = w->BuildChanges();
                oursSize = SizeOf(changes);
                UFieldData::Dispose(changes);
            });
            UFieldData::Dispose(reply);
            return s;
        });

    std::printf("bench_accounts: %d accounts, every tenth renamed, %d rounds\n", accounts, rounds);
    bench::PrintSide("UFieldData alone", r.base);
    bench::PrintSide("administrator window", r.ours);
    std::printf("  change lists: %u bytes plain, %u bytes through the window\n", plainSize, oursSize);
    const bool met = bench::Target("time ratio", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, 5.0);
    delete app;
    UWindow::SetDisplay(nullptr);
    return bench::Verdict(met && plainSize == oursSize);
}
