// The server end of transfer connections (the Mirolan port + 1): reads the
// client's 16-byte "MRXF" header, finds what was offered under its reference
// number and serves it: a flattened file (from a resume offset), raw bytes (a
// preview or the banner), or a folder item by item with the client's actions
// 1 send, 2 resume (with its RFLT record), 3 next. An offer that is not ready
// (queued) holds the connection and counts the client's keep-alive bytes
// until it is released. Faults on cue: close early, stall, hold back the
// rest until the test releases it, send extra bytes,
// close the moment everything went, hostile item paths and sizes.
//
// Unlike PeerServer it runs one blocking thread per connection and sends
// files with sendfile(2), so that the benchmark measures the client, not the
// peer. Everything it writes comes from its own encoders (FlatFile.h).
//
//   peer::TransferServer ts;
//   ts.Start(port + 1);
//   ts.OfferFile(7, "/tmp/x/a.txt");
//   ... the client sends "MRXF" 00000007 ...
//   ts.WaitForDone(0);
#pragma once

#include "tests/peer/FlatFile.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace peer {

struct TransferFaults {
    std::optional<std::uint64_t> closeAfter; // payload bytes sent, then the connection is closed
    std::optional<std::uint64_t> stallAfter; // payload bytes sent, then nothing more (held open)
    std::optional<std::uint64_t> holdAfter;  // payload bytes sent, then the rest waits for ReleaseHeld
    Bytes trailing;                          // sent after the payload, beyond what was announced
    bool closeWhenSent = false;              // close as soon as everything went
    std::uint16_t forkCount = 2;             // what a file's header announces (servers differ)
    // Paced sending: the payload goes in pieces of pieceSize bytes with a
    // pause of pieceGap after each (0: all at once).
    std::size_t pieceSize = 0;
    std::chrono::milliseconds pieceGap{0};
};

// One item of a folder transfer. A file item is sent from `file` (a path) or
// from `data`; `announcedSize` replaces the 4-byte size the server sends.
struct FolderItem {
    Bytes pathList;
    bool isFolder = false;
    std::string name;            // the INFO name; the last level by default
    std::string file;
    std::optional<Bytes> data;
    std::optional<std::uint32_t> announcedSize;
};

// What the server does with an upload (TransferServerUpload.cpp). Faults on
// cue: close or pause after so many stream bytes, a word out of turn, no
// answer at all; the benchmark only counts what arrives.
struct UploadRules {
    std::optional<std::uint64_t> closeAfter; // stream bytes received, then the connection is closed
    std::optional<std::uint64_t> pauseAfter; // stream bytes received, then no reading until ResumeReading
                                             // (a connection the client resets meanwhile ends)
    bool discard = false;                    // count the bytes only, write nothing
    bool keepOpen = false;                   // a file: stay open after the last byte until the client closes
    int receiveBuffer = 0;                   // SO_RCVBUF of the connection (0: the host's)
    // Folders: the answer for a file by its path below the folder ("s/c.txt").
    // Unlisted files are resumed when a non-empty file of the name exists,
    // else sent whole.
    std::map<std::string, std::uint16_t> actions;
    std::optional<std::size_t> wrongWordAt;  // the nth "next" word (0-based) is sent as 7
    std::optional<std::size_t> silentAfter;  // no answer after the nth item header (0-based)
    bool closeAfterLast = false;             // close right after the last "next"
};

class TransferServer {
public:
    using Millis = std::chrono::milliseconds;

    TransferServer();
    ~TransferServer();
    TransferServer(const TransferServer&) = delete;
    TransferServer& operator=(const TransferServer&) = delete;

    // Listens on 127.0.0.1:port (0: ephemeral); throws std::runtime_error.
    std::uint16_t Start(std::uint16_t port = 0);
    void Stop();
    std::uint16_t Port() const { return port_; }

