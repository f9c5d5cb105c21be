/*
 * Cuts a received byte stream into messages, sent in one or more parts behind headers, and queues
 * them under a limit on pending charges. Take gathers headers and payload, StartPart checks a part
 * and finds its message, and FinishPart attaches the bytes. Requests that lie whole in the input
 * can skip this and go to a compact inbox, copied or staged in the caller's memory, while replies
 * and multi-part requests use nodes. Inbox entries stay older than the unclaimed request nodes,
 * and GiveInboxNodes keeps that order when it converts them. A bad header or a failed allocation
 * while receiving breaks the queue, and Take then stops.
 */
#include "framework/net/CTransactQueue.h"

#include "framework/base/UError.h"

#include <algorithm>
#include <cstring>

// The limit bounds mPending, which counts payload bytes plus kNodeCost for a request, so that a
// flood of tiny requests reaches it too.
CTransactQueue::CTransactQueue(Uint32 pendingLimit) : mPendingLimit(pendingLimit) {}

CTransactQueue::~CTransactQueue()
{
    while (mFirst)
        DisposeNode(mFirst);
    // Emptied after the nodes, because DisposeNode puts the nodes it releases on this list.
    while (mFree) {
        STransactNode* n = mFree;
        mFree = n->next;
        UMemory::Dispose(n);
    }
    for (Uint32 i = mInboxHead; i < mInboxEnd; i++)
        UMemory::DisposeHandle(mInbox[i].data);
    UMemory::Dispose(mInbox);
    UMemory::DisposeHandle(mBuffer);
    for (Uint32 i = 0; i < mSpareCount; i++)
        UMemory::DisposeHandle(mSpare[i].handle);
    UMemory::Dispose(mSpare);
}

void CTransactQueue::Append(STransactNode* node)
{
    node->prev = mLast;
    node->next = nullptr;
    if (mLast)
        mLast->next = node;
    else
        mFirst = node;
    mLast = node;
}

// Puts node in front of next in the main list; a null next means the end of the list.
void CTransactQueue::InsertBefore(STransactNode* node, STransactNode* next)
{
    if (!next) {
        Append(node);
        return;
    }
    node->next = next;
    node->prev = next->prev;
    if (next->prev)
        next->prev->next = node;
    else
        mFirst = node;
    next->prev = node;
}

// Adds a request to the list of those not yet claimed, which runs from oldest to newest. A null
// next puts it last, as for a request that has just arrived; GiveInboxNodes passes the oldest node
// to put an older request before it.
void CTransactQueue::LinkUnclaimed(STransactNode* node, STransactNode* next)
{
    node->unclaimedNext = next;
    node->unclaimedPrev = next ? next->unclaimedPrev : mUnclaimedLast;
    if (node->unclaimedPrev)
        node->unclaimedPrev->unclaimedNext = node;
    else
        mUnclaimedFirst = node;
    if (next)
        next->unclaimedPrev = node;
    else
        mUnclaimedLast = node;
    mUnclaimedRequests++;
}

void CTransactQueue::UnlinkUnclaimed(STransactNode* node)
{
    if (node->unclaimedPrev)
        node->unclaimedPrev->unclaimedNext = node->unclaimedNext;
    else
        mUnclaimedFirst = node->unclaimedNext;
    if (node->unclaimedNext)
        node->unclaimedNext->unclaimedPrev = node->unclaimedPrev;
    else
        mUnclaimedLast = node->unclaimedPrev;
    node->unclaimedNext = node->unclaimedPrev = nullptr;
    mUnclaimedRequests--;
}

void CTransactQueue::Unlink(STransactNode* node)
{
    if (node->prev)
        node->prev->next = node->next;
    else
        mFirst = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        mLast = node->prev;
    node->next = node->prev = nullptr;
}

// Makes a message findable by kind and id while parts are still expected. If the key exists
// already, try_emplace leaves its entry alone, so oldest keeps naming the first node and just the
// count grows.
void CTransactQueue::Open(STransactNode* node)
{
    if (node->open)
        return;
    // Indexed first: when that throws, the node is on no open list.
    auto [at, added] = mOpenIndex.try_emplace(OpenKey(node->kind, node->id), SOpenKey{node, 0});
    at->second.count++;
    node->open = true;
    if (node->kind == kNodeRequestIn)
        mOpenRequests++;
    node->openPrev = nullptr;
    node->openNext = mOpen;
    if (mOpen)
        mOpen->openPrev = node;
    mOpen = node;
}

