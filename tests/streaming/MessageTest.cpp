/*
 * Checks how a broadcaster delivers messages to its listeners: in which order, when calls nest,
 * when a listener leaves or dies during delivery, when one throws, and when either side is
 * destroyed. Named listeners add their name and the message code to one shared log, so comparing
 * that log checks both who was called and when. The fixture empties it before each test. The last
 * tests cover cloned messages and a wrangler that queues messages for a listener.
 */
#include "streaming/library/CBroadcaster.h"
#include "streaming/library/CListener.h"
#include "streaming/library/CMessageException.h"
#include "streaming/library/CMessageWrangler.h"
#include "streaming/library/CFSException.h"
#include "streaming/library/MessageCodes.h"
#include "streaming/library/TObjectMessageS.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Orvix;

namespace {

std::vector<std::string> gLog;

class Named : public CListener {
public:
    explicit Named(std::string name) : mName(std::move(name)) {}
    std::function<void(const CMessage&)> onMessage;

    void ListenToMessage(const CMessage& m) override
    {
        // Logged before the handler runs, since that may throw or delete this object. Only the low
        // byte is kept: small test codes stay as they are, and a packed code shows its last
        // character.
        gLog.push_back(mName + ":" + std::to_string(m.Code() & 0xFF));
        // Nothing may follow this call, because the handler may have destroyed the listener.
        if (onMessage)
            onMessage(m);
    }

private:
    std::string mName;
};

class Broadcasts : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    std::vector<std::string> Log(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }
};

TEST_F(Broadcasts, CodesArePackedBigEndian)
{
    // The first character is in the highest byte: 'BDed' is 0x42, 0x44, 0x65, 0x64.
    EXPECT_EQ(kMsgCreatedData, 0x43724474u);
    EXPECT_EQ(kMsgDataSent, 0x44736E74u);
    EXPECT_EQ(kMsgBroadcasterDied, 0x42446564u);
}

TEST_F(Broadcasts, OrderOfRegistrationAfterRemoveAndAdd)
{
    CBroadcaster b;
    Named a("A"), bb("B"), c("C");
    b.Broadcast(CMessage(1)); // nobody listens
    b.AddListener(&a);
    b.AddListener(&bb);
    b.AddListener(&c);
    b.AddListener(&a); // already there: no change
    b.Broadcast(CMessage(1));
    b.RemoveListener(&bb);
    // Coming back counts as a new registration, so B now stands behind C. The repeated add of A
    // above did not move it.
    b.AddListener(&bb);
    b.Broadcast(CMessage(2));
    EXPECT_EQ(gLog, Log({"A:1", "B:1", "C:1", "A:2", "C:2", "B:2"}));
    EXPECT_TRUE(a.HasBroadcaster(&b));
}

TEST_F(Broadcasts, NestedBroadcastRunsBeforeTheOuterGoesOn)
{
    CBroadcaster b;
    Named a("A"), bb("B");
    a.onMessage = [&](const CMessage& m) {
        // The check on the code keeps A from broadcasting again when its own nested message
        // arrives.
        if (m.Code() == 1)
            b.Broadcast(CMessage(2));
    };
    b.AddListener(&a);
    b.AddListener(&bb);
    b.Broadcast(CMessage(1));
    EXPECT_EQ(gLog, Log({"A:1", "A:2", "B:2", "B:1"}));
}

TEST_F(Broadcasts, RemovalDuringABroadcastIsDeferredToTheOutermostEnd)
{
    CBroadcaster b;
    Named a("A"), bb("B");
    a.onMessage = [&](const CMessage& m) {
        if (m.Code() == 1) {
            // While a broadcast is running, the broadcaster keeps A in its list, because the outer
            // call is still walking it, but A itself forgets the broadcaster at once. That is why
            // the two checks below differ. The end of the nested broadcast must not drop the entry
            // either; it goes when the outermost one is done.
            b.RemoveListener(&a);
            EXPECT_TRUE(b.HasListener(&a));
            EXPECT_FALSE(a.HasBroadcaster(&b));
            b.Broadcast(CMessage(2)); // skips A
        }
    };
    b.AddListener(&a);
    b.AddListener(&bb);
    b.Broadcast(CMessage(1));
    EXPECT_FALSE(b.HasListener(&a));
    EXPECT_EQ(gLog, Log({"A:1", "B:2", "B:1"}));
    b.AddListener(&a); // back at the end
    b.Broadcast(CMessage(3));
    EXPECT_EQ(gLog.back(), "A:3");
}

TEST_F(Broadcasts, RemovingAnUnregisteredListenerDuringABroadcastChangesNothing)
{
    CBroadcaster b;
    Named a("A"), stranger("S");
    a.onMessage = [&](const CMessage& m) {
        // Were this kept as a pending removal, it could cancel the stranger's registration further
        // down.
        if (m.Code() == 1)
            b.RemoveListener(&stranger);
    };
    b.AddListener(&a);
    b.Broadcast(CMessage(1));
    // a later AddListener registers the stranger normally
    b.AddListener(&stranger);
    b.Broadcast(CMessage(2));
    EXPECT_EQ(gLog, Log({"A:1", "A:2", "S:2"}));
}

