#include "client/app/MyAlertLayout.h"

#include "framework/base/UMemory.h"
#include "framework/base/URez.h"
#include "framework/base/UText.h"

namespace {

constexpr Uint32 kLayoutType = FourCC("MSGB");
constexpr Uint32 kFixedSize = 12;

// The length-prefixed string at ioOffset when it lies inside the layout.
bool TakeString(const Uint8* layout, Uint32 size, Uint32& ioOffset, Uint8 (&out)[256])
{
    out[0] = 0;
    if (ioOffset >= size || Uint32(layout[ioOffset]) > size - ioOffset - 1)
        return false;
    UMemory::Copy(out, layout + ioOffset, Uint32(layout[ioOffset]) + 1);
    ioOffset += Uint32(layout[ioOffset]) + 1;
    return true;
}

} // namespace

bool MyAlertLayout::ParseText(const Uint8* layout, Uint32 size, CPstr parameter, Uint8 (&outTitle)[256],
                              Uint8 (&outMessage)[256])
{
    outTitle[0] = 0;
    outMessage[0] = 0;
    if (!layout || size < kFixedSize)
        return false;
    Uint32 offset = kFixedSize;
    Uint8 format[256];
    if (!TakeString(layout, size, offset, outTitle) || !TakeString(layout, size, offset, format))
        return true;
    char text[257];
    UMemory::Copy(text, format + 1, format[0]);
    text[format[0]] = 0;
    static const Uint8 kNone[1] = {0};
    outMessage[0] = Uint8(UText::Format(outMessage + 1, 255, text, parameter ? parameter : kNone));
    return true;
}

bool MyAlertLayout::GetText(Int16 id, CPstr parameter, Uint8 (&outTitle)[256], Uint8 (&outMessage)[256])
{
    outTitle[0] = 0;
    outMessage[0] = 0;
    SRezFile* file = URez::FindFileWithItem(kLayoutType, Uint32(id));
    if (!file)
        return false;
    StRezItem item(file, kLayoutType, Uint32(id), true);
    if (!item.Get())
        return false;
    StHandleLocker lock(item.Get());
    return ParseText(lock.Data(), UMemory::GetHandleSize(item.Get()), parameter, outTitle, outMessage);
}