void CTransactQueue::Close(STransactNode* node)
{
    if (!node->open)
        return;
    // The node leaves the open list before the index is updated, so that the search for the next
    // oldest below cannot find the node being closed.
    if (node->openPrev)
        node->openPrev->openNext = node->openNext;
    else
        mOpen = node->openNext;
    if (node->openNext)
        node->openNext->openPrev = node->openPrev;
    if (node->kind == kNodeRequestIn)
        mOpenRequests--;
    node->open = false;
    node->openNext = node->openPrev = nullptr;
    auto at = mOpenIndex.find(OpenKey(node->kind, node->id));
    if (at == mOpenIndex.end())
        return;
    if (--at->second.count == 0) {
        mOpenIndex.erase(at);
    } else if (at->second.oldest == node) {
        // Only a server that reuses an id gets here: the next oldest is
        // the last of its kind and id on the list, which is newest first.
        for (STransactNode* n = mOpen; n; n = n->openNext)
            if (n->kind == node->kind && n->id == node->id)
                at->second.oldest = n;
    }
}

// When several open messages share a kind and id, the oldest one gets the next part; the others
// wait until it is closed.
STransactNode* CTransactQueue::FindOpen(Uint16 kind, Uint32 id) const
{
    auto at = mOpenIndex.find(OpenKey(kind, id));
    return at == mOpenIndex.end() ? nullptr : at->second.oldest;
}

// A kNodeReplyIn node is open from the start, so it has to be made before its reply arrives:
// StartPart drops a reply that finds no open node.
STransactNode* CTransactQueue::NewNode(Uint16 kind, Uint32 id, Uint16 type)
{
    return MakeNode(kind, id, type);
}

// A cleared node on no list.
inline STransactNode* CTransactQueue::NewRecord()
{
    STransactNode* node = mFree;
    if (!node)
        return static_cast<STransactNode*>(UMemory::NewClear(sizeof(STransactNode)));
    mFree = node->next;
    mFreeCount--;
    // A reused record still holds the fields of its last message and the free-list link, and
    // callers count on zero sizes, flags and links.
    std::memset(node, 0, sizeof *node);
    return node;
}

// Most received messages that are not whole requests make one: the
// receive path has it inline.
inline STransactNode* CTransactQueue::MakeNode(Uint16 kind, Uint32 id, Uint16 type)
{
    STransactNode* node = NewRecord();
    node->kind = kind;
    node->id = id;
    node->type = type;
    Append(node);
    if (kind == kNodeReplyIn) {
        try {
            Open(node);
        } catch (...) {
            // Open throws before it touches the node or the open list, so taking the node off the
            // main list is all there is to undo.
            Unlink(node);
            UMemory::Dispose(node);
            throw;
        }
    } else if (kind == kNodeRequestIn) {
        LinkUnclaimed(node, nullptr);
    }
    return node;
}

// Gives back what the node still has charged. The subtraction stops at zero, since an unsigned
// wrap would make the queue look full from then on.
void CTransactQueue::Uncharge(STransactNode* node)
{
    mPending -= std::min(mPending, node->charged);
    node->charged = 0;
}

// Takes the node off the lists it is on, returns its charges and frees its data. mUnread is
// corrected first because it needs node->charged, which Uncharge clears. A null node is ignored.
void CTransactQueue::DisposeNode(STransactNode* node)
{
    if (!node)
        return;
    if (node == mTarget) {
        // Its transaction is gone: the rest of the part is read and dropped.
        mTarget = nullptr;
        mDrop = true;
    }
    if (WaitsUnread(node))
        mUnread -= std::min(mUnread, node->charged);
    if (node->kind == kNodeRequestIn && !(node->flags & kNodeClaimed))
        UnlinkUnclaimed(node);
    Close(node);
    Unlink(node);
    Uncharge(node);
    UMemory::DisposeHandle(node->data);
    node->data = nullptr;
    // Messages come and go by the thousand; their nodes are kept for reuse.
    if (mFreeCount < kMaxFreeNodes) {
        // The next link is free for this use because Unlink has already taken the node off the
        // main list.
        node->next = mFree;
        mFree = node;
        mFreeCount++;
    } else {
        UMemory::Dispose(node);
    }
}

