#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UPString.h"

#include "AppFixture.h"
#include "platform/system.h"

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include <string>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> gLog;

struct Handler {
    std::vector<Uint32> ids;
    bool quitOn1 = false;
    bool nestOn5 = false;
    static void Proc(void* object, void*, Uint32 id, const void*, Uint32)
    {
        auto* self = static_cast<Handler*>(object);
        self->ids.push_back(id);
        if (id == 1 && self->quitOn1)
            UApplication::Quit();
        if (id == 5 && self->nestOn5) {
            // Wait inside a handler for replies 7 only; the rest stay queued.
            const Uint32 only7[] = {7, 0};
            UApplication::ProcessMessagesOf(only7);
        }
    }
};

using AppTest = AppFixture;

} // namespace

TEST_F(AppTest, QuitEndsRunWithMessagesStillQueued)
{
    Handler h;
    h.quitOn1 = true;
    UApplication::SetMessageHandler(&Handler::Proc, &h);
    UApplication::PostMessage(1, nullptr, 0, 5);
    UApplication::PostMessage(2, nullptr, 0, 0);
    UApplication::Run();
    EXPECT_TRUE(UApplication::IsQuitting());
    // Message 2 ran in the same pass (the flag is only checked between passes).
    EXPECT_EQ(std::vector<Uint32>({1, 2}), h.ids);

    // Quitting from inside the pass leaves later posts undispatched.
    h.ids.clear();
    UApplication::ResetQuitFlag();
    UApplication::PostMessage(1, nullptr, 0, 0);
    UApplication::Run();
    UApplication::PostMessage(3, nullptr, 0, 0);
    UApplication::Run(); // returns at once: the flag is set
    EXPECT_EQ(std::vector<Uint32>({1}), h.ids);
    EXPECT_EQ(1u, UMessageQueue::Count(UApplication::GetQueue()));
}

TEST_F(AppTest, NestedProcessMessagesOfKeepsOthersInOrder)
{
    Handler h;
    h.nestOn5 = true;
    UApplication::SetMessageHandler(&Handler::Proc, &h);
    UApplication::PostMessage(5, nullptr, 0);
    UApplication::PostMessage(6, nullptr, 0);
    UApplication::PostMessage(7, nullptr, 0);
    UApplication::PostMessage(8, nullptr, 0);
    UApplication::PostMessage(7, nullptr, 0);
    UApplication::ProcessMessages();
    EXPECT_EQ(std::vector<Uint32>({5, 7, 7, 6, 8}), h.ids);
}

TEST_F(AppTest, RunWaitsAndWakesForEventsFromTheLoop)
{
    Handler h;
    UApplication::SetMessageHandler(&Handler::Proc, &h);
    // Another thread hands work to the loop; the callback posts a message
    // while Run waits; its handler quits.
    std::thread worker([this] {
        loop->Post([] { UApplication::PostMessage(40, nullptr, 0); });
    });
    struct Q {
        static void Proc(void* o, void* r, Uint32 id, const void* d, Uint32 s)
        {
            Handler::Proc(o, r, id, d, s);
            if (id == 40)
                UApplication::Quit();
        }
    };
    UApplication::SetMessageHandler(&Q::Proc, &h);
    UApplication::Run();
    worker.join();
    EXPECT_EQ(std::vector<Uint32>({40}), h.ids);
}

