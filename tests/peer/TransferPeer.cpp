/*
 * Answers the client's file requests from a real folder and hands the bytes over to the transfer
 * server. A request handler resolves the path fields below root_, takes a reference from NewRef,
 * registers an offer under it with transfers_ and replies with the reference, which the client
 * then presents on the transfer port. When a served transfer ends, transfers_ calls Finished,
 * which frees the slot and may move the queue. mutex_ guards the queue, the counters and the test
 * settings, and is released before calls into either server.
 */
#include "tests/peer/TransferPeer.h"

#include "tests/peer/FileKinds.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

namespace peer {

namespace {

// Accepts a name that stays one level below its folder. A slash would make it several levels, ".."
// would climb out, and a NUL would cut the path short at c_str().
bool IsSafeLevel(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// A file that cannot be opened gives empty bytes, not an error.
Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TransferPeer::TransferPeer(std::string root) : root_(std::move(root))
{
    // The handlers capture this, which is why the class cannot be copied.
    server_.OnRequest(200, [this](const Transaction& t) { return List(t); });
    server_.OnRequest(202, [this](const Transaction& t) { return Download(t); });
    server_.OnRequest(210, [this](const Transaction& t) { return DownloadFolder(t); });
    server_.OnRequest(212, [this](const Transaction& t) { return DownloadBanner(t); });
    server_.OnRequest(214, [this](const Transaction& t) { return Kill(t); });
    server_.OnRequest(203, [this](const Transaction& t) { return Upload(t); });
    server_.OnRequest(213, [this](const Transaction& t) { return UploadFolder(t); });
    // Finished runs on the thread of the transfer that ended, so it must lock like any handler.
    transfers_.OnFinished([this](std::uint32_t ref) { Finished(ref); });
}

TransferPeer::~TransferPeer()
{
    // Must happen before the members go: mutex_ and queue_ are declared after the servers and so
    // destroyed before them, while a transfer thread could still call Finished.
    Stop();
}

std::uint16_t TransferPeer::Start()
{
    // The system picks the transfer port and the Mirolan server must then get the one below: 40001
    // needs 40000. If that is taken, both are given up and another pair is tried, up to 50 times.
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::uint16_t t = transfers_.Start(0);
        // Port 1 would leave 0 for the other server, which asks the system for any port instead of
        // a given one.
        if (t > 1) {
            try {
                std::uint16_t p = server_.Start(std::uint16_t(t - 1));
                return p;
            } catch (const std::runtime_error&) {
            }
        }
        // A server that is still started refuses a second Start, so it is stopped before the next
        // attempt.
        transfers_.Stop();
    }
    throw std::runtime_error("transfer peer: no two consecutive free ports");
}

void TransferPeer::Stop()
{
    server_.Stop();
    transfers_.Stop();
}

void TransferPeer::SetSlots(std::size_t slots)
{
    // A higher number does not itself let a waiting download go; it counts from the next NewRef or
    // Finished.
    std::lock_guard<std::mutex> lock(mutex_);
    slots_ = slots;
}

void TransferPeer::AdvanceQueue()
{
    // Copies of the new positions, so that the notices can go out after the lock is released. With
    // 1000 at position 1 and 1001 at 2, moved holds (1000, 0) and (1001, 1); 1000 leaves the queue
    // and counts as running.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> moved;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& q : queue_) {
            if (q.second > 0)
                --q.second;
            moved.push_back(q);
        }
        while (!queue_.empty() && queue_.front().second == 0) {
            queue_.pop_front();
            ++running_;
        }
    }
    for (auto [ref, position] : moved) {
        // The transfer is made ready before the client hears of position 0.
        if (position == 0)
            transfers_.SetReady(ref, true);
        server_.SendUnasked(211, FieldList().AddInteger(107, ref).AddInteger(116, position));
    }
}

void TransferPeer::SetNextQueuePosition(std::uint32_t position)
{
    // Used up by the next NewRef, which uploads call too. Position 0 starts that transfer at once
    // even when the slots are full.
    std::lock_guard<std::mutex> lock(mutex_);
    nextPosition_ = position;
}

std::vector<std::uint32_t> TransferPeer::Queued() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::uint32_t> refs;
    for (auto& q : queue_)
        refs.push_back(q.first);
    return refs;
}

void TransferPeer::GrantEveryRight()
{
    server_.OnRequest(107, [](const Transaction&) {
        Message access;
        access.type = 354;
        // Eight bytes of 0xFF set all 64 bits of the access field.
        access.fields.Add(110, Bytes(8, 0xFF));
        return Reply::Ok(FieldList().AddInteger(160, 149)).Then(std::move(access));
    });
    server_.OnRequest(208, Reply::Ok(FieldList()));
}