void CTransactQueue::MakeInboxRoom(Uint32 more)
{
    // Entries read from the front leave room there; the array doubles when
    // they leave less than half of it.
    const Uint32 count = mInboxEnd - mInboxHead;
    // With a capacity of 64 and 24 entries left, a head at 40 means the entries are moved down and
    // 40 slots come free. With the head at 20 and 44 entries left, the array grows to 128 instead,
    // so that entries are not moved again and again for little room.
    if (mInboxHead == 0 || mInboxHead < mInboxCapacity / 2 || count + more > mInboxCapacity) {
        Uint32 capacity = mInboxCapacity ? mInboxCapacity * 2 : kMinInbox;
        while (capacity < count + more)
            capacity *= 2;
        auto* inbox = static_cast<SInboxEntry*>(UMemory::New(capacity * Uint32(sizeof(SInboxEntry))));
        if (count)
            std::memcpy(inbox, mInbox + mInboxHead, count * sizeof(SInboxEntry));
        UMemory::Dispose(mInbox);
        mInbox = inbox;
        mInboxCapacity = capacity;
        mInboxHead = 0;
        mInboxEnd = count;
    } else {
        CompactInbox();
    }
}

void CTransactQueue::CompactInbox()
{
    const Uint32 count = mInboxEnd - mInboxHead;
    std::memmove(mInbox, mInbox + mInboxHead, count * sizeof(SInboxEntry));
    mInboxHead = 0;
    mInboxEnd = count;
}

// Turns the whole request in mBuffer into an inbox entry, which takes over the handle. Call it
// only while there are no unclaimed request nodes, or a newer request would be read before them.
inline void CTransactQueue::Post(STransactHeader h)
{
    // Room is made before anything changes: if this throws, mBuffer and the charges are as they
    // were.
    if (mInboxEnd == mInboxCapacity)
        MakeInboxRoom();
    // The entry has no size field. GiveInboxNodes gets the payload size back as charged minus
    // kNodeCost, so the two sums must stay in step.
    const Uint32 charge = h.dataSize + kNodeCost;
    SInboxEntry& e = mInbox[mInboxEnd++];
    e.data = mBuffer;
    mBuffer = nullptr;
    e.staged = nullptr;
    e.count = 1;
    e.id = h.id;
    e.errorCode = h.errorCode;
    e.charged = charge;
    e.type = h.type;
    mPending += charge;
    mUnread += charge;
}

// Takes the spare put away last, if there is one, and resizes it, which saves a new allocation.
SHandle CTransactQueue::NewBuffer(Uint32 size)
{
    if (!mSpareCount)
        return UMemory::NewHandle(Int32(size));
    const SSpareBuffer spare = mSpare[--mSpareCount];
    mSpareBytes -= spare.size;
    try {
        UMemory::SetHandleSize(spare.handle, Int32(size));
    } catch (...) {
        // The spare has already left mSpare, so nothing else would free it if the resize fails.
        UMemory::DisposeHandle(spare.handle);
        throw;
    }
    return spare.handle;
}

SHandle CTransactQueue::CopyOut(const Uint8* bytes, Uint32 size)
{
    SHandle h = NewBuffer(size);
    std::memcpy(UMemory::Peek(h), bytes, size);
    return h;
}

// Entries lie in arrival order, so the first run found is the oldest. The caller's memory from
// this address on is still in use by the queue; null means no run is waiting.
const Uint8* CTransactQueue::FirstStaged() const
{
    if (!mStagedRuns)
        return nullptr;
    for (Uint32 i = mInboxHead; i < mInboxEnd; i++)
        if (mInbox[i].staged)
            return mInbox[i].staged;
    return nullptr;
}

