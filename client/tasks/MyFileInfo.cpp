/*
 * Turns a reply's fields into the strings, icon and folder flag of SMyFileInfo. Read copies the
 * raw fields into local length-prefixed buffers, lets the type code choose between a folder and a
 * file, and formats the text in one go. DateText and ExactSize supply the date and size parts; a
 * folder has n/a in place of a size.
 */
#include "client/tasks/MyFileInfo.h"

#include "client/views/MyFileTypeIcon.h"
#include "framework/base/SDateStamp.h"
#include "framework/base/UDateTime.h"
#include "framework/base/UText.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

namespace {

// A date field as text (length-prefixed, at most 63 characters).
void DateText(UFieldData* reply, Uint16 id, Uint8 (&out)[64])
{
    Uint8 bytes[8] = {};
    UFieldData::GetField(reply, id, bytes, sizeof(bytes));
    const SDateStamp stamp = UDateTime::StampFromBytes(bytes);
    char text[64];
    Uint32 n = UDateTime::StampToText(stamp, text, sizeof(text), 0x24);
    // The length byte and 63 characters fill out exactly; a larger count would write past its end.
    if (n > 63)
        n = 63;
    out[0] = Uint8(n);
    for (Uint32 i = 0; i < n; i++)
        out[1 + i] = Uint8(text[i]);
}

} // namespace

Uint32 MyFileInfo::ExactSize(Uint32 value, char* buffer, Uint32 size)
{
    char digits[16];
    Uint32 count = 0;
    // The test comes last so that 0 still gives one digit. Digits come out lowest first, ten at
    // most for a Uint32.
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    Uint32 n = 0;
    for (Uint32 i = count; i-- > 0;) {
        if (n >= size)
            break;
        buffer[n++] = digits[i];
        // i digits are still to come, so a comma goes wherever i is a multiple of three: 1234567
        // gets one after the 1 (i = 6) and one after the 4 (i = 3), giving 1,234,567.
        if (i > 0 && i % 3 == 0 && n < size)
            buffer[n++] = ',';
    }
    return n;
}

void MyFileInfo::Read(UFieldData* reply, SMyFileInfo& out)
{
    out = SMyFileInfo();
    UFieldData::GetPString(reply, kFieldFileName, out.name, sizeof(out.name));
    UFieldData::GetPString(reply, kFieldFileComment, out.comment, sizeof(out.comment));
    Uint8 typeText[32], creatorText[16];
    UFieldData::GetPString(reply, kFieldFileTypeString, typeText, sizeof(typeText));
    UFieldData::GetPString(reply, kFieldFileCreatorString, creatorText, sizeof(creatorText));
    Uint8 code[4] = {};
    UFieldData::GetField(reply, kFieldFileType, code, sizeof(code));
    const Uint32 type = Uint32(code[0]) << 24 | Uint32(code[1]) << 16 | Uint32(code[2]) << 8 | code[3];
    Uint8 created[64], modified[64];
    DateText(reply, kFieldFileCreateDate, created);
    DateText(reply, kFieldFileModifyDate, modified);

    out.isFolder = type == FourCC("fldr");
    Uint32 n;
    if (out.isFolder) {
        out.icon = GetFolderIcon(out.name + 1, out.name[0]);
        n = UText::Format(out.text + 1, 255, "%#s\r%#s\rn/a\r%#s\r%#s", typeText, creatorText, created, modified);
    } else {
        out.icon = GetFileTypeIcon(type);
        const Uint32 size = UFieldData::GetInteger(reply, kFieldFileSize);
        Uint8 shortSize[32], exact[32];
        shortSize[0] = Uint8(UText::SizeToText(size, shortSize + 1, 0, kSizeBelowOneK));
        // Even 4,294,967,295 takes 13 characters, well inside the 31 offered.
        exact[0] = Uint8(ExactSize(size, reinterpret_cast<char*>(exact + 1), 31));
        n = UText::Format(out.text + 1, 255, "%#s\r%#s\r%#s (%#s bytes)\r%#s\r%#s", typeText, creatorText, shortSize,
                          exact, created, modified);
    }
    // The length is one byte: without the limit a count of 256 would be stored as 0.
    out.text[0] = Uint8(n > 255 ? 255 : n);
}
