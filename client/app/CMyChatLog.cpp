#include "client/app/CMyChatLog.h"

#include "client/app/UMyDataFolder.h"
#include "framework/base/UDateTime.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMacRoman.h"
#include "framework/base/UMemory.h"

#include <cstring>

const char* const CMyChatLog::kFileName = "ChatLog.xml";
const char CMyChatLog::kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ChatLog>\r\n</ChatLog>";
static_assert(sizeof CMyChatLog::kHeader - 1 == CMyChatLog::kHeaderSize);

namespace {

const char kCloseTag[] = "</ChatLog>";
constexpr Uint32 kScanChunk = 4096;

Uint32 NowText(void* buffer, Uint32 size)
{
    return UDateTime::NowToText(buffer, size, kDateShort | kTimeSeconds);
}

CMyChatLog::TTimeTextProc gTimeProc = &NowText;

bool IsBlankByte(Uint8 c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

// One byte of Mac Roman text as XML character data or attribute value:
// markup characters as entities, other characters as UTF-8. Controls that
// XML forbids are dropped; in text a CR is a line break and LF vanishes.
void AppendEscaped(std::string& out, Uint8 c, bool inText)
{
    switch (c) {
    case '<': out += "&lt;"; return;
    case '>': out += "&gt;"; return;
    case '&': out += "&amp;"; return;
    case '\'': out += "&apos;"; return;
    case '"': out += "&quot;"; return;
    case '\t': out += '\t'; return;
    case '\r':
        if (inText)
            out += "<BR/>\r\n";
        return;
    default:
        break;
    }
    if (c < 0x20)
        return;
    if (c < 0x80)
        out += char(c);
    else
        UMacRoman::EncodeUTF8(UMacRoman::ToUnicode(c), out);
}

void AppendAttribute(std::string& out, const Uint8* text, Uint32 length)
{
    for (Uint32 i = 0; i < length; i++)
        AppendEscaped(out, text[i], false);
}

// Writes count bytes at a position. When that fails (the disk full, the
// file size limit) the file is put back first: cut back to putBack, and
// closed by the tag at the position when tagged. outTagLost tells that the
// tag could not go back: the file is not well-formed until a write succeeds.
void WriteOrPutBack(SFileRef* file, Uint64 at, const void* data, Uint32 count, Uint64 putBack, bool tagged,
                    bool& outTagLost)
{
    outTagLost = false;
    try {
        if (UFileSys::Write(file, at, data, count) != count)
            Fail(kErrorClassGeneral, kErrorFailed);
    } catch (const SError&) {
        try {
            // cut first: what the part written took is free again, and the
            // tag goes where its bytes were, needing no new room
            UFileSys::SetSize(file, putBack);
            if (tagged && UFileSys::Write(file, at, kCloseTag, CMyChatLog::kTagSize) != CMyChatLog::kTagSize)
                outTagLost = true;
        } catch (const SError&) {
            // the first error is the one to tell
            outTagLost = tagged;
        }
        throw;
    }
}

// Where the bytes before the trailing blanks end, reading back a chunk at a
// time; more than kMaxTrailingBlanks blanks are not looked past.
Uint64 EndBeforeBlanks(SFileRef* file, Uint64 size)
{
    Uint8 chunk[kScanChunk];
    Uint64 end = size;
    while (end > 0) {
        if (size - end > CMyChatLog::kMaxTrailingBlanks)
            Fail(kErrorClassGeneral, kErrorBadFormat);
        const Uint32 n = end < kScanChunk ? Uint32(end) : kScanChunk;
        if (UFileSys::Read(file, end - n, chunk, n) != n)
            Fail(kErrorClassGeneral, kErrorFailed);
        Uint32 i = n;
        while (i > 0 && IsBlankByte(chunk[i - 1]))
            i--;
        end -= n - i;
        if (i > 0)
            break;
    }
    if (size - end > CMyChatLog::kMaxTrailingBlanks)
        Fail(kErrorClassGeneral, kErrorBadFormat);
    return end;
}

} // namespace

CMyChatLog::~CMyChatLog()
{
    try {
        SetEnabled(false);
    } catch (...) {
        // the process is ending; what was flushed stays
    }
    UFileSys::Dispose(mFile);
}

void CMyChatLog::SetTimeTextProc(TTimeTextProc proc)
{
    gTimeProc = proc ? proc : &NowText;
}

void CMyChatLog::SetEnabled(bool on)
{
    if (mEnabled == on)
        return;
    mEnabled = on;
    try {
        if (on)
            Open();
        else
            Close();
    } catch (...) {
        if (on)
            mEnabled = false;
        throw;
    }
}

Uint64 CMyChatLog::FindInsertPosition(const Uint8* tail, Uint32 tailLength, Uint64 fileSize, bool& outHasTag)
{
    outHasTag = false;
    if (!tail || tailLength > fileSize)
        return fileSize;
    Uint32 end = tailLength;
    while (end > 0 && IsBlankByte(tail[end - 1]))
        end--;
    if (end < kTagSize || !UMemory::Equal(tail + end - kTagSize, kCloseTag, kTagSize))
        return fileSize;
    outHasTag = true;
    return fileSize - (tailLength - (end - kTagSize));
}

void CMyChatLog::Open()
{
    if (mFile)
        return;
    StFileRef ref(UMyDataFolder::NewDataFileRef(kFileName));
    const bool created = !UFileSys::Exists(ref.Get(), nullptr);
    if (created)
        UFileSys::CreateFile(ref.Get(), FourCC("TEXT"), FourCC("ttxt"));
    bool tagLost = false;
    try {
        UFileSys::OpenExisting(ref.Get(), kPerm_ReadWrite | kPerm_OthersRead);
        const Uint64 size = UFileSys::GetSize(ref.Get());
        if (size <= kHeaderSize) {
            WriteOrPutBack(ref.Get(), 0, kHeader, kHeaderSize, size, false, tagLost);
            UFileSys::SetSize(ref.Get(), kHeaderSize);
            mInsert = kHeaderSize - kTagSize;
        } else {
            // the tag is looked for in front of the blanks behind it: the
            // last bytes before them
            const Uint64 end = EndBeforeBlanks(ref.Get(), size);
            Uint8 tail[kTagSize];
            const Uint32 n = end < kTagSize ? Uint32(end) : kTagSize;
            if (UFileSys::Read(ref.Get(), end - n, tail, n) != n)
                Fail(kErrorClassGeneral, kErrorFailed);
            bool hasTag;
            mInsert = FindInsertPosition(tail, n, end, hasTag);
            // whatever the file ends with, the next entry goes behind it
            if (!hasTag) {
                mInsert = size;
                WriteOrPutBack(ref.Get(), mInsert, kCloseTag, kTagSize, size, false, tagLost);
            }
        }
    } catch (const SError&) {
        // a log made here and left without its head is not left behind
        if (created) {
            try {
                UFileSys::Close(ref.Get());
                UFileSys::Delete(ref.Get());
            } catch (const SError&) {
            }
        }
        throw;
    }
    mFailing = false;
    mTagLost = false;
    mFile = ref.Release();
}

void CMyChatLog::Close()
{
    if (!mFile)
        return;
    StFileRef ref(mFile);
    mFile = nullptr;
    // the tag is in place unless a put-back lost it; written again either way
    if (UFileSys::Write(ref.Get(), mInsert, kCloseTag, kTagSize) != kTagSize)
        Fail(kErrorClassGeneral, kErrorFailed);
    mTagLost = false;
    UFileSys::SetSize(ref.Get(), mInsert + kTagSize);
    UFileSys::Flush(ref.Get());
    UFileSys::Close(ref.Get());
}

std::string CMyChatLog::FormatEntry(CPstr kind, CPstr sender, const void* text, Uint32 length, const char* time,
                                    Uint32 timeLength)
{
    const Uint8* p = static_cast<const Uint8*>(text);
    while (length && (p[0] == ' ' || p[0] == '\r' || p[0] == '\n')) {
        p++;
        length--;
    }
    const Uint8* from = nullptr;
    Uint32 fromLength = 0;
    if (sender && sender[0]) {
        from = sender + 1;
        fromLength = sender[0];
    } else {
        const void* colon = UMemory::SearchByte(':', p, length);
        Uint32 at = colon ? Uint32(static_cast<const Uint8*>(colon) - p) : 0;
        if (at >= 1 && at <= kMaxSenderPrefix) {
            from = p;
            fromLength = at;
            p += at + 1;
            length -= at + 1;
            while (length && (p[0] == ' ' || p[0] == '\r' || p[0] == '\n')) {
                p++;
                length--;
            }
        }
    }

    std::string out;
    out.reserve(64 + length + fromLength + timeLength);
    out += '<';
    out.append(reinterpret_cast<const char*>(kind + 1), kind[0]);
    out += " at='";
    AppendAttribute(out, reinterpret_cast<const Uint8*>(time), timeLength);
    out += "' from='";
    AppendAttribute(out, from, fromLength);
    out += "'>\r\n";
    // the text is bounded; a cut falls between whole characters and entities
    Uint32 textStart = Uint32(out.size());
    for (Uint32 i = 0; i < length && out.size() - textStart < kMaxTextBytes; i++)
        AppendEscaped(out, p[i], true);
    out += "\r\n</";
    out.append(reinterpret_cast<const char*>(kind + 1), kind[0]);
    out += ">\r\n\r\n";
    return out;
}

void CMyChatLog::AddEntry(CPstr kind, CPstr sender, const void* text, Uint32 length)
{
    if (!mFile || !mEnabled || !text || length == 0 || !kind)
        return;
    char time[64];
    Uint32 timeLength = gTimeProc(time, sizeof time);
    if (timeLength > sizeof time)
        timeLength = sizeof time;
    std::string entry = FormatEntry(kind, sender, text, length, time, timeLength);
    entry += kCloseTag;
    const Uint32 n = Uint32(entry.size());
    bool tagLost = false;
    try {
        WriteOrPutBack(mFile, mInsert, entry.data(), n, mInsert + kTagSize, true, tagLost);
    } catch (const SError&) {
        // told once: a full disk must not raise an alert for every line; a
        // file left without its tag is told again, once
        const bool tell = !mFailing || (tagLost && !mTagLost);
        mFailing = true;
        mTagLost = mTagLost || tagLost;
        if (!tell)
            return;
        throw;
    }
    mFailing = false;
    mTagLost = false;
    mInsert += n - kTagSize;
    // The write hands the entry to the system at once; a sync to the disk
    // per line would hold the interface for every line of a busy chat, so
    // the file is synced once, when it closes.
}
