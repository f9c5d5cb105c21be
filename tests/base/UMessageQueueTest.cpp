/*
 * Checks the message queue's rules one at a time with a handful of messages, then how the
 * application deals with handlers that throw. In the queue tests a Recorder is the receiver: its
 * handler stores a copy of what it is given, and Order dispatches until nothing is left and joins
 * the stored texts. In the error tests ErrorApp is the handler behind the application's global
 * queue, counts calls and throws on chosen ids. An error it throws as SError comes back to it as a
 * message of its own.
 */
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UMessageQueue.h"

#include "AppFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Seen {
    Uint32 id;
    void* ref;
    std::string data;
};

// The handler is static to fit the plain function type, and gets its instance back through object,
// so a message must be posted with the Recorder's address there.
struct Recorder {
    std::vector<Seen> seen;
    static void Proc(void* object, void* ref, Uint32 id, const void* data, Uint32 size)
    {
        static_cast<Recorder*>(object)->seen.push_back({id, ref, std::string(static_cast<const char*>(data), size)});
    }
};

struct QueueFixture : ::testing::Test {
    SMessageQueue* q = UMessageQueue::New();
    Recorder rec;
    ~QueueFixture() override { UMessageQueue::Dispose(q); }
    void Post(Uint32 id, const char* text, Int16 priority, void* ref = nullptr)
    {
        UMessageQueue::Post(q, id, text, text ? Uint32(std::strlen(text)) : 0, priority, &Recorder::Proc, &rec, ref);
    }
    // Joins everything recorded so far, not just what this call dispatched, so a test that calls
    // it again clears rec.seen first. Messages for other receivers are dispatched too but do not
    // show up in the text.
    std::string Order()
    {
        while (UMessageQueue::DispatchNext(q, nullptr)) {
        }
        std::string s;
        for (auto& m : rec.seen)
            s += m.data + ";";
        return s;
    }
};

// Only their addresses matter, as two different refs.
int gDummyA, gDummyB;

} // namespace

TEST_F(QueueFixture, HighestPriorityFirstThenPostingOrder)
{
    Post(1, "p0", 0);
    Post(2, "first5", 5);
    Post(3, "second5", 5);
    Post(4, "neg", -20);
    EXPECT_EQ("first5;second5;p0;neg;", Order());
}

TEST_F(QueueFixture, ReplaceKeepsPlaceWhateverTheSize)
{
    struct Case {
        const char* replacement;
        const char* order;
    } cases[] = {
        {"BB", "a;BB;c;"},      // same size: updated in place
        {"BBBBB", "a;BBBBB;c;"}, // another size: a new message in the old one's place
        {"", "a;;c;"},
    };
    for (const Case& c : cases) {
        rec.seen.clear();
        Post(1, "a", 0);
        Post(2, "bb", 0, &gDummyA);
        Post(3, "c", 0);
        UMessageQueue::Replace(q, 2, c.replacement, Uint32(std::strlen(c.replacement)), 0, &Recorder::Proc, &rec,
                               &gDummyA);
        EXPECT_EQ(3u, UMessageQueue::Count(q));
        EXPECT_EQ(c.order, Order()) << c.replacement;
    }
}

TEST_F(QueueFixture, ReplaceWithNullRefMatchesAnyRefAndClearsIt)
{
    Post(2, "x", 0, &gDummyA);
    // The queued ref is not null, yet the message is replaced, and the handler then gets the new
    // null ref.
    UMessageQueue::Replace(q, 2, "y", 1, 3, &Recorder::Proc, &rec, nullptr);
    ASSERT_EQ(1u, UMessageQueue::Count(q));
    Order();
    ASSERT_EQ(1u, rec.seen.size());
    EXPECT_EQ(nullptr, rec.seen[0].ref);
    EXPECT_EQ("y", rec.seen[0].data);

    // With a ref, only that ref matches; another ref is a new message.
    rec.seen.clear();
    Post(2, "x", 0, &gDummyA);
    UMessageQueue::Replace(q, 2, "z", 1, 0, &Recorder::Proc, &rec, &gDummyB);
    EXPECT_EQ(2u, UMessageQueue::Count(q));
    // A null proc matches only messages posted with a null proc.
    UMessageQueue::Replace(q, 2, "w", 1, 0, nullptr, &rec, &gDummyA);
    EXPECT_EQ(3u, UMessageQueue::Count(q));
    UMessageQueue::Flush(q, nullptr, &rec, nullptr);
    EXPECT_EQ("x;z;", Order());
}