// Ends the queue's use of the caller's receive memory, by giving the staged requests handles of
// their own.
void CTransactQueue::CopyStaged()
{
    // The entries before the first run stay where they are. From it on,
    // every run becomes an entry a request, its bytes copied out, gathered
    // apart and put back behind them; on a failure the queue breaks and
    // drops what is unread, never to be read where its bytes no longer are.
    Uint32 first = mInboxHead;
    while (first < mInboxEnd && !mInbox[first].staged)
        first++;
    const Uint32 end = mInboxEnd;
    Uint32 total = 0, tailCharged = 0;
    for (Uint32 k = first; k < end; k++) {
        // A run grows into as many entries as it has requests left: one run of 3 between two plain
        // entries needs 5 places.
        total += mInbox[k].staged ? mInbox[k].count : 1;
        tailCharged += mInbox[k].charged;
    }
    SInboxEntry* tail = nullptr;
    Uint32 made = 0, i = first, read = 0;
    try {
        tail = static_cast<SInboxEntry*>(UMemory::New(std::max(total, 1u) * Uint32(sizeof(SInboxEntry))));
        for (; i < end; i++) {
            const SInboxEntry& e = mInbox[i];
            if (!e.staged) {
                tail[made++] = e;
                continue;
            }
            // Those already read from the run are no longer charged.
            Uint32 left = e.charged;
            const Uint8* at = e.staged;
            for (Uint32 k = 0; k < e.count; k++) {
                const STransactHeader h = STransactHeader::Read(at);
                SInboxEntry& copy = tail[made];
                copy.data = CopyOut(at + kTransactHeaderSize, h.dataSize);
                // Counted only once the handle exists, so that the cleanup below, which disposes
                // of the first made entries, does not touch a slot that was never filled.
                made++;
                copy.staged = nullptr;
                copy.count = 1;
                copy.id = h.id;
                copy.errorCode = h.errorCode;
                copy.charged = h.dataSize + kNodeCost;
                copy.type = h.type;
                at += kTransactHeaderSize + h.dataSize;
                left -= copy.charged;
            }
            // What is left is the charge of requests already read from the run. Runs charged 360
            // as 110, 120 and 130, with the first one read, leave 360 - 120 - 130 = 110 to give
            // back.
            read += left;
        }
        // The old tail's handles are the new one's now.
        mInboxEnd = first;
        // mInboxEnd now stands at first, so a move or a growth carries over just the entries
        // before the first run; the rest are in tail.
        if (mInboxEnd + made > mInboxCapacity)
            MakeInboxRoom(made);
    } catch (...) {
        Break();
        // Each handle once: the new tail's, the entries before the first
        // run, and those of the old tail not yet moved (nil for a run).
        for (Uint32 k = 0; k < made; k++)
            UMemory::DisposeHandle(tail[k].data);
        UMemory::Dispose(tail);
        for (Uint32 k = mInboxHead; k < first; k++) {
            UMemory::DisposeHandle(mInbox[k].data);
            mPending -= std::min(mPending, mInbox[k].charged);
            mUnread -= std::min(mUnread, mInbox[k].charged);
        }
        // mInboxEnd still equals end only if the failure came before the new tail was finished.
        // After that, the handles are all in tail and were disposed of above.
        if (mInboxEnd == end)
            for (Uint32 k = i; k < end; k++)
                UMemory::DisposeHandle(mInbox[k].data);
        mPending -= std::min(mPending, tailCharged);
        mUnread -= std::min(mUnread, tailCharged);
        mInboxHead = mInboxEnd = 0;
        mStagedRuns = 0;
        throw;
    }
    std::memcpy(mInbox + mInboxEnd, tail, made * sizeof(SInboxEntry));
    mInboxEnd += made;
    UMemory::Dispose(tail);
    mStagedRuns = 0;
    mPending -= std::min(mPending, read);
    mUnread -= std::min(mUnread, read);
}

// Turns a run into nodes from its newest request to its oldest. Count and charge shrink after each
// node, so if an allocation fails the run still describes the older requests that remain, and a
// later call can go on from there.
void CTransactQueue::GiveRunNodes(SInboxEntry& run, STransactNode*& next)
{
    // A run can be walked only forwards, as each header tells where the next one starts. The
    // header addresses are noted first so that the loop below can go backwards.
    auto** headers = static_cast<const Uint8**>(UMemory::New(run.count * Uint32(sizeof(const Uint8*))));
    const Uint8* at = run.staged;
    for (Uint32 k = 0; k < run.count; k++) {
        headers[k] = at;
        at += kTransactHeaderSize + STransactHeader::DataSizeAt(at);
    }
    try {
        while (run.count) {
            const Uint8* header = headers[run.count - 1];
            const STransactHeader h = STransactHeader::Read(header);
            SHandle data = CopyOut(header + kTransactHeaderSize, h.dataSize);
            STransactNode* node;
            try {
                node = NewRecord();
            } catch (...) {
                UMemory::DisposeHandle(data);
                throw;
            }
            node->kind = kNodeRequestIn;
            node->id = h.id;
            node->type = h.type;
            node->errorCode = h.errorCode;
            node->totalSize = node->doneSize = h.dataSize;
            node->data = data;
            node->charged = h.dataSize + kNodeCost;
            InsertBefore(node, next);
            LinkUnclaimed(node, next);
            next = node;
            run.charged -= node->charged;
            run.count--;
        }
    } catch (...) {
        UMemory::Dispose(headers);
        throw;
    }
    UMemory::Dispose(headers);
}