void TransferPeer::SetBanner(Bytes data)
{
    std::lock_guard<std::mutex> lock(mutex_);
    banner_ = std::move(data);
}

void TransferPeer::SetFaults(TransferFaults faults)
{
    // Handlers copy the faults into each offer, so a change here leaves earlier offers as they
    // were.
    std::lock_guard<std::mutex> lock(mutex_);
    faults_ = std::move(faults);
}

void TransferPeer::SetFolderItems(std::vector<FolderItem> items)
{
    std::lock_guard<std::mutex> lock(mutex_);
    folderItems_ = std::move(items);
}

void TransferPeer::SetNextTransferSize(std::uint32_t size)
{
    std::lock_guard<std::mutex> lock(mutex_);
    nextSize_ = size;
}

void TransferPeer::SetNextItemCount(std::uint32_t count)
{
    std::lock_guard<std::mutex> lock(mutex_);
    nextCount_ = count;
}

std::uint32_t TransferPeer::LastRef() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lastRef_;
}

std::vector<std::uint32_t> TransferPeer::Killed() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return killed_;
}

std::optional<std::string> TransferPeer::ResolveFolder(const FieldList& fields) const
{
    // Without field 202 the result is the root itself. With root "/r" and the levels "a" and "b"
    // it is "/r/a/b"; one rejected level fails the whole path.
    std::string path = root_;
    if (fields.Has(202)) {
        auto levels = ParsePathList(fields.Data(202));
        if (!levels)
            return std::nullopt;
        for (const std::string& level : *levels) {
            if (!IsSafeLevel(level))
                return std::nullopt;
            path += "/" + level;
        }
    }
    return path;
}

std::optional<std::string> TransferPeer::Resolve(const FieldList& fields) const
{
    auto folder = ResolveFolder(fields);
    if (!folder)
        return std::nullopt;
    std::string path = *folder;
    std::string name = fields.Text(201);
    if (!IsSafeLevel(name))
        return std::nullopt;
    return path + "/" + name;
}

std::uint32_t TransferPeer::NewRef(FieldList& reply)
{
    std::uint32_t ref;
    std::uint32_t position = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // lastRef_ starts at 999, so the first reference is 1000, and none is given twice.
        ref = ++lastRef_;
        // A position set by the test wins over the slots. Otherwise, with one slot taken and an
        // empty queue, the newcomer gets position 1 and the one after it 2. All others count as
        // running at once.
        if (nextPosition_ && *nextPosition_ != 0) {
            position = *nextPosition_;
            queue_.emplace_back(ref, position);
        } else if (slots_ != 0 && running_ >= slots_ && !nextPosition_) {
            position = std::uint32_t(queue_.size() + 1);
            queue_.emplace_back(ref, position);
        } else {
            ++running_;
        }
        nextPosition_.reset();
    }
    reply.AddInteger(107, ref);
    if (position != 0) {
        reply.AddInteger(116, position);
        // The offer itself comes later; the Offer functions keep this flag, so the transfer stays
        // held.
        transfers_.SetReady(ref, false);
    }
    return ref;
}

void TransferPeer::Finished(std::uint32_t ref)
{
    bool advance = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The counter is unsigned: going below 0 would wrap and make the slots look full for good.
        if (running_ > 0)
            --running_;
        // With slots_ at 0, positions set by hand move only when the test calls AdvanceQueue.
        advance = !queue_.empty() && slots_ != 0 && running_ < slots_;
    }
    if (advance) {
        // This runs on a transfer thread, where an exception that got out would end the process,
        // so a failed notice is dropped.
        try {
            AdvanceQueue();
        } catch (const std::runtime_error&) {
        }
    }
}

