// The queue's order with many messages, against a plain list that does what
// the queue promises step by step: every message in posting order, Replace
// and Flush walking it from the head, dispatch taking the first of the
// highest priority (among the filter's ids when there is one).
#include "framework/base/UMessageQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// One entry of the model, also used to record what a handler was given. It owns a copy of the
// data, so it stays valid after the queue has released its own; proc, object and ref are only
// compared as addresses.
struct Message {
    Uint32 id;
    Int32 priority;
    TMessageProc proc;
    void* object;
    void* ref;
    std::string data;
};

// Short text for failure messages: addresses are cut to their last three decimal digits and the
// data to 12 characters. Different messages can therefore look alike, which is why DispatchOne
// compares proc and data in full as well.
std::string Describe(const Message& m)
{
    return std::to_string(m.id) + "/" + std::to_string(m.priority) + "/" +
           std::to_string(reinterpret_cast<std::uintptr_t>(m.object) % 1000) + "/" +
           std::to_string(reinterpret_cast<std::uintptr_t>(m.ref) % 1000) + "/" + std::to_string(m.data.size()) +
           ":" + m.data.substr(0, 12);
}

struct Model {
    std::vector<Message> list; // posting order

    void Post(const Message& m) { list.push_back(m); }
    void Replace(const Message& m)
    {
        // The first match from the head is overwritten and the search ends there, so later matches
        // stay as they are. A null ref in the new message matches whatever ref is queued and then
        // takes its place.
        for (Message& q : list) {
            if (q.id == m.id && q.proc == m.proc && q.object == m.object && (!m.ref || q.ref == m.ref)) {
                q = m; // same place, whatever the size
                return;
            }
        }
        Post(m);
    }
    // A null ref removes the messages of this proc and object whatever their ref; the id plays no
    // part.
    void Flush(TMessageProc proc, void* object, void* ref)
    {
        std::erase_if(list, [&](const Message& q) { return q.proc == proc && q.object == object && (!ref || q.ref == ref); });
    }
    bool Next(const std::vector<Uint32>& ids, Message& out)
    {
        int best = -1;
        for (int i = 0; i < int(list.size()); i++) {
            if (!ids.empty() && std::find(ids.begin(), ids.end(), list[i].id) == ids.end())
                continue;
            // Strictly greater, so among equal priorities the one posted first wins. With >= the
            // last one would be taken and the posting order lost.
            if (best < 0 || list[i].priority > list[best].priority)
                best = i;
        }
        if (best < 0)
            return false;
        // Copied out before the erase, which moves the later entries down over this place.
        out = list[best];
        list.erase(list.begin() + best);
        return true;
    }
};

struct Seen {
    std::vector<Message> got;
};

// Global because a handler is a plain function and its object is one of the receiver addresses
// below, which leaves no way to pass in a recorder.
Seen gSeen;
int gReceivers[3];
int gRefs[2];

// Does the same as ProcB, but has its own address and records it. That shows whether a message
// reached the right handler and gives Replace and Flush two procs to tell apart. Priority is set
// to 0 since handlers are not told it.
void ProcA(void* object, void* ref, Uint32 id, const void* data, Uint32 size)
{
    gSeen.got.push_back({id, 0, &ProcA, object, ref, std::string(static_cast<const char*>(data), size)});
}
void ProcB(void* object, void* ref, Uint32 id, const void* data, Uint32 size)
{
    gSeen.got.push_back({id, 0, &ProcB, object, ref, std::string(static_cast<const char*>(data), size)});
}

struct OrderFixture : ::testing::Test {
    SMessageQueue* q = UMessageQueue::New();
    Model model;
    // A fixed seed gives the same sequence on each run, so the step number in a failure is enough
    // to get back to it.
    std::mt19937 rng{20261227};
    int serial = 0;

    // The record outlives a single test, so calls left from the one before must go first.
    OrderFixture() { gSeen.got.clear(); }
    ~OrderFixture() override { UMessageQueue::Dispose(q); }