// Gives the inbox requests nodes, for callers that search or walk the lists. Afterwards the inbox
// is empty with both indexes at 0, unless an allocation threw on the way.
void CTransactQueue::GiveInboxNodes()
{
    if (mInboxHead == mInboxEnd)
        return;
    // The entries are older than any unclaimed request node: they go in
    // front of the first one, the newest first, so that a failed allocation
    // leaves the older ones in the inbox, still older than every node.
    STransactNode* next = mUnclaimedFirst;
    while (mInboxEnd > mInboxHead) {
        SInboxEntry& e = mInbox[mInboxEnd - 1];
        if (e.staged) {
            GiveRunNodes(e, next);
            // What is left charged is the run's requests read before.
            mPending -= std::min(mPending, e.charged);
            mUnread -= std::min(mUnread, e.charged);
            mStagedRuns--;
            mInboxEnd--;
            continue;
        }
        STransactNode* node = NewRecord();
        node->kind = kNodeRequestIn;
        node->id = e.id;
        node->type = e.type;
        node->errorCode = e.errorCode;
        node->totalSize = node->doneSize = e.charged - kNodeCost;
        node->data = e.data;
        node->charged = e.charged;
        InsertBefore(node, next);
        LinkUnclaimed(node, next);
        // The entry is given up only after its node owns the data; NewRecord, the one step that
        // can throw, comes before any change.
        mInboxEnd--;
        next = node;
    }
    mInboxHead = mInboxEnd = 0;
}

STransactNode* CTransactQueue::First()
{
    GiveInboxNodes();
    return mFirst;
}

// Marks a request as taken over by a caller, so FindRequest no longer returns it. Its charge
// leaves mUnread but stays in mPending until the data is taken or the node disposed of. Claiming
// twice changes nothing.
void CTransactQueue::Claim(STransactNode* node)
{
    if (node->kind != kNodeRequestIn || (node->flags & kNodeClaimed))
        return;
    if (WaitsUnread(node))
        mUnread -= std::min(mUnread, node->charged);
    node->flags |= kNodeClaimed;
    UnlinkUnclaimed(node);
}

// Frees the array alone. The inbox must be empty with both indexes at 0: handles in entries are
// not disposed of and the indexes are not reset. With the capacity at 0, the next entry to be
// posted or staged allocates again.
void CTransactQueue::DropInbox()
{
    UMemory::Dispose(mInbox);
    mInbox = nullptr;
    mInboxCapacity = 0;
}

bool CTransactQueue::ReadRequestNode(SReadRequest& out)
{
    STransactNode* node = FindRequest(0, true);
    if (!node)
        return false;
    out.type = node->type;
    out.data = node->data;
    out.bytes = nullptr;
    out.size = node->doneSize;
    // The caller owns the handle now; without this, DisposeNode would free it.
    node->data = nullptr;
    DisposeNode(node);
    return true;
}

// Returns the oldest unclaimed request that fits. Type 0 matches any type; completeOnly passes
// over requests whose later parts are still to come.
STransactNode* CTransactQueue::FindRequest(Uint16 type, bool completeOnly)
{
    GiveInboxNodes();
    for (STransactNode* n = mUnclaimedFirst; n; n = n->unclaimedNext) {
        if (type != 0 && n->type != type)
            continue;
        if (completeOnly && n->doneSize < n->totalSize)
            continue;
        return n;
    }
    return nullptr;
}

// Hands the data to the caller and returns its charge. For a request with 100 bytes of payload,
// 100 is given back and kNodeCost stays until DisposeNode; a reply's charge drops to 0.
SHandle CTransactQueue::TakeData(STransactNode* node)
{
    if (!node)
        return nullptr;
    SHandle h = node->data;
    node->data = nullptr;
    // A server request's own cost stays charged while its node lives.
    const Uint32 keep = node->kind == kNodeRequestIn ? std::min(node->charged, kNodeCost) : 0;
    if (WaitsUnread(node))
        mUnread -= std::min(mUnread, node->charged - keep);
    mPending -= std::min(mPending, node->charged - keep);
    node->charged = keep;
    return h;
}

