// Reads one HTTP reply as its bytes arrive: the status line, the header
// lines, then the body, de-chunked in place. The reply stays in one block,
// header first and the body from its body offset, so the caller can hand the
// body on without copying it. Every size from the peer is bounded: a header
// line, the whole header, the body, a chunk size.
#pragma once

#include "framework/base/UTypes.h"

class CHttpReplyReader {
public:
    // What the reader hands out while it reads the header lines.
    class Handler {
    public:
        virtual ~Handler() = default;
        virtual void OnSetCookie(const Uint8* value, Uint32 length) = 0;
        // a whole header line whose name begins with "MR-", at most 255 bytes
        virtual void OnEchoLine(const Uint8* line, Uint32 length) = 0;
    };

    static constexpr Uint32 kDefaultMaxBody = 1024 * 1024;
    static constexpr Uint32 kMaxHeader = 64 * 1024;
    static constexpr Uint32 kMaxLine = 4096;

    CHttpReplyReader() = default;
    ~CHttpReplyReader();
    CHttpReplyReader(const CHttpReplyReader&) = delete;
    CHttpReplyReader& operator=(const CHttpReplyReader&) = delete;

    // Forgets the reply and frees its block; head: the request was HEAD.
    void Reset(bool head);
    void SetHandler(Handler* handler) { mHandler = handler; }
    void SetMaxBody(Uint32 maxBody) { mMaxBody = maxBody; }
    Uint32 GetMaxBody() const { return mMaxBody; }

    // Receiving: reserve room for n bytes, write them at the pointer, then
    // commit what was written. Reserve raises 3/101 when memory runs out.
    Uint8* Reserve(Uint32 n);
    void Commit(Uint32 n);
    void Append(const void* data, Uint32 n);
    // How many more bytes the block may take before the reply is too large;
    // reading one byte beyond lets Process see it.
    Uint32 GetRoom() const;

    // Runs the readers over what has arrived.
    void Process();
    // The connection ended: a reply whose body was announced but did not
    // arrive in full is an error. Marks the reply done.
    void ConnectionClosed();
    void MarkDone() { mDone = true; }

    bool IsDone() const { return mDone; }
    bool IsHeaderComplete() const { return mHeaderComplete; }
    bool IsStatusError() const { return mStatusError; }
    // The stream is no longer in step with the peer (bad framing, too large):
    // the connection must not carry another request.
    bool IsBroken() const { return mBroken; }
    bool IsTooLarge() const { return mTooLarge; }
    bool IsChunked() const { return mChunked; }
    bool HasHeaderLine() const { return mBodyOffset != 0; }
    Uint16 GetStatus() const { return mStatus; }
    Uint32 GetLength() const { return mLength; }
    Uint32 GetBodyOffset() const { return mBodyOffset; }
    const Uint8* GetData() const { return mData; }

    // The body, or null and 0 while the header is not complete.
    const Uint8* GetBody(Uint32& outSize) const;
    // Content-Type of a 2xx reply, at most 31 characters, zero-terminated.
    const char* GetContentType() const { return mContentType; }
    // Location as a length-prefixed string; empty when none.
    CPstr GetLocation() const { return mLocation; }

    // A request ("GET ...") read in place of a reply.
    bool IsRequest() const { return mIsRequest; }
    CPstr GetRequestPath() const { return mRequestPath; }
    CPstr GetRequestHost() const { return mRequestHost; }
    Uint8 GetRequestVersion() const { return mRequestVersion; }

private:
    enum EChunkState : Uint8 { kChunkSize, kChunkData, kChunkDataEnd, kChunkTrailer };

    void Fail(bool tooLarge);
    bool FindLineEnd(Uint32 from, Uint32& outEnd);
    void ReadHeader();
    bool ReadStatusLine(const Uint8* line, Uint32 n);
    void ReadHeaderLine(const Uint8* line, Uint32 n);
    void ReadRequestLine(const Uint8* line, Uint32 n);
    void ReadBody();
    void DecodeChunks();

    Handler* mHandler = nullptr;
    Uint32 mMaxBody = kDefaultMaxBody;

    Uint8* mData = nullptr;
    Uint32 mCapacity = 0;
    Uint32 mLength = 0;
    Uint32 mBodyOffset = 0;
    // Content-Length; when chunked, the body bytes decoded so far
    Uint32 mContentLength = 0;
    bool mHasLength = false;

    Uint32 mRawOffset = 0;      // next undecoded chunk byte
    Uint32 mChunkRemaining = 0;
    Uint32 mTrailerBytes = 0;
    EChunkState mChunkState = kChunkSize;

    Uint16 mStatus = 0;
    bool mHead = false;
    bool mStarted = false;      // the reply is known to be a reply, a request or headless
    bool mStatusRead = false;
    bool mNoBody = false;
    bool mChunked = false;
    bool mDone = false;
    bool mHeaderComplete = false;
    bool mStatusError = false;
    bool mBroken = false;
    bool mTooLarge = false;
    bool mIsRequest = false;

    char mContentType[32] = {};
    Uint8 mLocation[256] = {};
    Uint8 mRequestPath[256] = {};
    Uint8 mRequestHost[256] = {};
    Uint8 mRequestVersion = 0;
};
