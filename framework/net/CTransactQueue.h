// The messages a session knows about, and the reassembly of what the server
// sends into them. Pure bytes in, nodes and read requests out: the session
// hands it whatever its transport delivers, tests and fuzzers hand it
// buffers.
//
// Received parts are matched by id to an open node: a reply part (is-reply
// set) only to a reply still awaited, a request part only to a server
// request still incomplete. A header with a size of 0 or above 2 MB, a part
// larger than what is left of its message, a total that changes between
// parts, or more pending bytes than the cap breaks the queue for good.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/net/STransactHeader.h"

#include <unordered_map>

enum : Uint16 {
    kNodeRequestOut = 1, // a request to send
    kNodeReplyOut = 2,   // an answer to a server request
    kNodeRequestIn = 3,  // a request of the server
    kNodeReplyIn = 4,    // the reply a request waits for
};

enum : Uint8 {
    kNodeClaimed = 0x02,  // a server request already taken by a transaction
    kNodePartDone = 0x04, // a part has completed into this node
};

struct STransactNode {
    STransactNode* next;
    STransactNode* prev;
    SHandle data;       // completed parts' bytes; nil until the first one
    Uint32 totalSize;   // announced (incoming) or to send (outgoing)
    Uint32 doneSize;    // bytes received or sent so far
    Uint32 id;
    Uint32 errorCode;
    Uint16 type;
    Uint16 kind;
    Uint8 flags;

    // Private to the queue.
    bool open; // on the open list: an awaited reply or an incomplete request
    STransactNode* openNext;
    STransactNode* openPrev;
    Uint32 charged; // bytes this node counts against the pending cap
    void* owner;    // handed to the completion procedure
    // On the list of unclaimed server requests, in the nodes' order.
    STransactNode* unclaimedNext;
    STransactNode* unclaimedPrev;
};

// Called when an awaited reply has arrived whole.
typedef void (*TReplyCompleteProc)(STransactNode* node, void* owner);

class CTransactQueue {
public:
    // Bytes of received data (plus a fixed cost per message) that may wait
    // in the queue before the server is taken to be hostile.
    static constexpr Uint32 kDefaultPendingLimit = 32 * 1024 * 1024;
    static constexpr Uint32 kNodeCost = 64;

    explicit CTransactQueue(Uint32 pendingLimit = kDefaultPendingLimit);
    ~CTransactQueue();
    CTransactQueue(const CTransactQueue&) = delete;
    CTransactQueue& operator=(const CTransactQueue&) = delete;

    // Nodes, in creation order. A reply node is open (awaited) from birth.
    // Whole server requests wait in an inbox without nodes until something
    // asks for nodes (First, FindRequest): then they get theirs, in order.
    STransactNode* NewNode(Uint16 kind, Uint32 id, Uint16 type);
    void DisposeNode(STransactNode* node);
    STransactNode* First();
    // The first unclaimed server request of the type (0: any type).
    STransactNode* FindRequest(Uint16 type, bool completeOnly);
    // A server request taken by a transaction, never found again.
    void Claim(STransactNode* node);
    // For a request that is only read: the oldest whole unclaimed one goes,
    // its data and type to the caller. The data is a handle the caller now
    // owns (nil when there is none) or, for one fed staged, bytes still
    // where they arrived, which stay valid until the queue is next fed or
    // unstaged.
    struct SReadRequest {
        SHandle data;
        const Uint8* bytes;
        Uint32 size;
        Uint16 type;
    };
    bool ReadRequest(SReadRequest& out)
    {
        if (mInboxHead == mInboxEnd)
            return ReadRequestNode(out);
        SInboxEntry& e = mInbox[mInboxHead];
        if (e.staged) {
            // A run is charged until its last request is read.
            const Uint32 size = STransactHeader::DataSizeAt(e.staged);
            out.data = nullptr;
            out.bytes = e.staged + kTransactHeaderSize;
            out.size = size;
            out.type = STransactHeader::TypeAt(e.staged);
            e.staged = out.bytes + size;
            if (--e.count)
                return true;
            mStagedRuns--;
        } else {
            out.data = e.data;
            out.bytes = nullptr;
            out.size = e.charged - kNodeCost;
            out.type = e.type;
        }
        mPending -= mPending < e.charged ? mPending : e.charged;
        mUnread -= mUnread < e.charged ? mUnread : e.charged;
        if (++mInboxHead == mInboxEnd) {
            mInboxHead = mInboxEnd = 0;
            if (mInboxCapacity > kMaxIdleInbox)
                DropInbox(); // a flood's array is not kept for the session's life
        }
        return true;
    }
    // Hands the node's data to the caller (nil when it has none).
    SHandle TakeData(STransactNode* node);
    static bool IsComplete(const STransactNode* node);
    // Takes a handle nobody needs any more as the next receive buffer (or
    // frees it when there is one already).
    void RecycleBuffer(SHandle handle);
    void SetReplyCompleteProc(TReplyCompleteProc proc) { mCompleteProc = proc; }

