// A movie data handler instance over the component table, a transfer peer
// serving flattened files, short injected waits and a per-test folder for
// the temporary files.
#pragma once

#include "StreamingTestSupport.h"

#include "streaming/datahandler/CDataHandlerComponent.h"
#include "streaming/datahandler/CDataProvider.h"
#include "streaming/datahandler/ComponentTable.h"
#include "streaming/datahandler/DataHandlerEntry.h"
#include "streaming/datahandler/DataRefText.h"
#include "streaming/datahandler/UQuickTime.h"
#include "streaming/library/CMutexLocker.h"

#include "tests/peer/FlatFile.h"
#include "tests/peer/TransferServer.h"

#include <chrono>
#include <vector>

namespace dhtest {

using namespace Orvix;
using Ms = std::chrono::milliseconds;

inline SDataHandlerTimeouts ShortWaits()
{
    SDataHandlerTimeouts t;
    t.connectMs = 2000;
    t.fileMs = 600;
    t.bytesMs = 400;
    t.tickMs = 20;
    return t;
}

// For reads that must succeed: waits that only a failure reaches, so a
// loaded machine that delays the data fails nothing.
inline SDataHandlerTimeouts RoomyWaits()
{
    SDataHandlerTimeouts t = ShortWaits();
    t.connectMs = 30000;
    t.fileMs = 30000;
    t.bytesMs = 30000;
    return t;
}

inline Component HandlerComponent()
{
    static Component c = [] {
        SComponentDescription d;
        d.type = 0x64686C72;
        return RegisterComponent(d, DataHandlerComponentEntry);
    }();
    return c;
}

inline peer::Bytes Pattern(std::size_t n, std::uint8_t salt = 0)
{
    peer::Bytes b(n);
    for (std::size_t i = 0; i < n; i++)
        b[i] = std::uint8_t(i * 31 + (i >> 8) + salt);
    return b;
}

inline SDataRefHandle Handle(const std::string& text)
{
    SDataRefHandle h;
    h.bytes.assign(text.begin(), text.end());
    h.bytes.push_back(0);
    return h;
}

inline std::string RefText(std::uint16_t port, std::uint32_t refNum, const std::string& temp, std::uint32_t size)
{
    SDataRef r;
    r.host = "127.0.0.1";
    r.path = "clip.mov";
    r.port = port;
    r.fileSize = size;
    r.refNum = refNum;
    r.tempFile = temp;
    r.mimeType = "video/quicktime";
    r.fileType = 1450143565;
    return WriteDataRef(r);
}

inline std::vector<std::uint8_t> Counted(const std::string& s)
{
    std::vector<std::uint8_t> c{std::uint8_t(s.size())};
    c.insert(c.end(), s.begin(), s.end());
    return c;
}

// One open instance of the handler.
class Instance {
public:
    Instance() : mInstance(OpenComponent(HandlerComponent())) {}
    ~Instance() { Close(); }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    void Close()
    {
        if (mInstance)
            CloseComponent(mInstance);
        mInstance = nullptr;
    }
    ComponentInstance Get() const { return mInstance; }

    ComponentResult Call(std::int16_t what)
    {
        SComponentCall c;
        c.what = what;
        return CallComponent(mInstance, c);
    }
    ComponentResult SetRef(const std::string& text)
    {
        SDataRefHandle h = Handle(text);
        SComponentCall c;
        c.what = kDataHSetDataRefSelect;
        c.dataRef = &h;
        return CallComponent(mInstance, c);
    }
    ComponentResult Size(std::int16_t what, std::int32_t& out)
    {
        SComponentCall c;
        c.what = what;
        c.outLong = &out;
        return CallComponent(mInstance, c);
    }
    // A scheduled read; completion receives what the completion procedure got.
    ComponentResult Read(std::uint32_t offset, std::uint32_t size, std::vector<std::uint8_t>& out,
                         int* completion = nullptr)
    {
        out.assign(size, 0);
        static thread_local int sLast;
        sLast = 1;
        SComponentCall c;
        c.what = kDataHScheduleDataSelect;
        c.placement = out.data();
        c.offset = offset;
        c.size = size;
        c.refCon = 5;
        c.completion = [](void*, std::int32_t refCon, std::int16_t error) { sLast = refCon == 5 ? error : 99; };
        ComponentResult r = CallComponent(mInstance, c);
        if (completion)
            *completion = sLast;
        return r;
    }

private:
    ComponentInstance mInstance;
};

class DataHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDataHandlerComponent::GetInstance(); // made on this (the interface) thread
        CDataProvider::SetTimeouts(ShortWaits());
        CDataProvider::SetTempFolder(Orvix::CString((dir.Path("")).c_str()));
        port = server.Start();
    }
    void TearDown() override
    {
        UQuickTime::SetIdleProc(nullptr);
        EXPECT_EQ(CDataHandlerComponent::GetInstance().ProviderCount(), 0u);
        server.Stop();
        CDataProvider::SetTimeouts(SDataHandlerTimeouts());
        CDataProvider::SetTempFolder(Orvix::CString());
    }

    // The provider serving a temporary file (with one more reference).
    CDataProvider* ProviderOf(std::uint32_t refNum, const std::string& temp, std::uint32_t size = 0)
    {
        CMutexLocker lock(&CDataHandlerComponent::GetInstance().Mutex());
        return CDataHandlerComponent::GetInstance().GetProvider(RefText(port, refNum, temp, size));
    }
    void Release(CDataProvider* p)
    {
        CMutexLocker lock(&CDataHandlerComponent::GetInstance().Mutex());
        p->Release();
    }
    template <class Pred>
    static bool Eventually(Pred pred, Ms limit = Ms(30000))
    {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(Ms(2));
        }
        return true;
    }

    streamingtest::Watchdog dog{std::chrono::seconds(120)};
    streamingtest::TempFolder dir;
    peer::TransferServer server;
    std::uint16_t port = 0;
};

} // namespace dhtest