// Takes back a handle the caller is finished with. It becomes the receive buffer if there is none,
// else a spare within the limits on size, number and total bytes; otherwise, or when the queue is
// broken, it is freed.
void CTransactQueue::RecycleBuffer(SHandle handle)
{
    if (!handle)
        return;
    if (!mBroken) {
        if (!mBuffer) {
            mBuffer = handle;
            return;
        }
        const Uint32 size = UMemory::GetHandleSize(handle);
        if (size <= kMaxSpareBufferSize && mSpareCount < kMaxSpareBuffers && mSpareBytes + size <= kMaxSpareBytes) {
            if (!mSpare)
                mSpare = static_cast<SSpareBuffer*>(UMemory::New(kMaxSpareBuffers * sizeof(SSpareBuffer)));
            mSpare[mSpareCount++] = SSpareBuffer{handle, size};
            mSpareBytes += size;
            return;
        }
    }
    UMemory::DisposeHandle(handle);
}

// The sizes alone are not enough: a fresh reply node has 0 of 0 bytes and would pass as complete
// before anything arrived.
bool CTransactQueue::IsComplete(const STransactNode* node)
{
    return node && (node->flags & kNodePartDone) && node->doneSize >= node->totalSize;
}

// Abandons the part being received and its buffer. Nodes and inbox entries already queued are left
// in place.
void CTransactQueue::Break()
{
    mBroken = true;
    mInPart = false;
    mTarget = nullptr;
    UMemory::DisposeHandle(mBuffer);
    mBuffer = nullptr;
}

// Records that count bytes of the current part have been written at mPartData + mOffset, and
// finishes the part when none remain. A count beyond the end of the part is cut to what remains.
void CTransactQueue::Advance(Uint32 count)
{
    if (count == 0)
        return;
    count = std::min(count, mRemaining);
    mOffset += count;
    mRemaining -= count;
    if (mTarget && mTarget->kind == kNodeReplyIn) {
        // Progress shows while a long reply arrives.
        mTarget->doneSize += count;
        mTarget->totalSize = mHeader.totalSize;
    }
    if (mRemaining == 0)
        FinishPart();
}

inline Uint8* CTransactQueue::SizeBuffer(Uint32 size)
{
    try {
        if (mBuffer)
            UMemory::SetHandleSize(mBuffer, Int32(size));
        else
            mBuffer = NewBuffer(size);
    } catch (...) {
        // Without a buffer the part's bytes have nowhere to go, and the stream could not be
        // followed past them.
        Break();
        throw;
    }
    return UMemory::Peek(mBuffer); // never resized while it is written
}

// Returns the payload size without the header, or 0 if nothing was taken and StartPart has to deal
// with the header.
Uint32 CTransactQueue::TakeWholeRequest(const Uint8* header, const Uint8* data, Uint32 available)
{
    // Most of what a server sends are its own requests, each in one part
    // that is here whole: they go into the inbox at once, or into a node
    // when an older request has one. Anything else (replies, parts of a
    // longer message, an incomplete request that may own the id, a size to
    // refuse) takes the general path.
    if (!WholeRequestSize(header, available) || mOpenRequests)
        return 0;
    const STransactHeader h = STransactHeader::Read(header);
    const Uint32 charge = h.dataSize + kNodeCost;
    // The inner min keeps the room from wrapping: a limit of 1000 with 1200 pending gives 0, not a
    // huge number. A request that does not fit goes to StartPart, which breaks the queue.
    if (charge > mPendingLimit - std::min(mPending, mPendingLimit))
        return 0;
    std::memcpy(SizeBuffer(h.dataSize), data, h.dataSize);
    STransactNode* node;
    try {
        if (mUnclaimedRequests == 0) {
            Post(h);
            return h.dataSize;
        }
        node = MakeNode(kNodeRequestIn, h.id, h.type);
    } catch (...) {
        Break();
        throw;
    }
    node->totalSize = node->doneSize = h.dataSize;
    node->errorCode = h.errorCode;
    node->data = mBuffer;
    mBuffer = nullptr;
    node->charged = charge;
    mPending += charge;
    mUnread += charge;
    return h.dataSize;
}