TEST_F(QueueFixture, FlushRemovesOneReceiversMessages)
{
    Recorder other;
    Post(1, "a", 0, &gDummyA);
    Post(2, "b", 0, &gDummyB);
    UMessageQueue::Post(q, 3, "o", 1, 0, &Recorder::Proc, &other, &gDummyA);
    Post(4, "c", 0, &gDummyA);
    // Takes "a" and "c". "b" has another ref and "o" another object, so two remain; the next call,
    // with a null ref, takes "b" as well.
    UMessageQueue::Flush(q, &Recorder::Proc, &rec, &gDummyA);
    EXPECT_EQ(2u, UMessageQueue::Count(q));
    UMessageQueue::Flush(q, &Recorder::Proc, &rec, nullptr);
    EXPECT_EQ(1u, UMessageQueue::Count(q));
    Post(5, "d", 0); // the tail is still right after flushing the old tail
    EXPECT_EQ("d;", Order());
    EXPECT_EQ(1u, other.seen.size());
}

TEST_F(QueueFixture, FilterPicksIdsAndAZeroFirstEntryMeansAll)
{
    Post(1, "one", 9);
    Post(2, "two", 0);
    Post(3, "three", 1);
    // The list ends at the 0. Priority decides between the two ids, 1 for "three" against 0 for
    // "two"; "one" stays queued despite its 9, so the third call finds nothing.
    const Uint32 only23[] = {3, 2, 0};
    ASSERT_TRUE(UMessageQueue::DispatchNext(q, only23));
    ASSERT_TRUE(UMessageQueue::DispatchNext(q, only23));
    EXPECT_FALSE(UMessageQueue::DispatchNext(q, only23));
    ASSERT_EQ(2u, rec.seen.size());
    EXPECT_EQ("three", rec.seen[0].data);
    EXPECT_EQ("two", rec.seen[1].data);

    Post(2, "again", 0);
    const Uint32 all[] = {0, 2};
    ASSERT_TRUE(UMessageQueue::DispatchNext(q, all));
    EXPECT_EQ("one", rec.seen[2].data); // the highest priority, not id 2
}