    // Receiving: takes the bytes as they arrived and returns those taken,
    // none once broken. Lets 3/101 pass when memory runs out, after breaking
    // the queue.
    Uint32 Feed(const void* data, Uint32 count) { return Take(static_cast<const Uint8*>(data), count, false); }
    // As Feed, but a whole request may be left where it lies: the caller
    // keeps the bytes as they are until the next Unstage, which copies what
    // is still unread of them into buffers of the queue's own. A flood read
    // as it comes is copied once, into the list that reads it.
    Uint32 FeedStaged(const void* data, Uint32 count) { return Take(static_cast<const Uint8*>(data), count, true); }
    void Unstage()
    {
        if (mStagedRuns)
            CopyStaged();
    }
    // Requests fed staged wait, unread and not copied.
    bool HasStaged() const { return mStagedRuns != 0; }
    // The header of the first of them, nil when none waits.
    const Uint8* FirstStaged() const;
    // What whole server requests nobody has read or claimed count against
    // the cap, in the inbox or in nodes: the reader can bring it down,
    // unlike incomplete requests, replies and what transactions hold.
    Uint32 GetUnreadBytes() const { return mUnread; }

    bool IsBroken() const { return mBroken; }
    Uint32 GetPendingBytes() const { return mPending; }

private:
    // One request, or a run of them fed staged: count whole requests that
    // lie one after another as they came, staged the header of the first
    // still unread, charged what they all count until the last is read.
    struct SInboxEntry {
        SHandle data;
        const Uint8* staged;
        Uint32 count;
        Uint32 id;
        Uint32 errorCode;
        Uint32 charged;
        Uint16 type;
    };

    void Append(STransactNode* node);
    void Unlink(STransactNode* node);
    void Open(STransactNode* node);
    void Close(STransactNode* node);
    STransactNode* FindOpen(Uint16 kind, Uint32 id) const;
    void Uncharge(STransactNode* node);
    // A whole server request in a node that no transaction has claimed.
    static bool WaitsUnread(const STransactNode* node)
    {
        return node->kind == kNodeRequestIn && !(node->flags & kNodeClaimed) && node->doneSize >= node->totalSize;
    }
    void Break();
    STransactNode* NewRecord();
    STransactNode* MakeNode(Uint16 kind, Uint32 id, Uint16 type);
    void InsertBefore(STransactNode* node, STransactNode* next);
    // Onto the unclaimed list before next (null: at its end), and off it.
    void LinkUnclaimed(STransactNode* node, STransactNode* next);
    void UnlinkUnclaimed(STransactNode* node);
    // Room for more entries at the inbox's end.
    void MakeInboxRoom(Uint32 more = 1);
    // Moves the unread entries to the front of the array.
    void CompactInbox();
    // The received buffer and the header of a whole request join the inbox.
    void Post(STransactHeader h);
    void DropInbox();
    bool ReadRequestNode(SReadRequest& out);
    void CopyStaged();
    // The run's requests, newest first, into nodes in front of next; a
    // failed allocation leaves the older ones in the run.
    void GiveRunNodes(SInboxEntry& run, STransactNode*& next);
    Uint32 Take(const Uint8* in, Uint32 count, bool staged);
    void GiveInboxNodes();
    Uint8* SizeBuffer(Uint32 size);
    // A buffer of the size, a spare one when the queue keeps one; and one
    // holding a copy of the bytes.
    SHandle NewBuffer(Uint32 size);
    SHandle CopyOut(const Uint8* bytes, Uint32 size);
    // The data bytes taken with the header, 0 when the part needs the
    // general path.
    Uint32 TakeWholeRequest(const Uint8* header, const Uint8* data, Uint32 available);
    // Whole requests one after another from in, headers included; returns
    // the bytes taken, 0 when the first needs the general path.
    Uint32 TakeWholeRequests(const Uint8* in, Uint32 available, bool staged);
    // The same, fed staged while no request has a node: a flood's run of
    // requests joins the inbox as one entry, as they lie.
    Uint32 StageWholeRequests(const Uint8* in, Uint32 available);
    // The data size of a request in one part that is here whole, available
    // bytes following its header; 0 when the general path must take it.
    static Uint32 WholeRequestSize(const Uint8* header, Uint32 available);
    void StartPart(const Uint8* header);
    void Advance(Uint32 count);
    void FinishPart();