inline Uint32 CTransactQueue::WholeRequestSize(const Uint8* header, Uint32 available)
{
    // One size for the part and its message: valid when from 1 to the maximum.
    const Uint32 size = STransactHeader::DataSizeAt(header);
    // Size 0 wraps to the largest Uint32 when 1 is subtracted and is refused, so one comparison
    // checks both ends: 1 gives 0 and passes, kTransactMaxSize gives one less than itself and
    // passes.
    if (STransactHeader::IsReplyAt(header) || size != STransactHeader::TotalSizeAt(header) ||
        size - 1 >= kTransactMaxSize || size > available)
        return 0;
    return size;
}

// Queues as many whole requests as follow one another in the input as a single run, without
// copying them. The memory at in must stay unchanged until they are read, turned into nodes or
// copied by CopyStaged.
Uint32 CTransactQueue::StageWholeRequests(const Uint8* in, Uint32 available)
{
    Uint32 taken = 0, count = 0, charged = 0;
    const Uint32 room = mPendingLimit - std::min(mPending, mPendingLimit);
    while (available - taken >= kTransactHeaderSize) {
        const Uint32 size = WholeRequestSize(in + taken, available - taken - kTransactHeaderSize);
        const Uint32 charge = size + kNodeCost;
        // charged never exceeds room, so the subtraction cannot wrap. Requests of 100 and 50 bytes
        // charge 150 plus twice kNodeCost, and take 150 bytes plus two headers.
        if (!size || charge > room - charged)
            break;
        charged += charge;
        count++;
        taken += kTransactHeaderSize + size;
    }
    if (!count)
        return 0;
    if (mInboxEnd == mInboxCapacity) {
        try {
            MakeInboxRoom();
        } catch (...) {
            Break();
            throw;
        }
    }
    SInboxEntry& e = mInbox[mInboxEnd++];
    // The entry stands for many requests, so it has no handle, id or type of its own; these are
    // read from the headers in the run.
    e.data = nullptr;
    e.staged = in;
    e.count = count;
    e.id = 0;
    e.errorCode = 0;
    e.charged = charged;
    e.type = 0;
    mPending += charged;
    mUnread += charged;
    mStagedRuns++;
    return taken;
}

Uint32 CTransactQueue::TakeWholeRequests(const Uint8* in, Uint32 available, bool staged)
{
    // A run must not be placed behind request nodes, since the inbox counts as older than they
    // are, and an open request may own the id of what arrives. In those cases the requests are
    // taken one at a time.
    if (staged && !mOpenRequests && !mUnclaimedRequests)
        return StageWholeRequests(in, available);
    Uint32 taken = 0;
    while (available - taken >= kTransactHeaderSize) {
        const Uint8* header = in + taken;
        const Uint32 whole =
            TakeWholeRequest(header, header + kTransactHeaderSize, available - taken - kTransactHeaderSize);
        if (!whole)
            break;
        taken += kTransactHeaderSize + whole;
    }
    return taken;
}

// Checks a part's header against its message and the limit, and readies the buffer. Nothing is
// charged yet; FinishPart does that once the bytes are here.
void CTransactQueue::StartPart(const Uint8* header)
{
    mHeader = STransactHeader::Read(header);
    if (!mHeader.HasValidSizes()) {
        Break();
        return;
    }

    const bool isReply = mHeader.isReply != 0;
    mTarget = FindOpen(isReply ? kNodeReplyIn : kNodeRequestIn, mHeader.id);
    mDrop = isReply && !mTarget;
    // An open reply that has received nothing has no total to compare with yet. After that the
    // total is fixed: with 1000 in total and 600 done, a part of 500 breaks the queue because only
    // 400 may follow.
    if (mTarget) {
        // A message's parts keep its total and never add up to more.
        const bool totalKnown = mTarget->kind == kNodeRequestIn || (mTarget->flags & kNodePartDone) ||
                                mTarget->doneSize > 0;
        if (totalKnown && mTarget->totalSize != mHeader.totalSize) {
            Break();
            return;
        }
        if (mHeader.dataSize > mHeader.totalSize - mTarget->doneSize) {
            Break();
            return;
        }
    }
    if (!mDrop) {
        // Only the first part of a request pays kNodeCost; later parts and replies already have
        // their node.
        const Uint32 cost = mHeader.dataSize + (mTarget ? 0 : kNodeCost);
        if (cost > mPendingLimit - std::min(mPending, mPendingLimit)) {
            Break();
            return;
        }
    }

    // A dropped part gets a buffer too, since its bytes must still be taken off the stream to
    // reach the next header.
    mPartData = SizeBuffer(mHeader.dataSize);
    mOffset = 0;
    mRemaining = mHeader.dataSize;
    mInPart = true;
}

