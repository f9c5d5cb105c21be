/*
 * Picks an icon id for a server item from its four-character type, or from the name when it is a
 * folder.
 */
#include "client/views/MyFileTypeIcon.h"

#include "framework/base/UText.h"

namespace {

struct SIconOfType {
    Uint32 type;
    Int16 icon;
};

// Codes match by exact value, letter case and trailing spaces included, so 'MP3 ', 'Mp3 ' and
// 'mp3!' each need their own entry.
const SIconOfType kIcons[] = {
    {FourCC("fldr"), 401},
    {FourCC("MRft"), 402},
    {FourCC("SIT!"), 403}, {FourCC("SIT5"), 403}, {FourCC("SITD"), 403},
    {FourCC("TEXT"), 404},
    {FourCC("ttro"), 405},
    {FourCC("8BPS"), 406}, {FourCC("BMP "), 406}, {FourCC("GIFf"), 406}, {FourCC("JPEG"), 406}, {FourCC("PICT"), 406},
    {FourCC("APPL"), 407}, {FourCC("DEXE"), 407},
    {FourCC("MRbm"), 408}, {FourCC("MRss"), 408}, {FourCC("MRtb"), 408},
    {FourCC("Seg1"), 409}, {FourCC("Seg2"), 409}, {FourCC("Seg3"), 409}, {FourCC("SegN"), 409},
    {FourCC("alis"), 422},
    {FourCC("dImg"), 423}, {FourCC("rohd"), 423},
    {FourCC("AIFF"), 424}, {FourCC("MP3 "), 424}, {FourCC("MiDi"), 424}, {FourCC("Mp3 "), 424},
    {FourCC("RAE "), 424}, {FourCC("SwaT"), 424}, {FourCC("WAVE"), 424}, {FourCC("mp3!"), 424},
    {FourCC("AVI "), 425}, {FourCC("MPEG"), 425}, {FourCC("MooV"), 425}, {FourCC("VfW "), 425},
    {FourCC("ZIP "), 426},
    {FourCC("SWFL"), 427},
};

} // namespace

Int16 GetFileTypeIcon(Uint32 type)
{
    for (const SIconOfType& i : kIcons)
        if (i.type == type)
            return i.icon;
    return 400;
}

Int16 GetFolderIcon(const void* name, Uint32 length)
{
    // Either word may stand anywhere in the name: "Old Uploads" gives 421. The 6 and 8 are the
    // words' lengths and must change with them.
    if (UText::SearchNoCase("upload", 6, name, length) || UText::SearchNoCase("drop box", 8, name, length))
        return 421;
    return 401;
}