TEST_F(Broadcasts, AListenerDestroyedInItsHandlerIsSkippedAndLeaves)
{
    CBroadcaster b;
    auto* doomed = new Named("D");
    Named c("C");
    // D is destroyed in the middle of the delivery. The broadcast must go on to C without touching
    // D again, and the second one reaches C alone.
    doomed->onMessage = [&](const CMessage&) { delete doomed; };
    b.AddListener(doomed);
    b.AddListener(&c);
    b.Broadcast(CMessage(1));
    b.Broadcast(CMessage(2));
    EXPECT_EQ(gLog, Log({"D:1", "C:1", "C:2"}));
}

TEST_F(Broadcasts, AThrowingSecondListenerStopsTheBroadcastWithOperation2)
{
    CBroadcaster b;
    Named a("A"), bb("B"), c("C");
    bool fail = true;
    bb.onMessage = [&](const CMessage&) {
        // Code and system error survive the change of exception type, while operation 23 is
        // replaced by the broadcast's own 2. C is not called, since delivery ends at the failure.
        if (fail)
            throw CFSException(0x30000, 2, 23, CString("/f"));
    };
    b.AddListener(&a);
    b.AddListener(&bb);
    b.AddListener(&c);
    try {
        b.Broadcast(CMessage(1));
        FAIL();
    } catch (const CMessageException& e) {
        EXPECT_EQ(e.Code(), 0x30000u);
        EXPECT_EQ(e.OSError(), 2u);
        EXPECT_EQ(e.Operation(), 2);
    }
    bb.onMessage = [](const CMessage&) { throw 7; };
    try {
        b.Broadcast(CMessage(2));
        FAIL();
    } catch (const CMessageException& e) {
        EXPECT_EQ(e.Code(), 3u);
        EXPECT_EQ(e.Operation(), 2);
    }
    fail = false;
    bb.onMessage = nullptr;
    // Reaching all three again shows that the two failed broadcasts left the list and its state
    // usable.
    b.Broadcast(CMessage(3));
    EXPECT_EQ(gLog, Log({"A:1", "B:1", "A:2", "B:2", "A:3", "B:3", "C:3"}));
}

TEST_F(Broadcasts, ADyingBroadcasterSaysBDedAndIsForgotten)
{
    Named a("A"), bb("B");
    {
        // The inner scope destroys the broadcaster first. Its listeners die later and must no
        // longer refer to it.
        CBroadcaster b;
        b.AddListener(&a);
        b.AddListener(&bb);
    }
    EXPECT_EQ(gLog, Log({"A:100", "B:100"})); // 'BDed' ends in 'd'
}

TEST_F(Broadcasts, ADyingListenerLeavesEveryBroadcasterInOrder)
{
    CBroadcaster b1, b2, b3;
    {
        // Here the listener dies first. It has to leave each list, or the broadcasts below would
        // call a destroyed object.
        Named l("L");
        b1.AddListener(&l);
        b2.AddListener(&l);
        b3.AddListener(&l);
        EXPECT_TRUE(b2.HasListener(&l));
    }
    b1.Broadcast(CMessage(1));
    b2.Broadcast(CMessage(1));
    EXPECT_TRUE(gLog.empty());
}

// Declared ahead of its definition because the message type needs the name for its sender
// reference.
class Widget;
using WidgetMessage = TObjectMessageS<bool, Widget&>;
class Widget : public CBroadcaster {};

TEST_F(Broadcasts, CloneKeepsCodeValueAndSender)
{
    Widget w;
    WidgetMessage m(kMsgSizeResolved, true, w);
    // Clone hands over ownership through a plain pointer. The cast proves that the copy is a full
    // WidgetMessage and not just its CMessage part; the sender is the same object, not a copy.
    std::unique_ptr<CMessage> copy(m.Clone());
    auto* typed = dynamic_cast<WidgetMessage*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->Code(), kMsgSizeResolved);
    EXPECT_TRUE(typed->Value());
    EXPECT_EQ(&typed->GetSender(), &w);
    std::unique_ptr<CMessage> plain(CMessage(kMsgCreatedData).Clone());
    EXPECT_EQ(plain->Code(), kMsgCreatedData);
}

TEST_F(Broadcasts, AWranglerQueuesCopiesInsteadOfDelivering)
{
    // Declared before the listener, which is given its address and must not outlive it.
    CMessageWrangler wrangler;
    CBroadcaster b;
    {
        class Queued : public CListener {
        public:
            explicit Queued(CMessageWrangler* w) : CListener(w) {}
            void ListenToMessage(const CMessage&) override { gLog.push_back("called"); }
        } q(&wrangler);
        b.AddListener(&q);
        // The message is a temporary that ends with this statement, so what waits in the queue has
        // to be a copy.
        b.Broadcast(CMessage(1));
        EXPECT_TRUE(gLog.empty());
        EXPECT_EQ(wrangler.QueuedCount(), 1u);
    }
    EXPECT_EQ(wrangler.QueuedCount(), 0u); // the listener's messages leave with it
}

} // namespace
