/*
 * Collects the bytes of an HTTP reply in one growing buffer and parses them as they arrive,
 * however they are split. Bytes enter through Reserve and Commit or through Append, and Process
 * then carries the parse as far as they allow. The header is read line by line, with cookie and
 * "MR-" lines handed to the handler, and the body ends by its length, its last chunk or
 * ConnectionClosed. Positions are kept as offsets, because the buffer can move when it grows. Once
 * mDone is set parsing stops, and Reset makes the reader ready for another reply.
 */
#include "framework/net/CHttpReplyReader.h"

#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/net/UHttpText.h"

#include <cstring>

using namespace UHttpText;

namespace {

constexpr Uint32 kTailAllowance = 1024; // chunk framing not yet decoded

// Gives -1 for a byte that is no hex digit, which is what ends the chunk size in DecodeChunks.
int HexValue(Uint8 c)
{
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsBlank(Uint8 c) { return c == ' ' || c == '\t'; }

// The value of "Name: value": after the name, one blank skipped.
void ValueOf(const Uint8* line, Uint32 n, Uint32 nameLength, const Uint8*& outValue, Uint32& outLength)
{
    // nameLength includes the colon. "Location: /a" with 9 gives a start of 10 and a length of 2.
    // The result points into the line, nothing is copied.
    Uint32 start = nameLength;
    if (start < n && line[start] == ' ')
        ++start;
    outValue = line + start;
    outLength = n - start;
}

} // namespace

CHttpReplyReader::~CHttpReplyReader()
{
    UMemory::Dispose(mData);
}

// head says that the reply answers a HEAD request: it then ends with its header, even if that
// announces a length.
void CHttpReplyReader::Reset(bool head)
{
    UMemory::Dispose(mData);
    // The handler and the body limit are settings, not parse state, and outlast a reset.
    Handler* handler = mHandler;
    Uint32 maxBody = mMaxBody;
    mData = nullptr;
    mCapacity = mLength = mBodyOffset = mContentLength = 0;
    mHasLength = false;
    mRawOffset = mChunkRemaining = mTrailerBytes = 0;
    mChunkState = kChunkSize;
    mStatus = 0;
    mStarted = mStatusRead = mNoBody = mChunked = mDone = mHeaderComplete = false;
    mStatusError = mBroken = mTooLarge = mIsRequest = false;
    mContentType[0] = 0;
    mLocation[0] = mRequestPath[0] = mRequestHost[0] = 0;
    mRequestVersion = 0;
    mHead = head;
    mHandler = handler;
    mMaxBody = maxBody;
}

Uint32 CHttpReplyReader::GetRoom() const
{
    // Summed in 64 bits, since a large body limit would wrap in 32.
    Uint64 limit = Uint64(kMaxHeader) + mMaxBody + kTailAllowance;
    return mLength >= limit ? 0 : Uint32(limit - mLength);
}

// Gives a place for n bytes behind the data without counting them yet. Growing can move the
// buffer, so pointers into it from before, GetBody's included, are no longer valid.
Uint8* CHttpReplyReader::Reserve(Uint32 n)
{
    if (Uint64(mLength) + n > 0xFFFFFFF0u)
        ::Fail(kErrorClassMemory, kErrorOutOfMemory);
    Uint32 need = mLength + n;
    if (need > mCapacity) {
        // Doubling keeps the number of copies low when data comes in small pieces. A need of 10000
        // from an empty buffer goes from 4096 over 8192 to 16384. If doubling passes the 32-bit
        // limit, the exact need is taken.
        Uint64 grown = mCapacity < 4096 ? 4096 : Uint64(mCapacity) * 2;
        while (grown < need)
            grown *= 2;
        if (grown > 0xFFFFFFF0u)
            grown = need;
        mData = static_cast<Uint8*>(mData ? UMemory::Reallocate(mData, Uint32(grown)) : UMemory::New(Uint32(grown)));
        mCapacity = Uint32(grown);
    }
    return mData + mLength;
}

void CHttpReplyReader::Commit(Uint32 n)
{
    // Reserve left mLength alone, so the bytes written there become part of the data only now.
    // That lets a caller reserve more than it finally fills.
    if (mLength + n <= mCapacity)
        mLength += n;
}

void CHttpReplyReader::Append(const void* data, Uint32 n)
{
    if (n == 0)
        return;
    std::memcpy(Reserve(n), data, n);
    Commit(n);
}

// Setting mDone stops all further parsing. Once set, mTooLarge stays set until Reset, whatever a
// later failure says.
void CHttpReplyReader::Fail(bool tooLarge)
{
    mStatusError = true;
    mBroken = true;
    mTooLarge = mTooLarge || tooLarge;
    mDone = true;
}

// outEnd is the position of the CR, so the next line starts at outEnd + 2. False means either that
// more bytes are needed or that the line has grown too long; in the second case Fail has set
// mDone, which callers look at afterwards.
bool CHttpReplyReader::FindLineEnd(Uint32 from, Uint32& outEnd)
{
    Uint32 available = mLength - from;
    Uint32 window = available < kMaxLine ? available : kMaxLine;
    const Uint8* p = mData + from;
    // The pair must be complete: a CR that is the last byte so far is found on a later call, when
    // its LF has come.
    for (Uint32 i = 0; i + 1 < window; ++i) {
        if (p[i] == '\r' && p[i + 1] == '\n') {
            outEnd = from + i;
            return true;
        }
    }
    if (available >= kMaxLine)
        Fail(false);
    return false;
}

void CHttpReplyReader::Process()
{
    if (mLength == 0)
        return;
    if (mDone) {
        // bytes without a header are all body, also those that come later
        if (mHeaderComplete && !mStatusRead && !mIsRequest && !mTooLarge && mLength - mBodyOffset > mMaxBody)
            Fail(true);
        return;
    }
    if (GetRoom() == 0 && mLength > Uint64(kMaxHeader) + mMaxBody + kTailAllowance) {
        Fail(true);
        return;
    }
    // Both steps can run in one call, so body bytes that came together with the end of the header
    // are handled at once.
    if (!mHeaderComplete)
        ReadHeader();
    if (mHeaderComplete && !mDone)
        ReadBody();
}

void CHttpReplyReader::ReadHeader()
{
    if (!mStarted) {
        // Decide what has arrived: a reply, a request, or bytes without a header.
        static const char kReply[] = "HTTP/";
        static const char kRequest[] = "GET ";
        Uint32 n = mLength;
        // Compares as many bytes as have come. "HTT" may still become a reply, so nothing is
        // decided; "HTTP/" settles it, and "<ht" fits neither form and is taken as a body without
        // a header.
        bool maybeReply = EqualNoCase(mData, n < 5 ? n : 5, kReply, n < 5 ? n : 5);
        bool maybeRequest = EqualNoCase(mData, n < 4 ? n : 4, kRequest, n < 4 ? n : 4);
        if (n >= 5 && maybeReply) {
            mStarted = true;
        } else if (n >= 4 && maybeRequest) {
            mStarted = true;
            mIsRequest = true;
        } else if (!maybeReply && !maybeRequest) {
            // mBodyOffset is still 0, so GetBody gives the data from its first byte.
            mStarted = true;
            mHeaderComplete = true;
            mDone = true;
            if (mLength > mMaxBody)
                Fail(true);
            return;
        } else {
            return; // too short to tell yet
        }
    }

    // While the header is read, mBodyOffset is the start of the next unread line. It moves on only
    // after a line is dealt with, so an unfinished line is read again from its start when more
    // arrives.
    while (!mHeaderComplete && !mDone) {
        Uint32 end;
        if (!FindLineEnd(mBodyOffset, end))
            return;
        const Uint8* line = mData + mBodyOffset;
        Uint32 n = end - mBodyOffset;
        Uint32 next = end + 2;
        // next counts from the start of the buffer, so this limits the header as a whole, while
        // FindLineEnd limits a single line.
        if (next > kMaxHeader) {
            Fail(false);
            return;
        }
        // An empty line ends the header once the status line is in. Before that it goes to
        // ReadStatusLine, which refuses it.
        if (n == 0 && (mStatusRead || mIsRequest)) {
            mBodyOffset = next;
            // Chunk decoding starts where the body starts, with nothing decoded yet.
            mRawOffset = next;
            mHeaderComplete = true;
            // In these cases no body is to come, and waiting for one would last until the
            // connection closes.
            if (mIsRequest || mHead || mNoBody || (mHasLength && mContentLength == 0))
                mDone = true;
            return;
        }
        if (mIsRequest) {
            ReadRequestLine(line, n);
        } else if (!mStatusRead) {
            if (!ReadStatusLine(line, n)) {
                Fail(false);
                return;
            }
        } else {
            ReadHeaderLine(line, n);
            // A bad Content-Length has called Fail, so the remaining lines are left unread.
            if (mDone)
                return;
        }
        mBodyOffset = next;
    }
}

// "HTTP/x.y NNN reason": the code's three digits follow the version and one blank.
bool CHttpReplyReader::ReadStatusLine(const Uint8* line, Uint32 n)
{
    mStatusRead = true;
    // In "HTTP/1.1 200 OK" the version fills bytes 0 to 7, the blank is byte 8 and the code bytes
    // 9 to 11, which makes 12 the shortest line.
    if (n < 12 || !BeginsNoCase(line, n, "HTTP/") || line[8] != ' ')
        return false;
    Uint16 status = 0;
    for (Uint32 i = 9; i < 12; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return false;
        status = Uint16(status * 10 + (line[i] - '0'));
    }
    // Refuses a longer number such as "2000", whose first three digits would otherwise pass as a
    // code.
    if (n > 12 && line[12] != ' ')
        return false;
    mStatus = status;
    // A code outside 2xx is an error status but not a broken reply, so header and body are still
    // read.
    if (line[9] != '2')
        mStatusError = true;
    // no body follows these, whatever the header says
    if (status == 304 || status == 204 || (status >= 100 && status < 200))
        mNoBody = true;
    return true;
}

void CHttpReplyReader::ReadHeaderLine(const Uint8* line, Uint32 n)
{
    const Uint8* value;
    Uint32 length;
    // Chunked framing wins in either order: after it a Content-Length is ignored, and when it
    // comes later it clears the length already read.
    if (!mChunked && n > 15 && BeginsNoCase(line, n, "Content-Length:")) {
        ValueOf(line, n, 15, value, length);
        Uint32 i = 0;
        while (i < length && IsBlank(value[i]))
            ++i;
        Uint64 number = 0;
        Uint32 digits = 0;
        for (; i < length && value[i] >= '0' && value[i] <= '9'; ++i, ++digits) {
            number = number * 10 + (value[i] - '0');
            // Tested after each digit, so a long row of digits is stopped well before the 64-bit
            // number could overflow.
            if (number > mMaxBody) {
                Fail(true);
                return;
            }
        }
        while (i < length && IsBlank(value[i]))
            ++i;
        // Digits must be there and nothing but blanks may follow; "12a" and "-5" break the reply.
        if (digits == 0 || i != length) {
            Fail(false);
            return;
        }
        mContentLength = Uint32(number);
        mHasLength = true;
    } else if (n > 18 && BeginsNoCase(line, n, "Transfer-Encoding:")) {
        ValueOf(line, n, 18, value, length);
        if (BeginsNoCase(value, length, "chunked")) {
            mChunked = true;
            mHasLength = false;
            // For chunked bodies this field counts the decoded bytes, so it has to start from
            // zero.
            mContentLength = 0;
        }
    } else if (n > 9 && BeginsNoCase(line, n, "Location:")) {
        ValueOf(line, n, 9, value, length);
        SetPstr(mLocation, sizeof(mLocation), value, length);
    } else if (n > 13 && BeginsNoCase(line, n, "Content-Type:")) {
        // The status line has been read by now, so the type of an error page is not recorded.
        if (!mStatusError) {
            ValueOf(line, n, 13, value, length);
            if (length > 31)
                length = 31;
            std::memcpy(mContentType, value, length);
            mContentType[length] = 0;
        }
    } else if (n > 11 && BeginsNoCase(line, n, "Set-Cookie:")) {
        ValueOf(line, n, 11, value, length);
        // Called once for each such line, in the order of the header. The value points into the
        // buffer, so the handler must copy what it wants to keep.
        if (mHandler)
            mHandler->OnSetCookie(value, length);
    } else if (n > 3 && BeginsNoCase(line, n, "MR-")) {
        // Passes the whole line with its name, unlike the cookie call, and cuts it to 255 bytes.
        if (mHandler)
            mHandler->OnEchoLine(line, n > 255 ? 255 : n);
    }
}

// "GET /path HTTP/1.x" and "Host: name", read when a request arrives in
// place of a reply.
void CHttpReplyReader::ReadRequestLine(const Uint8* line, Uint32 n)
{
    if (n > 11 && BeginsNoCase(line, n, "GET ")) {
        const Uint8* path = line + 4;
        Uint32 rest = n - 4;
        // "GET /a%20b HTTP/1.1" loses its leading slash here, leaving "a%20b HTTP/1.1". The blank
        // before HTTP is at 5, the path becomes "a b", and the remaining 8 bytes give version 2.
        if (rest && path[0] == '/') {
            ++path;
            --rest;
        }
        Int32 end = FindNoCase(path, rest, " HTTP");
        // Without " HTTP" the rest of the line is the path, and the version stays 0.
        Uint32 length = end < 0 ? rest : Uint32(end);
        Uint8 out[256];
        Uint32 count = 0;
        for (Uint32 i = 0; i < length && count < 255;) {
            // Just %20 is decoded; other escapes stay as they are.
            if (i + 3 <= length && path[i] == '%' && path[i + 1] == '2' && path[i + 2] == '0') {
                out[1 + count++] = ' ';
                i += 3;
            } else {
                out[1 + count++] = path[i++];
            }
        }
        SetPstr(mRequestPath, sizeof(mRequestPath), out + 1, count);
        if (end >= 0) {
            const Uint8* version = path + end + 1;
            Uint32 vlen = rest - Uint32(end) - 1;
            if (EqualNoCase(version, vlen, "HTTP/1.0", 8))
                mRequestVersion = 1;
            else if (EqualNoCase(version, vlen, "HTTP/1.1", 8))
                mRequestVersion = 2;
        }
    } else if (n > 6 && BeginsNoCase(line, n, "Host: ")) {
        SetPstr(mRequestHost, sizeof(mRequestHost), line + 6, n - 6);
    }
}

void CHttpReplyReader::ReadBody()
{
    if (mChunked) {
        DecodeChunks();
        return;
    }
    Uint32 have = mLength - mBodyOffset;
    if (mHasLength) {
        // Bytes beyond the announced length stay in the buffer, but GetBody leaves them out.
        if (have >= mContentLength)
            mDone = true;
    } else if (have > mMaxBody) {
        Fail(true);
    }
}

// Chunks are "size[;extension] CR LF data CR LF", ending with a chunk of size
// 0 and optional trailer lines up to an empty line. Decoded data is moved
// down to follow the body decoded so far, so each byte moves once.
void CHttpReplyReader::DecodeChunks()
{
    // On entry mRawOffset equals this position too: the bytes from here on are still undecoded.
    // For "4 CR LF Wiki CR LF 0 CR LF CR LF" the four letters move down by 3, over the size line,
    // and mLength ends 4 past the body's start.
    Uint32 decodedEnd = mBodyOffset + mContentLength;
    while (!mDone) {
        if (mChunkState == kChunkSize || mChunkState == kChunkTrailer) {
            Uint32 end;
            if (!FindLineEnd(mRawOffset, end))
                break;
            const Uint8* line = mData + mRawOffset;
            Uint32 n = end - mRawOffset;
            mRawOffset = end + 2;
            if (mChunkState == kChunkTrailer) {
                mTrailerBytes += n + 2;
                if (n == 0) {
                    // Cuts off the framing left behind the body, along with anything that followed
                    // the last chunk.
                    mLength = decodedEnd;
                    mRawOffset = decodedEnd;
                    mDone = true;
                    return;
                }
                // Trailer lines are thrown away but counted with their line ends, so an endless
                // trailer cannot keep the reader going.
                if (mTrailerBytes > kMaxHeader) {
                    Fail(false);
                    return;
                }
                continue;
            }
            Uint64 size = 0;
            Uint32 i = 0;
            for (int digit; i < n && (digit = HexValue(line[i])) >= 0; ++i) {
                size = size * 16 + Uint32(digit);
                // Checked at each digit, before size can overflow. Leading zeros are allowed.
                if (size > mMaxBody) {
                    Fail(true);
                    return;
                }
            }
            Uint32 digits = i;
            while (i < n && IsBlank(line[i]))
                ++i;
            // "1a;x" is size 26 with an extension, which is ignored. "1a b" and an empty line are
            // refused.
            if (digits == 0 || (i < n && line[i] != ';')) {
                Fail(false);
                return;
            }
            if (size == 0) {
                mChunkState = kChunkTrailer;
                continue;
            }
            // The size alone was within the limit; this holds the sum of all chunks to it, before
            // any of the data is taken.
            if (Uint64(mContentLength) + size > mMaxBody) {
                Fail(true);
                return;
            }
            mChunkRemaining = Uint32(size);
            mChunkState = kChunkData;
        } else if (mChunkState == kChunkData) {
            Uint32 available = mLength - mRawOffset;
            Uint32 take = available < mChunkRemaining ? available : mChunkRemaining;
            // mChunkRemaining is above 0 in this state, so a take of 0 means the data has run out
            // for now.
            if (take == 0)
                break;
            // Source and target can overlap, which memmove allows and memcpy does not.
            std::memmove(mData + decodedEnd, mData + mRawOffset, take);
            decodedEnd += take;
            mContentLength += take;
            mRawOffset += take;
            mChunkRemaining -= take;
            if (mChunkRemaining == 0)
                mChunkState = kChunkDataEnd;
        } else { // kChunkDataEnd
            // Waits for both bytes, so a pair split between two arrivals is not mistaken for an
            // error.
            if (mLength - mRawOffset < 2)
                break;
            if (mData[mRawOffset] != '\r' || mData[mRawOffset + 1] != '\n') {
                Fail(false);
                return;
            }
            mRawOffset += 2;
            mChunkState = kChunkSize;
        }
    }
    // FindLineEnd may have failed the reply before the loop was left; there is then nothing to
    // keep.
    if (mDone)
        return;
    // keep only what is still undecoded after the body
    Uint32 tail = mLength - mRawOffset;
    if (tail && mRawOffset != decodedEnd)
        std::memmove(mData + decodedEnd, mData + mRawOffset, tail);
    // New bytes are appended at mLength, so it must sit right behind the moved tail. Closing the
    // gap also gives its space back to GetRoom.
    mLength = decodedEnd + tail;
    mRawOffset = decodedEnd;
}

void CHttpReplyReader::ConnectionClosed()
{
    // A reply that was already complete is not changed by the close.
    if (mDone)
        return;
    if (mHeaderComplete && !mNoBody && !mHead) {
        // With neither a length nor chunks the close is the normal end of the body, so no error is
        // set. A chunked body that gets here has not seen its last chunk.
        Uint32 have = mLength - mBodyOffset;
        if (mChunked || (mHasLength && have < mContentLength))
            mStatusError = true; // cut short: not a whole body
    }
    mDone = true;
}

// Can be asked before the reply is complete and then gives what is there so far. The pointer leads
// into the buffer and holds until that grows or is reset.
const Uint8* CHttpReplyReader::GetBody(Uint32& outSize) const
{
    outSize = 0;
    if (!mHeaderComplete || !mData)
        return nullptr;
    Uint32 size = mLength - mBodyOffset;
    // Just the decoded part counts; the bytes behind it may still be chunk framing.
    if (mChunked)
        size = mContentLength;
    else if (mHasLength && size > mContentLength)
        size = mContentLength;
    if (mTooLarge || size > mMaxBody)
        size = 0; // never more than the cap, even before Process has looked
    outSize = size;
    return size ? mData + mBodyOffset : nullptr;
}
