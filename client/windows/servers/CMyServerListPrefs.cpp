// The preferences block of the trackers and the Servers window's place,
// and the secret store that keeps the trackers' passwords instead of it.
#include "client/windows/servers/CMyServerList.h"

#include "client/windows/servers/CMyServerTreeView.h"
#include "client/windows/servers/CMyServerWindow.h"
#include "client/windows/servers/MyTrackerBlock.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"
#include "platform/secrets.h"

#include <string>
#include <vector>

namespace {

CMyServerList::TStoreOpener& Opener()
{
    static CMyServerList::TStoreOpener opener = [] { return platform::secrets::OpenSessionStore(); };
    return opener;
}

std::string Text(CPstr p)
{
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

platform::secrets::Key KeyOf(CPstr address, CPstr login)
{
    return {Text(address), Text(login)};
}

} // namespace

void CMyServerList::SetStoreOpener(TStoreOpener opener)
{
    Opener() = std::move(opener);
}

platform::secrets::Store* CMyServerList::Store()
{
    if (!mStoreOpened) {
        mStoreOpened = true;
        try {
            if (Opener())
                mStore = Opener()();
        } catch (...) {
            mStore.reset();
        }
    }
    return mStore.get();
}

void CMyServerList::LoadPassword(SMyTrackerInfo* tracker)
{
    if (tracker->passwordState != kTrackerPasswordInStore)
        return;
    platform::secrets::Store* store = Store();
    if (!store)
        return;
    std::string password;
    bool found = false;
    // a refusal leaves it unknown: the next need asks again
    if (store->Get(KeyOf(tracker->address, tracker->login), password, found) != 0)
        return;
    tracker->password[0] = Uint8(found ? (password.size() > 255 ? 255 : password.size()) : 0);
    UMemory::Copy(tracker->password + 1, password.data(), tracker->password[0]);
    tracker->passwordState = kTrackerPasswordKnown;
}

void CMyServerList::StorePut(const SMyTrackerInfo* tracker)
{
    auto* t = const_cast<SMyTrackerInfo*>(tracker);
    platform::secrets::Store* store = Store();
    if (store && store->Put(KeyOf(t->address, t->login), Text(t->password)) == 0)
        t->passwordState = kTrackerPasswordKnown;
    else
        t->passwordState = kTrackerPasswordPending; // tried again at the next write
}

bool CMyServerList::StoreRemove(CPstr address, CPstr login)
{
    platform::secrets::Store* store = Store();
    return store && store->Remove(KeyOf(address, login)) == 0;
}

Uint32 CMyServerList::WriteTrackers(SFileRef* file, Uint32 offset)
{
    MyTrackerBlock::SBlock block;
    SRect bounds;
    mWindow->GetBounds(bounds);
    block.left = Int16(bounds.left);
    block.top = Int16(bounds.top);
    block.right = Int16(bounds.right);
    block.bottom = Int16(bounds.bottom);
    block.visible = mWindow->IsVisible() ? 1 : 0;
    for (Uint32 i = 1; i <= mTrackers.GetCount(); i++) {
        auto* t = static_cast<SMyTrackerInfo*>(mTrackers.GetItem(i));
        if (t->passwordState == kTrackerPasswordPending)
            StorePut(t);
        block.trackers.push_back(*t);
    }
    const std::vector<Uint8> bytes = MyTrackerBlock::Encode(block);
    UFileSys::Write(file, offset, bytes.data(), Uint32(bytes.size()));
    return Uint32(bytes.size());
}

Uint32 CMyServerList::ReadTrackers(SFileRef* file, Uint32 offset, Uint16 column1, Uint16 column2)
{
    const Uint32 size = UFileSys::GetSize(file);
    std::vector<Uint8> data(size > offset ? size - offset : 0);
    const Uint32 got = data.empty() ? 0 : UFileSys::Read(file, offset, data.data(), Uint32(data.size()));
    MyTrackerBlock::SBlock block;
    bool accepted = false;
    const Uint32 length = MyTrackerBlock::Decode(data.data(), got, block, accepted);
    if (!accepted) {
        AddDefaultTrackers();
        return 0;
    }
    mWindow->SetWindowBounds({block.left, block.top, block.right, block.bottom});
    mWindow->SetAutoBounds(kPlaceKeepInside, 0);
    if (column1)
        mTree->SetTabWidth(1, column1);
    if (column2)
        mTree->SetTabWidth(2, column2);
    mWindow->SetVisible(block.visible);
    for (const SMyTrackerInfo& read : block.trackers) {
        auto* t = new SMyTrackerInfo(read);
        t->trackerID = NewTrackerID();
        mTrackers.AddItem(t);
    }
    // records whole before a break keep their rows; defaults only fill an empty list
    const Uint32 first = mTrackers.GetCount() - Uint32(block.trackers.size()) + 1;
    for (Uint32 i = first; i <= mTrackers.GetCount(); i++)
        AddTrackerRow(static_cast<SMyTrackerInfo*>(mTrackers.GetItem(i)));
    if (block.broken)
        AddDefaultTrackers();
    return length;
}
