// The base of both uploads (a file, a folder): the transfer connection, the
// file being sent, the send window that bounds what waits in the connection's
// queue, the client's transfer queue (stage 0) and the progress, rate and
// time left. Subclasses run the stages; this class builds the chunks.
//
// An upload counts as complete only when every byte has left the client's
// send queue: a server that closes while bytes still wait there has not
// received them, and the task fails as for a connection lost early.
#pragma once

#include "client/tasks/CMyTransferTask.h"
#include "framework/net/UTransport.h"

struct SFileRef;

class CMyUploadTask : public CMyTransferTask {
public:
    enum : Uint16 {
        kStageSending = 4,
    };
    static constexpr Uint32 kMaxWindow = 2097152;
    static constexpr Uint32 kSendPiece = 1048576; // the most one transport buffer holds

    ~CMyUploadTask() override;

    TTransport transfer = nullptr;
    SFileRef* file = nullptr;
    Uint8 name[256] = {};
    Uint32 startTime = 0;
    Uint32 total = 0;          // the bytes the transfer is to carry
    Uint64 sent = 0;           // handed to the connection (a folder's headers included)
    Uint32 window = 0;
    Uint32 lastChunkTime = 0;
    Uint32 shownAmount = 0, shownRate = 0, shownLeft = 0;
    Uint32 refNum = 0;

protected:
    // Registers with an empty row; the name is the reference's.
    CMyUploadTask(const SFileRef* ref, bool queued);

    // The row: format with the name (and up to two numbers) at done of total.
    void SetRow(Uint32 done, Uint32 totalSteps, const char* format);
    // Whether the connection's queue leaves room for another chunk.
    bool HasRoomForChunk() const;
    // Fills transport buffers (kSendPiece each at most) with the next n bytes
    // of the file's flattened stream and hands them over. A stream that
    // comes out short (the file shrank since the upload began) fails 1/9 and
    // sends nothing of the short piece.
    void SendChunk(Uint32 n);
    // Bytes that have left the send queue.
    Uint64 Delivered() const;
    bool AllDelivered() const;
    // Rate, time left and row text after the first second and 1024 bytes;
    // before that only the bar. done may pass the total: the time left is
    // then 0 and the bar stays full.
    void ShowStatus(Uint64 done, const char* format, Uint32 extra1 = 0, Uint32 extra2 = 0);
    // Alert 128 and the silent 8/102: the connection ended too early.
    [[noreturn]] void FailTransfer();
    void DisposeTransfer();
    void PlayDoneSound();
};