    // Offers by reference number. A file is flattened from resumeFrom on.
    void OfferFile(std::uint32_t ref, std::string path, std::uint32_t resumeFrom = 0, TransferFaults faults = {});
    void OfferRaw(std::uint32_t ref, Bytes data, TransferFaults faults = {});
    void OfferFolder(std::uint32_t ref, std::vector<FolderItem> items, TransferFaults faults = {});
    // Uploads by reference number: a file's stream goes to destination (its
    // DATA at resumeFrom); a folder's items below the folder destination.
    void AcceptFile(std::uint32_t ref, std::string destination, std::uint32_t resumeFrom = 0, UploadRules rules = {});
    void AcceptFolder(std::uint32_t ref, std::string destination, std::uint32_t itemCount, UploadRules rules = {});
    // Ends every UploadRules::pauseAfter pause: reading goes on, or the
    // paused connections are closed with what they hold unread.
    void ResumeReading();
    void ClosePausedUploads();
    // Lets every payload waiting at its TransferFaults::holdAfter go on;
    // later ones hold again.
    void ReleaseHeld();
    // Not ready: a connection for it is held (queued) until SetReady(ref, true).
    void SetReady(std::uint32_t ref, bool ready);
    // Called after each transfer connection ended, without the lock.
    void OnFinished(std::function<void(std::uint32_t ref)> callback);

    // The items of a real folder, depth first in name order: each folder
    // before its contents; paths relative to the folder.
    static std::vector<FolderItem> WalkFolder(const std::string& folder);
    // The whole flattened size of a folder's files and its item count.
    static std::uint64_t FolderTransferSize(const std::vector<FolderItem>& items);

    struct Session {
        TransferHeader header;
        bool known = false;                 // an offer matched the reference
        std::vector<std::uint16_t> actions; // folder actions, the opening 3 first
        std::vector<Bytes> resumeRecords;   // with action 2
        std::size_t keepAlives = 0;         // bytes received while held
        std::uint64_t payloadSent = 0;
        bool holding = false;               // waiting at TransferFaults::holdAfter
        bool done = false;                  // the connection has ended
        bool clientClosed = false;          // the client closed first
        // uploads
        std::uint64_t received = 0;         // stream bytes (a folder's: all items' streams)
        bool streamComplete = false;        // the last stream ended where its forks said
        std::vector<Bytes> itemHeaders;     // a folder's item headers, without their length word
        std::vector<std::uint16_t> answers; // the words the server sent in a folder upload
        std::uint32_t announcedSize = 0;    // a folder item's 4-byte size, the last one
    };
    std::vector<Session> Sessions() const;
    bool WaitForSessions(std::size_t n, Millis timeout = Millis(5000)) const;
    bool WaitForDone(std::size_t index, Millis timeout = Millis(5000)) const;
    bool WaitForHolding(std::size_t index, Millis timeout = Millis(5000)) const;
    bool WaitForKeepAlives(std::size_t index, std::size_t n, Millis timeout = Millis(5000)) const;
    bool WaitForReceived(std::size_t index, std::uint64_t n, Millis timeout = Millis(5000)) const;
    std::vector<std::string> Problems() const;

private:
    struct Offer {
        enum class Kind { File, Raw, Folder, UploadFile, UploadFolder } kind = Kind::Raw;
        std::string path;
        std::uint32_t resumeFrom = 0;
        Bytes data;
        std::vector<FolderItem> items;
        TransferFaults faults;
        bool ready = true;
        std::string destination;            // uploads
        std::uint32_t itemCount = 0;
        UploadRules rules;
    };
    class Link;

    void AcceptLoop();
    void Serve(int fd, std::size_t index);
    void ServeFolder(Link& link, const Offer& offer, std::size_t index);
    class UploadLink;
    void ServeUpload(UploadLink& link, const Offer& offer, std::size_t index);
    void ServeFolderUpload(UploadLink& link, const Offer& offer, std::size_t index);
    void ServeUploadOffer(int fd, const Offer& offer, std::size_t index);
    // Receives n stream bytes into rx under the rules; false when the
    // connection ended or a fault stopped it.
    bool ReceiveStream(UploadLink& link, const UploadRules& rules, class FlatReceiver& rx, std::uint64_t n,
                       std::size_t index);
    void Problem(std::string text);
    template <class F>
    void Update(std::size_t index, F f)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        f(sessions_[index]);
        changed_.notify_all();
    }
    template <class Pred>
    bool WaitFor(Millis timeout, Pred pred) const
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, pred);
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::uint32_t, Offer> offers_;
    std::vector<Session> sessions_;
    std::vector<std::string> problems_;
    std::vector<int> fds_;
    std::vector<std::thread> threads_;
    std::function<void(std::uint32_t)> finished_;
    std::thread acceptThread_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    bool stop_ = false;
    bool resumeReading_ = false;
    bool closePaused_ = false;
    std::uint64_t releases_ = 0; // ReleaseHeld calls
};

} // namespace peer