TEST_F(QueueFixture, DefaultHandlerAndUnhandledMessages)
{
    UMessageQueue::Post(q, 7, "d", 1, 0, nullptr, nullptr, nullptr);
    // True means a message was taken out, not that someone handled it. Otherwise a loop that runs
    // until false would stop at such a message.
    EXPECT_TRUE(UMessageQueue::DispatchNext(q, nullptr)); // dropped: no handler at all
    UMessageQueue::SetDefaultHandler(q, &Recorder::Proc, &rec);
    // The message names no object, yet rec records it: the default handler is called with the
    // object it was registered with.
    UMessageQueue::Post(q, 7, "d", 1, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ("d;", Order());
    TMessageProc proc;
    void* object;
    UMessageQueue::GetDefaultHandler(q, proc, object);
    EXPECT_EQ(&rec, object);
}

TEST(MessageQueue, NullQueueFails)
{
    // True only for an SError of class 1, code 2. A call that returns normally gives false, and an
    // exception of another type passes through and fails the test.
    auto nil = [](auto f) {
        try {
            f();
        } catch (const SError& e) {
            return e.errClass == 1 && e.code == 2;
        }
        return false;
    };
    EXPECT_TRUE(nil([] { UMessageQueue::Post(nullptr, 1, nullptr, 0, 0, nullptr, nullptr, nullptr); }));
    EXPECT_TRUE(nil([] { UMessageQueue::Replace(nullptr, 1, nullptr, 0, 0, nullptr, nullptr, nullptr); }));
    EXPECT_TRUE(nil([] { UMessageQueue::Flush(nullptr, nullptr, nullptr, nullptr); }));
    EXPECT_TRUE(nil([] { UMessageQueue::DispatchNext(nullptr, nullptr); }));
}

// Errors thrown by handlers travel back through the global queue as message 1.
namespace {

struct ErrorApp {
    std::vector<SError> errors;
    int otherCalls = 0;
    bool throwOnError = false;
    static void Proc(void* object, void* ref, Uint32 id, const void* data, Uint32 size)
    {
        auto* self = static_cast<ErrorApp*>(object);
        if (id == kMsgError) {
            // The message data is the raw bytes of an SError. Copying them into a local one works
            // whatever the alignment of data.
            EXPECT_EQ(sizeof(SError), size);
            SError e;
            std::memcpy(&e, data, sizeof(e));
            self->errors.push_back(e);
            // Thrown after the error is stored, so errors also counts the calls that fail.
            if (self->throwOnError)
                Fail(kErrorClassGeneral, kErrorFailed);
            return;
        }
        // Counted before the throws below, so calls that end in an exception are included.
        ++self->otherCalls;
        if (id == 100)
            Fail(kErrorClassNetwork, 102);
        if (id == 101)
            throw 42; // not an SError: logged, then dropped
    }
};

using ErrorFixture = AppFixture;

} // namespace

TEST_F(ErrorFixture, HandlerErrorBecomesExactlyOneMessage1)
{
    ErrorApp app;
    UApplication::SetMessageHandler(&ErrorApp::Proc, &app);
    UApplication::PostMessage(100, nullptr, 0);
    // One call handles message 100 and then the error message it gives rise to, so the queue is
    // empty afterwards.
    UApplication::ProcessMessages();
    ASSERT_EQ(1u, app.errors.size());
    EXPECT_EQ(8, app.errors[0].errClass);
    EXPECT_EQ(102, app.errors[0].code);
    EXPECT_EQ(0u, UMessageQueue::Count(UApplication::GetQueue()));

    // An error while handling message 1 yields nothing further.
    app.throwOnError = true;
    UApplication::PostMessage(100, nullptr, 0);
    UApplication::ProcessMessages();
    EXPECT_EQ(2u, app.errors.size());
    EXPECT_EQ(0u, UMessageQueue::Count(UApplication::GetQueue()));

    // Other exceptions are swallowed; the message is gone.
    UApplication::PostMessage(101, nullptr, 0);
    UApplication::ProcessMessages();
    EXPECT_EQ(2u, app.errors.size());
    // Two calls with id 100 and one with 101; error messages are not counted here.
    EXPECT_EQ(3, app.otherCalls);
}

TEST_F(ErrorFixture, SendMessageCallsAtOnceAndPostsItsError)
{
    ErrorApp app;
    UApplication::SetMessageHandler(&ErrorApp::Proc, &app);
    // The handler has run by the time this returns, but its error neither reaches the caller nor
    // is handled at once: it waits in the queue until messages are processed.
    UApplication::SendMessage(100, nullptr, 0);
    EXPECT_EQ(1, app.otherCalls);
    EXPECT_TRUE(app.errors.empty());
    EXPECT_EQ(1u, UMessageQueue::Count(UApplication::GetQueue(), kMsgError));
    // The thrown int leaves no message behind, so the one error delivered below is the one from id
    // 100.
    UApplication::SendMessage(101, nullptr, 0); // swallowed
    UApplication::ProcessMessages();
    EXPECT_EQ(1u, app.errors.size());
}