Reply TransferPeer::List(const Transaction& t)
{
    auto folder = ResolveFolder(t.fields);
    struct stat st {};
    if (!folder || stat(folder->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return Reply::Error(1, "Folder not found.");
    std::vector<std::filesystem::directory_entry> entries(std::filesystem::directory_iterator(*folder), {});
    // Directory order is unspecified; sorting keeps the listing the same from run to run.
    std::sort(entries.begin(), entries.end());
    FieldList reply;
    for (const auto& entry : entries) {
        // type, creator, size (a folder's item count), 6 zero bytes, u16 length, name
        bool isFolder = entry.is_directory();
        std::string name = entry.path().filename().string();
        Bytes e;
        if (isFolder) {
            // The explicit length keeps the four zero bytes, which a plain literal would lose at
            // the first one.
            PutText(e, std::string_view("fldr\0\0\0\0", 8));
        } else {
            const FileKind kind = FileKindOf(name);
            PutText(e, kind.type);
            PutText(e, kind.creator);
        }
        std::size_t size = isFolder ? std::size_t(std::distance(std::filesystem::directory_iterator(entry.path()),
                                                               std::filesystem::directory_iterator()))
                                    : std::size_t(entry.file_size());
        PutU32(e, std::uint32_t(size));
        // The name "a.txt" makes an entry of 4 + 4 + 4 + 6 + 2 + 5 = 25 bytes.
        e.resize(e.size() + 6, 0);
        PutU16(e, std::uint16_t(name.size()));
        PutText(e, name);
        reply.Add(200, e);
    }
    return Reply::Ok(reply);
}

Reply TransferPeer::Download(const Transaction& t)
{
    auto path = Resolve(t.fields);
    struct stat st {};
    if (!path || stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return Reply::Error(1, "File not found.");
    std::uint64_t size = std::uint64_t(st.st_size);
    std::string name = t.fields.Text(201);
    FieldList reply;
    std::uint32_t ref = NewRef(reply);
    std::uint32_t transferSize;
    TransferFaults faults;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        faults = faults_;
    }
    // A preview sends the bare file from its start, without the flat wrapping, and ignores a
    // resume record.
    if (t.fields.Integer(204) == 2u) {
        transfers_.OfferRaw(ref, ReadFile(*path), faults);
        transferSize = std::uint32_t(size);
    } else {
        std::uint32_t from = 0;
        if (t.fields.Has(203)) {
            auto offset = ResumeOffset(t.fields.Data(203));
            if (!offset)
                return Reply::Error(1, "Bad resume data.");
            // An offset past the end is clamped: 150 into a 100-byte file gives 100, and no data
            // is left to send.
            from = std::uint32_t(std::min<std::uint64_t>(*offset, size));
        }
        transfers_.OfferFile(ref, *path, from, faults);
        transferSize = std::uint32_t(FlatSize(name, size - from));
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Changes just the announced size; the offer still sends its real bytes.
        if (nextSize_) {
            transferSize = *nextSize_;
            nextSize_.reset();
        }
    }
    reply.AddInteger(108, transferSize);
    reply.AddInteger(207, std::uint32_t(size));
    return Reply::Ok(reply);
}

Reply TransferPeer::DownloadFolder(const Transaction& t)
{
    auto path = Resolve(t.fields);
    std::vector<FolderItem> items;
    bool scripted = false;
    TransferFaults faults;
    std::optional<std::uint32_t> count;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Scripted items are used once and need no folder on disk, so the path is not checked for
        // them.
        if (folderItems_) {
            items = std::move(*folderItems_);
            folderItems_.reset();
            scripted = true;
        }
        faults = faults_;
        count = nextCount_;
        nextCount_.reset();
    }
    if (!scripted) {
        struct stat st {};
        if (!path || stat(path->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return Reply::Error(1, "Folder not found.");
        items = TransferServer::WalkFolder(*path);
    }
    FieldList reply;
    std::uint32_t ref = NewRef(reply);
    // Size and count are taken before the items are moved into the offer.
    std::uint64_t size = TransferServer::FolderTransferSize(items);
    std::uint32_t n = count ? *count : std::uint32_t(items.size());
    transfers_.OfferFolder(ref, std::move(items), faults);
    reply.AddInteger(108, std::uint32_t(size));
    reply.AddInteger(220, n);
    return Reply::Ok(reply);
}

Reply TransferPeer::DownloadBanner(const Transaction&)
{
    Bytes banner;
    TransferFaults faults;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        banner = banner_;
        faults = faults_;
    }
    FieldList reply;
    std::uint32_t ref;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A banner does not go through NewRef: it is never queued and leaves a position set for
        // the next download alone.
        ref = ++lastRef_;
        ++running_; // Finished counts it down
    }
    reply.AddInteger(107, ref);
    std::uint32_t size = std::uint32_t(banner.size());
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (nextSize_) {
            size = *nextSize_;
            nextSize_.reset();
        }
    }
    transfers_.OfferRaw(ref, std::move(banner), faults);
    reply.AddInteger(108, size);
    return Reply::Ok(reply);
}

Reply TransferPeer::Kill(const Transaction& t)
{
    auto ref = t.fields.Integer(107);
    if (!ref)
        return Reply::Error(1, "No reference.");
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded even if the reference is unknown. The slot count stays as it is: a queued download
    // held no slot, and a running one gives its slot back through Finished.
    killed_.push_back(*ref);
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (it->first == *ref) {
            queue_.erase(it);
            break;
        }
    }
    return Reply::Ok();
}

} // namespace peer