TEST_F(AppTest, ProcessAndWaitReturnsAfterOneEvent)
{
    Handler h;
    UApplication::SetMessageHandler(&Handler::Proc, &h);
    // A wake that lands before the wait is taken by the first, non-waiting
    // pass: keep waking until the wait has returned.
    // A wait that never returns fails here at once rather than hanging the
    // suite until its time-out.
    std::atomic<bool> returned{false};
    std::thread waker([this, &returned] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!returned) {
            if (std::chrono::steady_clock::now() > deadline) {
                std::fprintf(stderr, "ProcessAndWait did not return after a minute of wake-ups\n");
                std::abort();
            }
            loop->Wake();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    UApplication::ProcessAndWait();
    returned = true;
    waker.join();
    EXPECT_TRUE(h.ids.empty()); // a bare wake dispatches no framework message
}

TEST_F(AppTest, ProcessAndWaitDoesNotWaitAfterWorkItRan)
{
    // What ran in the pass (a posted callback, a framework message) may be the
    // very thing the caller waits for: sleeping after it would wait for an
    // event that may never come. A waker ends such a wait after two seconds.
    for (bool message : {false, true}) {
        Handler h;
        UApplication::SetMessageHandler(&Handler::Proc, &h);
        bool ran = false;
        if (message)
            UApplication::PostMessage(40, nullptr, 0, 0);
        else
            loop->Post([&ran] { ran = true; });
        std::atomic<bool> returned{false};
        std::thread waker([this, &returned] {
            for (int i = 0; i < 200 && !returned; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            while (!returned) {
                loop->Wake();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        const auto start = std::chrono::steady_clock::now();
        UApplication::ProcessAndWait();
        returned = true;
        waker.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000)) << message;
        EXPECT_TRUE(message ? h.ids == std::vector<Uint32>({40}) : ran);
    }
}

namespace {
void QuitA() { gLog.push_back("a"); }
void QuitB() { gLog.push_back("b"); throw 1; }
void QuitC()
{
    gLog.push_back("c");
    Fail(1, 1);
}
void QuitD() { gLog.push_back("d"); }
} // namespace

TEST_F(AppTest, QuitProceduresRunOnceInOrderSwallowingErrors)
{
    gLog.clear();
    UApplication::AddQuitProc(QuitA);
    UApplication::AddQuitProc(QuitB);
    UApplication::AddQuitProc(QuitC);
    UApplication::AddQuitProc(QuitD);
    UApplication::Quit();
    EXPECT_TRUE(UApplication::IsQuitting());
    UApplication::Quit();
    EXPECT_EQ(std::vector<std::string>({"a", "b", "c", "d"}), gLog);

    gLog.clear();
    UApplication::AddExitProc(QuitD);
    UApplication::AddExitProc(QuitA);
    UApplication::RunExitProcs();
    UApplication::RunExitProcs();
    EXPECT_EQ(std::vector<std::string>({"d", "a"}), gLog);
}

TEST(CommandLine, EmbeddingRuleAndJoining)
{
    struct Case {
        std::vector<const char*> args;
        const char* stored; // null: nothing stored
    } cases[] = {
        {{"prog"}, nullptr},
        {{"prog", ""}, nullptr},
        {{"prog", "-Embedding"}, nullptr},
        {{"prog", "-embedding"}, nullptr},
        {{"prog", "-EmbeddingX"}, nullptr}, // only the first 10 characters count
        {{"prog", "-Embeddin"}, "-Embeddin"},
        {{"prog", "mirolan://host"}, "mirolan://host"},
        {{"prog", "/a b/c.mbm", "x"}, "/a b/c.mbm x"},
    };
    for (const Case& c : cases) {
        UApplication::StartUp(int(c.args.size()), c.args.data());
        const Uint8* text;
        Uint32 length, pos;
        bool stored = UApplication::GetCommandLine(text, length, pos);
        if (!c.stored) {
            EXPECT_FALSE(stored);
            continue;
        }
        ASSERT_TRUE(stored);
        EXPECT_EQ(std::string(c.stored), std::string(reinterpret_cast<const char*>(text), length));
        EXPECT_EQ(0, text[length]);
        EXPECT_EQ(0u, pos);
    }
    UApplication::SetCommandLinePosition(5);
    UApplication::ClearCommandLine();
    const Uint8* text;
    Uint32 length, pos;
    EXPECT_FALSE(UApplication::GetCommandLine(text, length, pos));
}

TEST(DebugLog, AppendsCRTerminatedLinesBesideTheProgram)
{
    std::string path = platform::system::ExecutablePath();
    ASSERT_FALSE(path.empty());
    path = path.substr(0, path.rfind('/') + 1) + "debuglog.txt";
    // Other test processes may write to the same log at the same time: look
    // for a line of our own.
    Uint8 random[4];
    ASSERT_TRUE(platform::system::RandomBytes(random, sizeof(random)));
    Uint32 token = (Uint32(random[0]) << 24) | (Uint32(random[1]) << 16) | (Uint32(random[2]) << 8) | random[3];
    UApplication::DebugLog("count %lu of %#s", token, "abc"_pstr);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, f);
    std::string content;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        content.append(buf, n);
    std::fclose(f);
    EXPECT_NE(std::string::npos, content.find("count " + std::to_string(token) + " of abc\r"));
}

namespace {

// Posts after the events: from message 1, a few notices; from message 20,
// itself again until it has run 100 times (a source that always has more).
struct LaterSource {
    std::vector<Uint32> ids;
    std::vector<Uint8> data12;
    int eventAt = -1; // how many 20s had run when the loop's callback ran
    int count20 = 0;
    static void Proc(void* object, void*, Uint32 id, const void* data, Uint32 size)
    {
        auto* self = static_cast<LaterSource*>(object);
        self->ids.push_back(id);
        auto post = [self](Uint32 later, const void* d = nullptr, Uint32 n = 0) {
            UApplication::PostMessageAfterEvents(later, d, n, 0, &LaterSource::Proc, self, nullptr);
        };
        if (id == 1) {
            const Uint8 bytes[3] = {7, 8, 9};
            post(10);
            post(11);
            post(11); // repeats the last waiting notice: dropped
            post(12, bytes, sizeof(bytes));
            post(11); // not the last one any more
        }
        if (id == 12)
            self->data12.assign(static_cast<const Uint8*>(data), static_cast<const Uint8*>(data) + size);
        if (id == 20) {
            if (++self->count20 == 100)
                UApplication::Quit();
            else
                post(20);
        }
    }
};

} // namespace

TEST_F(AppTest, MessagesPostedAfterEventsWaitForThePumpAndKeepTheirOrder)
{
    LaterSource s;
    UApplication::PostMessage(1, nullptr, 0, 0, &LaterSource::Proc, &s, nullptr);
    UApplication::PostMessage(2, nullptr, 0, 0, &LaterSource::Proc, &s, nullptr);
    UApplication::ProcessMessages();
    EXPECT_EQ(std::vector<Uint32>({1, 2}), s.ids) << "the notices ran in the pass that posted them";

    loop->Post([&s] { s.ids.push_back(99); });
    UApplication::ProcessMessages();
    EXPECT_EQ(std::vector<Uint32>({1, 2, 99, 10, 11, 12, 11}), s.ids);
    EXPECT_EQ(std::vector<Uint8>({7, 8, 9}), s.data12);

    // Flushing the handler's messages takes those that wait too.
    UApplication::PostMessageAfterEvents(30, nullptr, 0, 0, &LaterSource::Proc, &s, nullptr);
    UApplication::FlushMessages(&LaterSource::Proc, &s, nullptr);
    UApplication::ProcessMessages();
    UApplication::ProcessMessages();
    EXPECT_EQ(7u, s.ids.size());

    // A caller that pumps the loop itself releases them as well, at once.
    UApplication::PostMessageAfterEvents(31, nullptr, 0, 0, &LaterSource::Proc, &s, nullptr);
    loop->Pump(platform::PumpMode::WaitForEvents);
    EXPECT_EQ(1u, UMessageQueue::Count(UApplication::GetQueue(), 31));
    UApplication::ProcessMessages();
    EXPECT_EQ(31u, s.ids.back());
}

TEST_F(AppTest, ASourceThatAlwaysHasMoreLeavesTheLoopRunningBetweenItsMessages)
{
    // Run neither sleeps while a notice waits nor lets the source starve the
    // loop's own work.
    LaterSource s;
    UApplication::PostMessage(20, nullptr, 0, 0, &LaterSource::Proc, &s, nullptr);
    loop->Post([&s] { s.eventAt = s.count20; });
    UApplication::Run();
    EXPECT_EQ(100, s.count20);
    EXPECT_GE(s.eventAt, 0);
    EXPECT_LE(s.eventAt, 2);
}