    STransactNode* mFirst = nullptr;
    STransactNode* mLast = nullptr;
    STransactNode* mOpen = nullptr;
    // The open nodes by kind and id: the oldest of each and how many share
    // it, so that a part finds its node in one look-up however many replies
    // are awaited.
    struct SOpenKey {
        STransactNode* oldest;
        Uint32 count;
    };
    static Uint64 OpenKey(Uint16 kind, Uint32 id) { return (Uint64(kind) << 32) | id; }
    std::unordered_map<Uint64, SOpenKey> mOpenIndex;
    Uint32 mOpenRequests = 0; // server requests on the open list
    Uint32 mUnclaimedRequests = 0; // server request nodes no transaction took
    // Those nodes, oldest first: a search for a request passes over no
    // awaited reply or outgoing message, however many there are.
    STransactNode* mUnclaimedFirst = nullptr;
    STransactNode* mUnclaimedLast = nullptr;
    // Whole server requests in arrival order, from mInboxHead to mInboxEnd.
    // All are older than any unclaimed request node: one joins only while
    // there is none.
    static constexpr Uint32 kMinInbox = 256;
    static constexpr Uint32 kMaxIdleInbox = 4096; // kept when it runs empty
    SInboxEntry* mInbox = nullptr;
    Uint32 mInboxCapacity = 0;
    Uint32 mInboxHead = 0;
    Uint32 mInboxEnd = 0;
    Uint32 mStagedRuns = 0; // runs in the inbox
    STransactNode* mFree = nullptr;
    Uint32 mFreeCount = 0;
    // Spare nodes and small handles, so that a steady stream of messages
    // that take the general path or get nodes allocates nothing (whole
    // requests fed staged need neither). The handles kept hold at most
    // kMaxSpareBytes between them.
    static constexpr Uint32 kMaxFreeNodes = 4096;
    static constexpr Uint32 kMaxSpareBuffers = 4096;
    static constexpr Uint32 kMaxSpareBufferSize = 1024;
    static constexpr Uint32 kMaxSpareBytes = 256 * 1024;
    struct SSpareBuffer {
        SHandle handle;
        Uint32 size; // kept, so that taking it back reads nothing of the handle
    };
    SSpareBuffer* mSpare = nullptr;
    Uint32 mSpareCount = 0;
    Uint32 mSpareBytes = 0;
    Uint32 mPending = 0;
    Uint32 mUnread = 0; // the part of mPending that GetUnreadBytes gives
    Uint32 mPendingLimit;
    TReplyCompleteProc mCompleteProc = nullptr;

    Uint8 mHeaderBytes[kTransactHeaderSize];
    Uint32 mHeaderHave = 0;
    STransactHeader mHeader;
    bool mInPart = false;
    bool mDrop = false; // a reply nobody waits for
    STransactNode* mTarget = nullptr;
    SHandle mBuffer = nullptr;
    Uint8* mPartData = nullptr; // mBuffer's bytes while a part is read
    Uint32 mOffset = 0;
    Uint32 mRemaining = 0;
    bool mBroken = false;
};