    int Pick(int n) { return int(rng() % unsigned(n)); }
    Message Random()
    {
        // Three of the six entries are 0, so about half of the messages tie and the posting order
        // decides between them.
        static const Int32 priorities[] = {-20, 0, 0, 0, 5, 10};
        Message m;
        m.id = 1 + Pick(5);
        m.priority = priorities[Pick(6)];
        m.proc = Pick(2) ? &ProcA : &ProcB;
        m.object = &gReceivers[Pick(3)];
        // One time in three the ref is null, which exercises the match-whatever-ref rule of
        // Replace and Flush.
        int r = Pick(3);
        m.ref = r == 2 ? nullptr : &gRefs[r];
        // mostly small; now and then one too large to share memory with others
        std::size_t size = Pick(50) == 0 ? 9000 + Pick(100) : Pick(41);
        m.data = std::to_string(serial++);
        // Sets the exact size, cutting or padding the serial number: 1234 at size 2 becomes "12",
        // and size 0 leaves no data at all.
        m.data.resize(size, char('a' + Pick(26)));
        return m;
    }
    // Queue and model must get the same calls in the same order; a message given to just one of
    // them makes later comparisons fail.
    void Post(const Message& m)
    {
        UMessageQueue::Post(q, m.id, m.data.data(), Uint32(m.data.size()), Int16(m.priority), m.proc, m.object, m.ref);
        model.Post(m);
    }
    void Replace(const Message& m)
    {
        UMessageQueue::Replace(q, m.id, m.data.data(), Uint32(m.data.size()), Int16(m.priority), m.proc, m.object,
                               m.ref);
        model.Replace(m);
    }
    // Dispatches one message from both and says whether they agree.
    ::testing::AssertionResult DispatchOne(const std::vector<Uint32>& ids)
    {
        // The queue reads its filter up to a 0 entry, while the model takes the bare list. An
        // empty list goes to the queue as a null pointer, meaning no filter.
        std::vector<Uint32> filter = ids;
        filter.push_back(0);
        Message want;
        // The model removes its message even if the comparison below fails, so a caller should
        // stop at the first failure, as the ASSERT_TRUE around these calls does.
        const bool expected = model.Next(ids, want);
        gSeen.got.clear();
        const bool dispatched = UMessageQueue::DispatchNext(q, ids.empty() ? nullptr : filter.data());
        if (expected != dispatched)
            return ::testing::AssertionFailure() << "dispatched " << dispatched << ", expected " << expected;
        if (!expected)
            return ::testing::AssertionSuccess();
        if (gSeen.got.size() != 1)
            return ::testing::AssertionFailure() << gSeen.got.size() << " handler calls";
        Message got = gSeen.got[0];
        got.priority = want.priority; // the handler does not see it
        if (Describe(got) != Describe(want) || got.proc != want.proc || got.data != want.data)
            return ::testing::AssertionFailure() << "got " << Describe(got) << ", expected " << Describe(want);
        return ::testing::AssertionSuccess();
    }
};

} // namespace

TEST_F(OrderFixture, ABurstComesOutHighestFirstThenInPostingOrder)
{
    // far more than fit in one stretch of the queue's memory; priorities 1, 0, -1 in turn
    constexpr int kCount = 200000;
    for (int i = 0; i < kCount; i++) {
        const std::string data = std::to_string(i);
        UMessageQueue::Post(q, Uint32(100 + i % 7), data.data(), Uint32(data.size()), Int16(1 - i % 3), &ProcA,
                            &gReceivers[0], nullptr);
    }
    EXPECT_EQ(Uint32(kCount), UMessageQueue::Count(q));
    while (UMessageQueue::DispatchNext(q, nullptr)) {
    }
    ASSERT_EQ(std::size_t(kCount), gSeen.got.size());
    for (int i = 0; i < kCount; i++) {
        // Of 200000 messages, 66667 have priority 1, 66667 have 0 and 66666 have -1. With groups
        // of 66667, i / 66667 is the group and i % 66667 the place in it: i = 66666 gives 199998,
        // the last of priority 1, and i = 66667 gives 1, the first of priority 0.
        const int posted = (i % (kCount / 3 + 1)) * 3 + i / (kCount / 3 + 1);
        ASSERT_EQ(std::to_string(posted), gSeen.got[i].data) << "message " << i;
        ASSERT_EQ(Uint32(100 + posted % 7), gSeen.got[i].id);
    }
    EXPECT_EQ(0u, UMessageQueue::Count(q));
}

