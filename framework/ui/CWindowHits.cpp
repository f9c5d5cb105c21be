// Hits on their way: view -> message 30 to the window -> the window's queue
// while a modal wait runs, else message 31 to the application. Every leg
// carries the view's serial, so a view destroyed before a leg arrives turns
// into a null view and nothing else of the hit changes.
#include "framework/ui/CWindow.h"

#include "framework/base/CApplication.h"
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/ui/CView.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr Int16 kHitPriority = 10;

// A travelling hit: the view's serial, then the record's bytes in use.
constexpr Uint32 kSerialSize = sizeof(Uint64);

Uint64 SerialOf(const CView* view)
{
    return view ? view->GetSerial() : 0;
}

} // namespace

void CWindow::Post(Uint32 id, const SHitRecord& hit, Uint64 serial, TMessageProc proc, void* object,
                   SWindowRecord* ref)
{
    Uint8 bytes[kSerialSize + sizeof(SHitRecord)];
    const Uint32 size = SHitRecordSize(hit);
    std::memcpy(bytes, &serial, kSerialSize);
    std::memcpy(bytes + kSerialSize, &hit, size);
    if (ref)
        UWindow::PostMessage(ref, id, bytes, kSerialSize + size, kHitPriority);
    else
        UApplication::PostMessage(id, bytes, kSerialSize + size, kHitPriority, proc, object, nullptr);
}

bool CWindow::Unpack(const void* data, Uint32 size, SHitRecord& out)
{
    if (!data || size < kSerialSize + kHitHeaderSize)
        return false;
    const auto* bytes = static_cast<const Uint8*>(data);
    Uint64 serial;
    std::memcpy(&serial, bytes, kSerialSize);
    std::memcpy(static_cast<void*>(&out), bytes + kSerialSize, kHitHeaderSize);
    out.dataLength = Uint16(std::min<Uint32>({out.dataLength, kHitDataMax, size - kSerialSize - kHitHeaderSize}));
    std::memcpy(out.data, bytes + kSerialSize + kHitHeaderSize, out.dataLength);
    if (out.view && !CView::IsLive(out.view, serial))
        out.view = nullptr;
    return true;
}

void CWindow::HandleViewHit(CView* view, const SHitRecord* hit)
{
    if (!hit || !mRecord)
        return;
    // Reaches the window only after the view's own handler returned.
    Post(kMsgHit, *hit, SerialOf(view), nullptr, nullptr, mRecord);
}

void CWindow::HitArrived(const void* data, Uint32 size)
{
    SHitRecord hit;
    if (Unpack(data, size, hit))
        Hit(hit);
}

void CWindow::Hit(const SHitRecord& hit)
{
    const Uint64 serial = SerialOf(hit.view);
    if (mWaiting > 0) {
        SQueuedHit node;
        node.viewSerial = serial;
        const auto* bytes = reinterpret_cast<const Uint8*>(&hit);
        node.record.assign(bytes, bytes + SHitRecordSize(hit));
        mHits.push_back(std::move(node));
        return;
    }
    Post(kMsgViewHit, hit, serial, &CWindow::ApplicationHitProc, this, nullptr);
}

void CWindow::ApplicationHitProc(void* object, void*, Uint32, const void* data, Uint32 size)
{
    SHitRecord hit;
    if (CApplication* app = CApplication::Get(); app && Unpack(data, size, hit))
        app->HandleViewHit(static_cast<CWindow*>(object), &hit);
}

bool CWindow::WaitForHit()
{
    // Message processing may destroy this window, or put a new one at its
    // address: only a listed window with our serial is still us.
    CWindow* const self = this;
    const Uint64 serial = mSerial;
    auto alive = [self, serial] { return IsLive(self, serial); };
    ++mWaiting;
    bool got = false;
    try {
        for (;;) {
            if (!mHits.empty()) {
                got = true;
                break;
            }
            if (UApplication::IsQuitting())
                break;
            UApplication::ProcessMessages();
            if (!alive())
                return false;
            if (!mHits.empty() || UApplication::IsQuitting())
                continue;
            // Sleeps only after a pass that brought nothing.
            UApplication::WaitForEvent();
            if (!alive())
                return false;
        }
    } catch (...) {
        if (alive())
            --mWaiting;
        throw;
    }
    --mWaiting;
    return got;
}

bool CWindow::GetNextHit(SHitRecord& out, Uint32 maxData)
{
    if (mHits.empty())
        return false;
    const SQueuedHit& node = mHits.front();
    SHitRecord hit;
    std::memcpy(static_cast<void*>(&hit), node.record.data(), kHitHeaderSize);
    const Uint32 n = std::min<Uint32>({hit.dataLength, maxData, kHitDataMax});
    std::memcpy(static_cast<void*>(&out), &hit, kHitHeaderSize);
    std::memcpy(out.data, node.record.data() + kHitHeaderSize, n);
    out.dataLength = Uint16(n);
    if (out.view && !CView::IsLive(out.view, node.viewSerial))
        out.view = nullptr;
    mHits.pop_front();
    return true;
}

Uint32 CWindow::NextHitID()
{
    if (mHits.empty())
        return 0;
    SHitRecord hit;
    std::memcpy(static_cast<void*>(&hit), mHits.front().record.data(), kHitHeaderSize);
    mHits.pop_front();
    return hit.id;
}