// Attaches the filled buffer to its message, or makes a new request of it, and settles the
// charges.
void CTransactQueue::FinishPart()
{
    mInPart = false;
    STransactNode* node = mTarget;
    mTarget = nullptr;
    if (mDrop) {
        mDrop = false;
        return; // the buffer stays for the next part
    }

    const Uint32 size = mHeader.dataSize;
    try {
        if (!node && size == mHeader.totalSize && mUnclaimedRequests == 0) {
            // A whole request that came in pieces, such as one across two
            // receives.
            Post(mHeader);
            return;
        }
        if (!node) {
            node = MakeNode(kNodeRequestIn, mHeader.id, mHeader.type);
            node->totalSize = mHeader.totalSize;
            node->errorCode = mHeader.errorCode;
            node->doneSize = size;
            node->data = mBuffer;
            mBuffer = nullptr;
            node->charged = size + kNodeCost;
            mPending += node->charged;
            // An incomplete request is opened so that its next part finds it by id. It enters
            // mUnread only when its last part is in, then with its whole charge.
            if (node->doneSize < node->totalSize)
                Open(node);
            else
                mUnread += node->charged;
            return;
        }
        if (node->data) {
            // The bytes are copied behind the earlier ones, and mBuffer stays for the next part.
            // The other branch gives the buffer away, for a first part or when TakeData emptied
            // the node between parts.
            StHandleLocker lock(mBuffer);
            UMemory::AppendToHandle(node->data, lock.Data(), size);
        } else {
            node->data = mBuffer;
            mBuffer = nullptr;
        }
    } catch (...) {
        Break();
        throw;
    }

    node->errorCode = mHeader.errorCode;
    node->type = mHeader.type;
    node->totalSize = mHeader.totalSize;
    node->flags |= kNodePartDone;
    // Only requests add the size here. Advance has already counted a reply's bytes as they came,
    // and adding them again would end it too early.
    if (node->kind == kNodeRequestIn)
        node->doneSize += size;
    node->charged += size;
    mPending += size;
    if (node->doneSize >= node->totalSize) {
        if (WaitsUnread(node))
            mUnread += node->charged;
        // Closed before the callback, so the id no longer leads to this node. The callback comes
        // last and the node is not used after it, which leaves the callback free to dispose of it.
        Close(node);
        if (node->kind == kNodeReplyIn && mCompleteProc)
            mCompleteProc(node, node->owner);
    }
}

// Returns how many bytes were used, which is less than count only when the queue broke. With
// staged set, whole requests may stay in the caller's memory; parts and split headers are still
// copied.
Uint32 CTransactQueue::Take(const Uint8* in, Uint32 count, bool staged)
{
    Uint32 taken = 0;
    while (taken < count && !mBroken) {
        const Uint32 left = count - taken;
        if (mInPart) {
            const Uint32 n = std::min(mRemaining, left);
            std::memcpy(mPartData + mOffset, in + taken, n);
            taken += n;
            Advance(n);
        } else if (mHeaderHave == 0 && left >= kTransactHeaderSize) {
            // Whole headers are read where they lie.
            if (const Uint32 whole = TakeWholeRequests(in + taken, left, staged)) {
                taken += whole;
            } else {
                StartPart(in + taken);
                // The header counts as used even if StartPart broke the queue; the loop condition
                // then ends the reading.
                taken += kTransactHeaderSize;
            }
        } else {
            // A header split across reads is gathered first.
            const Uint32 n = std::min(kTransactHeaderSize - mHeaderHave, left);
            std::memcpy(mHeaderBytes + mHeaderHave, in + taken, n);
            taken += n;
            mHeaderHave += n;
            if (mHeaderHave == kTransactHeaderSize) {
                // Cleared before the part starts, so that the header after this part is again read
                // where it lies if it is whole.
                mHeaderHave = 0;
                StartPart(mHeaderBytes);
            }
        }
    }
    return taken;
}
