/*
 * Turns a stored alert layout into two length-prefixed strings. GetText finds the resource, locks
 * its handle and passes the bytes to ParseText, which copies the title and formats the message.
 * Both functions empty the outputs first, so a false return leaves two empty strings.
 */
#include "client/app/MyAlertLayout.h"

#include "framework/base/UMemory.h"
#include "framework/base/URez.h"
#include "framework/base/UText.h"
#include "framework/ui/UAlert.h"

bool MyAlertLayout::ParseText(const Uint8* layout, Uint32 size, CPstr parameter, Uint8 (&outTitle)[256],
                              Uint8 (&outMessage)[256])
{
    outTitle[0] = 0;
    outMessage[0] = 0;
    SAlertRecord record;
    if (!UAlert::ReadLayout(layout, size, record))
        return false;
    if (record.title)
        UMemory::Copy(outTitle, record.title, Uint32(record.title[0]) + 1);
    if (!record.message)
        return true;
    char text[257];
    UMemory::Copy(text, record.message, record.messageLength);
    text[record.messageLength] = 0;
    static const Uint8 kNone[1] = {0};
    // Format fills the bytes behind the length byte, 255 at most, and its result becomes that
    // length. A null parameter is passed on as an empty string.
    outMessage[0] = Uint8(UText::Format(outMessage + 1, 255, text, parameter ? parameter : kNone));
    return true;
}

bool MyAlertLayout::GetText(Int16 id, CPstr parameter, Uint8 (&outTitle)[256], Uint8 (&outMessage)[256])
{
    outTitle[0] = 0;
    outMessage[0] = 0;
    SRezFile* file = URez::FindFileWithItem(kAlertLayoutType, Uint32(id));
    if (!file)
        return false;
    StRezItem item(file, kAlertLayoutType, Uint32(id), true);
    if (!item.Get())
        return false;
    StHandleLocker lock(item.Get());
    return ParseText(lock.Data(), UMemory::GetHandleSize(item.Get()), parameter, outTitle, outMessage);
}
