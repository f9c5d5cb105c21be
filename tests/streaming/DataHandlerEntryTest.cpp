// The entry procedure: selectors, the CanDo list, fixed failure codes, the
// mutex, and waits on the interface thread and on another thread.
#include "DataHandlerTestSupport.h"

#include "framework/base/UPString.h"
#include "streaming/library/DebugPrint.h"
#include "tests/support/PStringBytes.h"

#include <atomic>
#include <cstring>
#include <future>

using namespace dhtest;

namespace {

using DataHandlerEntry = DataHandlerTest;

TEST_F(DataHandlerEntry, SelectorsFromMinusFiveToFortyOne)
{
    Instance h; // no reference set: no provider
    // Selectors missing from this map must answer kBadComponentSelector. 15 and 18 are listed with
    // that same code because they have no provider to ask here.
    const std::map<int, ComponentResult> served = {
        {-5, 0}, {-4, 0x000F0003}, {-3, 0}, {4, 0}, {8, kOpenErr}, {9, 0}, {10, kOpenErr}, {12, kParamErr},
        {13, 0}, {14, kOpenErr}, {15, kBadComponentSelector}, {18, kBadComponentSelector}, {19, 0}, {30, 0},
        {37, 0}, {38, 0}, {39, 0}, {40, 0},
    };
    // This is not simply the set of selectors that work: 4, 39 and 40 return 0 when called, yet
    // CanDo denies them.
    const std::set<int> canDo = {-4, -3, -2, -1, 8, 9, 10, 12, 13, 14, 18, 19, 30, 37, 38};
    for (int what = -5; what <= 41; what++) {
        SCOPED_TRACE(what);
        if (what == -1 || what == -2)
            continue; // open and close are the table's
        auto it = served.find(what);
        EXPECT_EQ(h.Call(std::int16_t(what)), it == served.end() ? kBadComponentSelector : it->second);
        SComponentCall c;
        c.what = kComponentCanDoSelect;
        c.selector = std::int16_t(what);
        EXPECT_EQ(CallComponent(h.Get(), c), canDo.count(what) ? 1 : 0);
    }
    // A negative selector far below the loop's range still returns 0, unlike an unserved positive
    // one such as 41.
    EXPECT_EQ(h.Call(-100), 0);
}

TEST_F(DataHandlerEntry, ScheduleAheadTimeAndCanUse)
{
    Instance h;
    std::int32_t value = 0;
    EXPECT_EQ(h.Size(kDataHGetScheduleAheadTimeSelect, value), 0);
    EXPECT_EQ(value, 5000);
    // The scheme is compared with case, so upper-case letters give flags 0. An unsuitable
    // reference is no error: the call returns 0 either way and the answer is in outLong.
    for (auto [text, flags] : {std::pair<const char*, int>{"mirolan://h/p", 3}, {"MIROLAN://h/p", 0}, {"http://x", 0}}) {
        SDataRefHandle r = Handle(text);
        SComponentCall c;
        c.what = kDataHCanUseDataRefSelect;
        c.dataRef = &r;
        c.outLong = &value;
        EXPECT_EQ(CallComponent(h.Get(), c), 0);
        EXPECT_EQ(value, flags) << text;
    }
}

TEST_F(DataHandlerEntry, EachEntryPointHasItsFixedCodeWhenItsCallThrows)
{
    std::vector<std::string> log;
    std::mutex logMutex;
    SetDebugSink([&](const std::string& t) {
        std::lock_guard<std::mutex> lock(logMutex);
        log.push_back(t);
    });
    Instance h;
    SDataRefHandle r = Handle("mirolan://h/p&tempfile=x");
    bool equal = false;
    // A value no entry point is expected to produce, so that a write to the output is noticed
    // after the loop.
    std::int32_t value = 77;
    std::uint32_t type = 0;
    std::uint8_t text[256];
    struct Case {
        std::int16_t what;
        ComponentResult code;
        const char* name;
    } cases[] = {
        {-3, kMemFullErr, "CanDo"}, {-4, kMemFullErr, "Version"}, {19, kMemFullErr, "CanUseDataRef"},
        {10, kOpenErr, "SetDataRef"}, {37, kParamErr, "GetFileName"}, {40, kOpenErr, "GetMimeType"},
        {39, kOpenErr, "GetFileType"}, {38, kOpenErr, "GetAvailableFileSize"}, {18, kOpenErr, "GetFileSize"},
        {8, kOpenErr, "OpenForRead"}, {9, kCloseErr, "CloseForRead"}, {30, kMemFullErr, "GetScheduleAheadTime"},
        {12, kParamErr, "CompareDataRef"}, {13, kParamErr, "DataTask"}, {14, kReadErr, "ScheduleData"},
        {15, kReadErr, "FinishData"}, {4, kReadErr, "FlushData"},
    };
    // From here on each entry point throws inside its call. The exception must not reach the
    // caller but turn into the code listed for that entry.
    SetDataHandlerFaultForTesting(true);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        log.clear();
        SComponentCall c;
        c.what = k.what;
        // All pointers are filled in for each selector, so one call record serves the whole list
        // and a result cannot come from a missing argument.
        c.dataRef = &r;
        c.outBool = &equal;
        c.outLong = &value;
        c.outType = &type;
        c.outString = text;
        EXPECT_EQ(CallComponent(h.Get(), c), k.code);
        std::lock_guard<std::mutex> lock(logMutex);
        // The log is emptied before each call, so this also proves that exactly one line was
        // printed.
        EXPECT_EQ(log, std::vector<std::string>{std::string("!!! Exception in DataHandler") + k.name + "\n"});
    }
    EXPECT_EQ(value, 77); // nothing was written
    // open and close too
    EXPECT_EQ(OpenComponent(HandlerComponent()), nullptr);
    SetDataHandlerFaultForTesting(false);
    // The sink refers to local variables of this test and must be removed before they go out of
    // scope.
    SetDebugSink(nullptr);
    // the mutex is free: another thread gets in
    auto other = std::async(std::launch::async, [&] { return h.Call(kComponentVersionSelect); });
    // A lock left behind by one of the exceptions would keep the other thread from finishing. It
    // has to be another thread, since the one that owns a lock may be able to enter again.
    ASSERT_EQ(other.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    EXPECT_EQ(other.get(), 0x000F0003);
}

TEST_F(DataHandlerEntry, CallOnAnInstanceWithoutStorageIsAParameterError)
{
    Instance h;
    // Kept so that the instance gets its connection back before it is closed at the end of the
    // test.
    void* storage = GetComponentInstanceStorage(h.Get());
    SetComponentInstanceStorage(h.Get(), nullptr);
    EXPECT_EQ(h.Call(kDataHOpenForReadSelect), kParamErr);
    EXPECT_EQ(h.Call(kDataHTaskSelect), kParamErr);
    // The connection still exists; the instance merely cannot reach it.
    EXPECT_EQ(CDataHandlerComponent::GetInstance().ConnectionCount(), 1u);
    // The version does not depend on the connection, so it is answered without storage.
    EXPECT_EQ(h.Call(-4), 0x000F0003);
    SetComponentInstanceStorage(h.Get(), storage);
}

// A read waits while the peer holds back the rest of the data.
struct Scenario {
    const char* name;
    std::uint32_t offset, size;
    bool cancel;       // cancelled during the wait
    bool release;      // the rest arrives during the wait
    ComponentResult result;
};

// The peer first delivers 2000 of the 4000 bytes. A read at 1000 for 1000 ends at 2000 and needs
// no wait; one at 1500 for 1000 ends at 2500 and lacks 500 bytes.
const Scenario kScenarios[] = {
    {"on disk", 0, 1000, false, false, 0},
    {"ends exactly at the data", 1000, 1000, false, false, 0},
    {"arrives during the wait", 1500, 1000, false, true, 0},
    {"times out", 1500, 1000, false, false, kReadErr},
    {"cancelled", 1500, 1000, true, false, kReadErr},
};

// The parameter chooses the reading thread: false reads on the test's own thread, true on a second
// one.
class DataHandlerScenario : public DataHandlerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DataHandlerScenario, ReadsWaitOnEitherThread)
{
    const bool secondThread = GetParam();
    // Goes up with each scenario and sets the reference, the data pattern and the temp file name,
    // so no round can pass on leftovers from the one before.
    std::uint32_t refNum = 40;
    for (const Scenario& s : kScenarios) {
        SCOPED_TRACE(s.name);
        peer::Bytes data = Pattern(4000, std::uint8_t(refNum));
        std::size_t prefix = peer::FlatPrefix("clip.mov", 0, 0, 4000).size();
        peer::TransferServer ts;
        std::uint16_t tsPort = ts.Start();
        peer::TransferFaults faults;
        faults.stallAfter = prefix + 2000;
        if (s.release) {
            // Here the server pauses instead of stopping. The first piece holds the prefix and
            // 2000 data bytes, and after 150 ms the second brings the remaining 2000.
            faults.stallAfter.reset();
            faults.pieceSize = prefix + 2000;
            faults.pieceGap = Ms(150);
        }
        ts.OfferRaw(refNum, peer::Flatten("clip.mov", data), faults);
        std::string temp = "sc" + std::to_string(refNum) + ".tmp";
        Instance h;
        ASSERT_EQ(h.SetRef(RefText(tsPort, refNum, temp, 4000)), 0);
        std::vector<std::uint8_t> first;
        // Returns only when data has started to arrive, so the scenario's read does not also
        // measure the connection set-up.
        ASSERT_EQ(h.Read(0, 1000, first), 0);
        // Both threads use this flag during the read, so it is atomic. The result and the output
        // are plain variables and are looked at only after the reader has been joined.
        std::atomic<bool> reading{true};
        std::vector<std::uint8_t> out;
        ComponentResult result = 1;
        auto read = [&] {
            result = h.Read(s.offset, s.size, out);
            reading = false;
        };
        auto watch = [&] {
            // during the wait: busy, and the component is free for the interface
            if (s.offset + s.size > 2000) {
                // The second condition ends the polling when the read is over before its busy
                // state was seen; the check below accepts that case too.
                Eventually([&] { return UQuickTime::IsDataRefBusy(Counted(temp).data()) || !reading; });
                EXPECT_TRUE(!reading || UQuickTime::IsDataRefBusy(Counted(temp).data()));
                // Called while the reader waits: an answer within 100 ms means that the waiting
                // read does not hold the component's mutex.
                if (secondThread && reading) {
                    auto start = std::chrono::steady_clock::now();
                    EXPECT_EQ(h.Call(kComponentVersionSelect), 0x000F0003);
                    EXPECT_LT(std::chrono::steady_clock::now() - start, Ms(100));
                }
            }
            // Comes after the busy check, because the cancel would end the state that is being
            // checked.
            if (s.cancel)
                UQuickTime::CancelDataRefReads(Counted(temp).data());
        };
        if (secondThread) {
            std::thread reader(read);
            watch();
            reader.join();
        } else {
            // The idle procedure cannot capture, so it reaches this round's function through
            // statics, which are set again in each scenario.
            static std::function<void()>* sWatch;
            static bool sDone;
            std::function<void()> once = [&] {
                if (!sDone) {
                    // Set before watch is called, so that an idle call made from within it does
                    // not start it a second time.
                    sDone = true;
                    watch();
                }
            };
            sWatch = &once;
            sDone = false;
            UQuickTime::SetIdleProc([] { (*sWatch)(); });
            read();
            // The procedure points at a local function object and must be removed before that
            // object goes away.
            UQuickTime::SetIdleProc(nullptr);
        }
        EXPECT_EQ(result, s.result);
        if (s.result == 0) {
            EXPECT_EQ(out, peer::Bytes(data.begin() + s.offset, data.begin() + s.offset + s.size));
        }
        EXPECT_FALSE(UQuickTime::IsDataRefBusy(Counted(temp).data()));
        refNum++;
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, DataHandlerScenario, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SecondThread" : "InterfaceThread"; });

TEST_F(DataHandlerEntry, NestedCallDuringAWaitProceeds)
{
    // Statics again, since the idle procedure below cannot capture the instance or the result.
    static Instance* sInstance;
    static ComponentResult sNested;
    peer::TransferFaults silent;
    silent.stallAfter = 0;
    server.OfferRaw(50, peer::Flatten("clip.mov", Pattern(10)), silent);
    Instance h;
    sInstance = &h;
    sNested = 1;
    ASSERT_EQ(h.SetRef(RefText(port, 50, "n.tmp", 10)), 0);
    UQuickTime::SetIdleProc([] {
        std::int32_t available = -1;
        // Runs on the same thread, inside the read that is waiting. If the wait kept the component
        // locked against its own thread, this call would never return.
        sNested = sInstance->Size(kDataHGetAvailableFileSizeSelect, available);
        // Ends the wait on the first idle call, so the test does not run into the file wait.
        UQuickTime::CancelDataRefReads(Counted("n.tmp").data());
    });
    std::vector<std::uint8_t> out;
    EXPECT_EQ(h.Read(0, 5, out), kReadErr);
    // The start value 1 would remain if the idle procedure had not run.
    EXPECT_EQ(sNested, 0);
}

TEST_F(DataHandlerEntry, InstanceClosedWhileItsReadWaitsGoesAfterTheRead)
{
    peer::TransferFaults silent;
    silent.stallAfter = 0;
    server.OfferRaw(51, peer::Flatten("clip.mov", Pattern(10)), silent);
    auto h = std::make_unique<Instance>();
    ASSERT_EQ(h->SetRef(RefText(port, 51, "w.tmp", 10)), 0);
    ComponentResult result = 1;
    std::thread reader([&] {
        std::vector<std::uint8_t> out;
        result = h->Read(0, 5, out);
    });
    // The close must fall into the wait, so it is held back until the read reports busy.
    ASSERT_TRUE(Eventually([&] { return UQuickTime::IsDataRefBusy(Counted("w.tmp").data()); }));
    h->Close(); // the interface closes the movie meanwhile
    // The connection leaves the count at once, even though the read that uses it is still waiting.
    EXPECT_EQ(CDataHandlerComponent::GetInstance().ConnectionCount(), 0u);
    // The read can still be found by its temp file name after the close. Cancelling lets it return
    // in the normal way, and the join ensures that its result is written before it is checked.
    UQuickTime::CancelDataRefReads(Counted("w.tmp").data());
    reader.join();
    EXPECT_EQ(result, kReadErr);
}

} // namespace

namespace {

TEST_F(DataHandlerEntry, NamesTypesAndComparisonComeFromTheReference)
{
    server.OfferRaw(60, peer::Flatten("clip.mov", Pattern(10)));
    Instance h;
    SDataRef r;
    r.host = "127.0.0.1";
    r.path = "ninechars";
    r.port = port;
    r.refNum = 60;
    r.tempFile = "names.tmp";
    r.mimeType = "video/quicktime";
    r.fileType = 1450143565;
    std::string text = WriteDataRef(r);
    ASSERT_EQ(h.SetRef(text), 0);
    std::uint8_t buffer[256];
    // The fill byte makes visible how far the call writes. The name takes a count byte and nine
    // characters, ten bytes in all, so buffer[10] must keep 0xEE.
    std::memset(buffer, 0xEE, sizeof buffer);
    SComponentCall c;
    c.what = kDataHGetFileNameSelect;
    c.outString = buffer;
    EXPECT_EQ(CallComponent(h.Get(), c), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 10), PStringBytes("ninechars"_pstr));
    EXPECT_EQ(buffer[10], 0xEE);
    c.what = kDataHGetMIMETypeSelect;
    EXPECT_EQ(CallComponent(h.Get(), c), 0);
    // The count byte and the 15 characters of the type make 16 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 16), PStringBytes("video/quicktime"_pstr));
    std::uint32_t type = 0;
    c.what = kDataHGetMacOSFileTypeSelect;
    c.outType = &type;
    EXPECT_EQ(CallComponent(h.Get(), c), 0);
    EXPECT_EQ(type, 1450143565u);
    // References are compared as exact text: a copy that differs only in the case of its first
    // seven letters is not equal.
    for (auto [other, equal] : {std::pair<std::string, bool>{text, true}, {"MIROLAN" + text.substr(7), false}}) {
        SDataRefHandle handle = Handle(other);
        // Starts as the opposite of the expected answer, so a call that writes nothing fails the
        // test.
        bool result = !equal;
        c.what = kDataHCompareDataRefSelect;
        c.dataRef = &handle;
        c.outBool = &result;
        EXPECT_EQ(CallComponent(h.Get(), c), 0);
        EXPECT_EQ(result, equal);
    }
}

} // namespace
