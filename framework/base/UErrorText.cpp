/*
 * Turns an SError into words for the user and hands them to a replaceable alert procedure. Alert
 * joins the text from GetMessage with the numbers from GetIdText. GetMessage finds the resource
 * item for the error's class and lets LookupText search it for the code, with a built-in sentence
 * when that yields nothing. The procedure in gAlertProc is shared by Alert and ShowAlertText, and
 * writes to stderr until SetAlertProc replaces it.
 */
#include "framework/base/UErrorText.h"

#include "framework/base/UApplication.h"
#include "framework/base/UMacRoman.h"
#include "framework/base/URez.h"
#include "framework/base/UText.h"
#include "platform/system.h"

#include <cstring>
#include <string>

namespace {

const char kUnknownText[] = "An unknown error has occured.";
const char kMemoryText[] = "Not enough memory.  Try closing windows.";

Uint32 Big32(const Uint8* p)
{
    return (Uint32(p[0]) << 24) | (Uint32(p[1]) << 16) | (Uint32(p[2]) << 8) | Uint32(p[3]);
}

// Cuts the text at size and adds no terminating zero; callers go by the returned count.
Uint32 CopyText(const char* text, void* buffer, Uint32 size)
{
    Uint32 n = Uint32(std::strlen(text));
    if (n > size)
        n = size;
    std::memcpy(buffer, text, n);
    return n;
}

// Before windows exist the alert is a message on stderr, in the host's UTF-8
// with the program's CR line ends turned into LF.
void StderrAlert(const char* caption, const Uint8* text, Uint32 length)
{
    std::string utf8 = UMacRoman::ToUTF8(text, length);
    for (char& c : utf8) {
        if (c == '\r')
            c = '\n';
    }
    platform::system::ShowStartupMessage(caption, utf8);
}

// Never null, since SetAlertProc puts StderrAlert in place of null, so it is called without a
// test.
UError::TErrorAlertProc gAlertProc = StderrAlert;

} // namespace

Uint32 UError::GetIdText(const SError& error, void* buffer, Uint32 size)
{
    bool hasFile = error.file && error.file[0];
    if (hasFile && error.osError)
        return UText::Format(buffer, size, "ID %hi/%hi [%li] @ %s #%lu", error.errClass, error.code, error.osError, error.file, error.line);
    if (hasFile)
        return UText::Format(buffer, size, "ID %hi/%hi @ %s #%lu", error.errClass, error.code, error.file, error.line);
    if (error.osError)
        return UText::Format(buffer, size, "ID %hi/%hi [%li]", error.errClass, error.code, error.osError);
    return UText::Format(buffer, size, "ID %hi/%hi", error.errClass, error.code);
}

Uint32 UError::LookupText(const void* item, Uint32 itemSize, Uint32 code, void* buffer, Uint32 size)
{
    const Uint8* p = static_cast<const Uint8*>(item);
    if (!p || code == 0 || itemSize < 24 || Big32(p) != FourCC("IVA1"))
        return 0;
    Uint32 n = Big32(p + 12);
    // The upper limit keeps 8 * i within 32 bits in the entry readers below.
    if (n == 0 || n >= 0x1000000u)
        return 0;
    // Header plus n + 1 entries: with n = 2 the text area starts at 40. Checking this first lets
    // found + 1 be read even for the last text.
    Uint64 tableEnd = 16 + 8 * (Uint64(n) + 1);
    if (itemSize < tableEnd)
        return 0;
    auto codeAt = [&](Uint32 i) { return Big32(p + 16 + 8 * i); };
    auto offsetAt = [&](Uint32 i) { return Big32(p + 20 + 8 * i); };

    Uint32 found;
    if (code == codeAt(0)) {
        found = 0;
    } else if (code < codeAt(0)) {
        return 0;
    } else {
        // Entry 0 is already dealt with, so mid is at least 1 and mid - 1 cannot wrap below zero.
        Uint32 lo = 1, hi = n - 1;
        bool hit = false;
        found = 0;
        while (lo <= hi && n > 1) {
            Uint32 mid = (lo + hi) / 2;
            Uint32 c = codeAt(mid);
            if (c == code) {
                found = mid;
                hit = true;
                break;
            }
            if (code < c)
                hi = mid - 1;
            else
                lo = mid + 1;
        }
        if (!hit)
            return 0;
    }
    Uint32 start = offsetAt(found);
    Uint32 end = offsetAt(found + 1);
    Uint64 textArea = itemSize - tableEnd;
    // Each text ends where the next begins: offsets 0, 12 and 30 make text 1 the 18 bytes from 12.
    // Empty or reversed ranges and ends outside the item count as no text.
    if (start >= end || end > textArea)
        return 0;
    Uint32 n2 = end - start;
    if (n2 > size)
        n2 = size;
    std::memcpy(buffer, p + tableEnd + start, n2);
    return n2;
}

Uint32 UError::GetMessage(const SError& error, void* buffer, Uint32 size)
{
    if (size == 0 || !buffer)
        return 0;
    Uint32 length = 0;
    // Going through Uint16 keeps a negative class from being sign-extended: -1 becomes 65535.
    Uint32 id = Uint32(Uint16(error.errClass));
    try {
        SRezFile* file = URez::FindFileWithItem(kErrorTextType, id);
        if (file) {
            StRezItem item(file, kErrorTextType, id, true);
            if (item.Get()) {
                StHandleLocker lock(item.Get());
                length = LookupText(lock.Data(), UMemory::GetHandleSize(item.Get()), Uint32(Uint16(error.code)), buffer, size);
            }
        }
    } catch (...) {
        // A text that cannot be had is no failure: the built-in one stands in.
        length = 0;
    }
    if (length == 0) {
        // The class has to be tested too, because code 101 has other meanings in other classes.
        bool memory = error.errClass == kErrorClassMemory && error.code == kErrorOutOfMemory;
        length = CopyText(memory ? kMemoryText : kUnknownText, buffer, size);
    }
    return length;
}

void UError::Alert(const SError& error)
{
    if (error.IsSilent())
        return;
    // Where the fault was raised is the developer's business: it goes to the
    // debug log, and the user sees the message and the error's numbers.
    SError shown = error;
    if (error.file && error.file[0]) {
        char place[256];
        UApplication::DebugLogText(place, GetIdText(error, place, sizeof place));
        // Without a file GetIdText leaves out the place, so the user gets a form such as "ID 4/103
        // [2]".
        shown.file = nullptr;
        shown.line = 0;
    }
    Uint8 text[1024];
    // The limits keep the whole within text: 255 for the message, 2 CRs, 128 for the id line and
    // the zero make 386 at most. The zero is not counted in the length passed on.
    Uint32 n = GetMessage(shown, text, 255);
    text[n++] = '\r';
    text[n++] = '\r';
    n += GetIdText(shown, text + n, 128);
    text[n] = 0;
    gAlertProc("ERROR", text, n);
}

void UError::ShowAlertText(const char* caption, const Uint8* text, Uint32 length)
{
    gAlertProc(caption, text, length);
}

void UError::SetAlertProc(TErrorAlertProc proc)
{
    gAlertProc = proc ? proc : StderrAlert;
}