TEST_F(OrderFixture, ReplaceKeepsThePlaceWhenThePriorityChanges)
{
    // "a" moves up to 5 and stays ahead of "c", posted later at 5;
    // "c" moves down to 0 and comes after "b", posted before it
    struct Case {
        const char* target;
        Int16 priority;
        const char* replacement;
        const char* order;
    } cases[] = {
        {"a", 5, "A", "A;c;b;"},
        {"a", 5, "AAAAA", "AAAAA;c;b;"}, // another size too
        {"c", 0, "C", "a;b;C;"},
        {"c", 0, "", "a;b;;"},
        {"b", 0, "B", "c;a;B;"},
    };
    // Untouched, the order would be c, a, b. The loop below drains the queue, so the next case
    // starts empty.
    for (const Case& c : cases) {
        UMessageQueue::Post(q, 1, "a", 1, 0, &ProcA, &gReceivers[0], &gRefs[0]);
        UMessageQueue::Post(q, 2, "b", 1, 0, &ProcA, &gReceivers[0], &gRefs[1]);
        UMessageQueue::Post(q, 3, "c", 1, 5, &ProcA, &gReceivers[0], nullptr);
        const Uint32 id = c.target[0] - 'a' + 1;
        // The null ref finds its target by id, proc and object alone, although "a" and "b" were
        // posted with refs.
        UMessageQueue::Replace(q, id, c.replacement, Uint32(std::strlen(c.replacement)), c.priority, &ProcA,
                               &gReceivers[0], nullptr);
        gSeen.got.clear();
        while (UMessageQueue::DispatchNext(q, nullptr)) {
        }
        std::string order;
        for (const Message& m : gSeen.got)
            order += m.data + ";";
        EXPECT_EQ(c.order, order) << c.target << " to " << c.priority;
    }
}

TEST_F(OrderFixture, HandlersThatPostAndFlushWhileBeingCalled)
{
    // Static because the handler must convert to a plain function pointer, so its lambda cannot
    // capture the queue.
    static SMessageQueue* queue;
    queue = q;
    TMessageProc reposting = [](void* object, void* ref, Uint32 id, const void* data, Uint32 size) {
        ProcA(object, ref, id, data, size);
        // Passes on the data pointer it was given, so the bytes of the message being handled must
        // stay valid while the queue takes in a new one.
        if (id < 5)
            UMessageQueue::Post(queue, id + 1, data, size, 0, nullptr, object, ref);
        // Removes "gone" while message 1 is still being handled. "kept" has another receiver and
        // stays, coming last because its -1 is below the 0 of the reposted messages.
        if (id == 1)
            UMessageQueue::Flush(queue, &ProcB, &gReceivers[1], nullptr);
    };
    UMessageQueue::SetDefaultHandler(q, reposting, nullptr);
    UMessageQueue::Post(q, 1, "x", 1, 0, nullptr, &gReceivers[1], nullptr);
    UMessageQueue::Post(q, 9, "gone", 4, -1, &ProcB, &gReceivers[1], &gRefs[0]);
    UMessageQueue::Post(q, 9, "kept", 4, -1, &ProcB, &gReceivers[2], &gRefs[0]);
    while (UMessageQueue::DispatchNext(q, nullptr)) {
    }
    std::string ids;
    for (const Message& m : gSeen.got)
        ids += std::to_string(m.id) + m.data + ";";
    EXPECT_EQ("1x;2x;3x;4x;5x;9kept;", ids);
}

TEST_F(OrderFixture, RandomPostsReplacesFlushesAndFilteredPassesMatchTheList)
{
    // The empty filter appears three times, so about half of the dispatches consider the whole
    // queue.
    const std::vector<std::vector<Uint32>> filters = {{}, {}, {}, {2}, {1, 3}, {4, 5, 2}};
    for (int step = 0; step < 60000; step++) {
        // phases that let the queue grow long and then drain
        const bool growing = (step / 5000) % 2 == 0;
        const int action = Pick(100);
        if (action < (growing ? 55 : 20)) {
            Post(Random());
        } else if (action < (growing ? 70 : 35)) {
            Replace(Random());
        } else if (action < (growing ? 73 : 38)) {
            const Message m = Random();
            UMessageQueue::Flush(q, m.proc, m.object, m.ref);
            model.Flush(m.proc, m.object, m.ref);
        } else {
            ASSERT_TRUE(DispatchOne(filters[Pick(int(filters.size()))])) << "step " << step;
        }
        ASSERT_EQ(model.list.size(), UMessageQueue::Count(q)) << "step " << step;
        if (step % 997 == 0) {
            ASSERT_EQ(Uint32(std::count_if(model.list.begin(), model.list.end(), [](const Message& m) { return m.id == 2; })),
                      UMessageQueue::Count(q, 2));
        }
    }
    // Whatever is left must come out in the model's order too, and after that the queue has to
    // report that it is empty.
    while (!model.list.empty())
        ASSERT_TRUE(DispatchOne({}));
    EXPECT_FALSE(UMessageQueue::DispatchNext(q, nullptr));
}
