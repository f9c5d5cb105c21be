// A Mirolan server with files: a MirolanServer whose replies to the transfer
// requests come from a real folder, and the TransferServer that serves them
// one port above it, as the client expects.
//
//   200 list:      202 path -> one 200 entry per item of that folder, in name order
//   202 download:  fields 201 name, 202 path, 203 resume record, 204 = 2 preview
//                  -> 107 reference, 108 transfer size, 207 file size, 116 queue position
//   210 folder:    201 name, 202 path -> 107, 108 (all items flattened), 220 item count, 116
//   212 banner:    -> 107, 108 banner size
//   214 kill:      107 -> recorded, dropped from the queue
//   203 upload:    201 name, 202 path, 108 size or 204 = 1 resume -> 107, with
//                  resume 203 the resume record of the file there (TransferPeerUpload.cpp)
//   213 folder up: 201, 202, 108, 220 item count, 204 -> 107; the folder is made
//
// The peer's own queue: with SetSlots(n) a download that finds n transfers
// running is queued (position = waiting ones + 1, field 116). Whenever a
// transfer ends, or on AdvanceQueue(), every queued download moves up one
// and is told by transaction 211 {107, 116}; position 0 lets it go.
//
//   peer::TransferPeer files(folder);
//   std::uint16_t port = files.Start();   // transfers at port + 1
#pragma once

#include "tests/peer/MirolanServer.h"
#include "tests/peer/TransferServer.h"

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace peer {

class TransferPeer {
public:
    explicit TransferPeer(std::string root);
    ~TransferPeer();
    TransferPeer(const TransferPeer&) = delete;
    TransferPeer& operator=(const TransferPeer&) = delete;

    // Starts both servers on consecutive ephemeral ports; returns the
    // Mirolan port. Throws std::runtime_error when no pair can be had.
    std::uint16_t Start();
    void Stop();

    MirolanServer& Server() { return server_; }
    TransferServer& Transfers() { return transfers_; }
    const std::string& Root() const { return root_; }

    // Queue.
    void SetSlots(std::size_t slots);      // 0: no queue (the default)
    void AdvanceQueue();
    // The next download is queued at this position whatever the slots say.
    void SetNextQueuePosition(std::uint32_t position);
    std::vector<std::uint32_t> Queued() const; // references, first first

    void SetBanner(Bytes data);
    // Logins are answered as a server of version 149 that grants every right,
    // and 208 with an empty reply: what a program test needs to download,
    // upload and move.
    void GrantEveryRight();
    // Faults of every transfer offered from now on.
    void SetFaults(TransferFaults faults);
    // The next folder request serves these items instead of the folder's.
    void SetFolderItems(std::vector<FolderItem> items);
    // Replaces the transfer size of the next reply (hostile tests).
    void SetNextTransferSize(std::uint32_t size);
    // Replaces the item count of the next folder reply (hostile tests).
    void SetNextItemCount(std::uint32_t count);

    // Rules of every upload accepted from now on.
    void SetUploadRules(UploadRules rules);

    std::uint32_t LastRef() const;
    std::vector<std::uint32_t> Killed() const;

    // The listing of 200 (typed by extension), for a server that takes the
    // other file requests elsewhere.
    Reply List(const Transaction& t);

private:
    Reply Download(const Transaction& t);
    Reply DownloadFolder(const Transaction& t);
    Reply DownloadBanner(const Transaction& t);
    Reply Kill(const Transaction& t);
    Reply Upload(const Transaction& t);
    Reply UploadFolder(const Transaction& t);
    // Path 202 and name 201 below the root; empty when they leave it.
    std::optional<std::string> Resolve(const FieldList& fields) const;
    std::optional<std::string> ResolveFolder(const FieldList& fields) const; // path 202 only

    std::uint32_t NewRef(FieldList& reply); // adds 107 and, when queued, 116
    void Finished(std::uint32_t ref);

    std::string root_;
    MirolanServer server_;
    TransferServer transfers_;
    mutable std::mutex mutex_;
    std::size_t slots_ = 0;
    std::size_t running_ = 0;
    std::deque<std::pair<std::uint32_t, std::uint32_t>> queue_; // reference, position
    std::uint32_t lastRef_ = 999;
    Bytes banner_;
    TransferFaults faults_;
    std::optional<std::vector<FolderItem>> folderItems_;
    std::optional<std::uint32_t> nextSize_;
    std::optional<std::uint32_t> nextCount_;
    std::optional<std::uint32_t> nextPosition_;
    std::vector<std::uint32_t> killed_;
    UploadRules uploadRules_;
};

} // namespace peer
