#include "framework/net/UMimeType.h"

#include "platform/desktop.h"

#include <cstring>
#include <string>

namespace {

struct SNameRow {
    const char* key;
    const char* value;
};

struct SCodeRow {
    Uint32 code;
    const char* mimeType;
};

struct SMimeCodeRow {
    const char* mimeType;
    Uint32 code;
};

constexpr SNameRow kExtensionToMime[] = {
    {".exe", "application/x-msdownload"},
    {".txt", "text/plain"},
    {".htm", "text/html"},
    {".gif", "image/gif"},
    {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},
    {".bmp", "image/bmp"}, {".dib", "image/bmp"},
    {".pct", "image/pict"},
    {".fpx", "image/vnd.fpx"},
    {".pnt", "image/x-macpaint"}, {".pntg", "image/x-macpaint"}, {".mac", "image/x-macpaint"},
    {".psd", "image/x-photoshop"},
    {".png", "image/png"},
    {".sgi", "image/x-sgi"},
    {".tga", "image/x-targa"},
    {".tif", "image/tiff"}, {".tiff", "image/tiff"},
    {".mov", "video/quicktime"}, {".qt", "video/quicktime"},
    {".mpg", "video/mpeg"}, {".mpeg", "video/mpeg"}, {".mpa", "video/mpeg"}, {".mp2", "video/mpeg"},
    {".avi", "video/x-msvideo"},
    {".dif", "video/x-dv"}, {".dv", "video/x-dv"},
    {".swf", "application/x-shockwave-flash"},
    {".flc", "video/flc"}, {".fli", "video/flc"},
    {".3dm", "x-world/x-3dmf"}, {".3dmf", "x-world/x-3dmf"}, {".gd3d", "x-world/x-3dmf"}, {".qd3", "x-world/x-3dmf"},
    {".mp3", "audio/mpeg"}, {".swa", "audio/mpeg"},
    {".ram", "audio/x-pn-realaudio"}, {".rm", "audio/x-pn-realaudio"}, {".rae", "audio/x-pn-realaudio"}, {".ra", "audio/x-pn-realaudio"},
    {".aif", "audio/aiff"}, {".aiff", "audio/aiff"}, {".aifc", "audio/aiff"},
    {".au", "audio/basic"}, {".snd", "audio/basic"}, {".ulw", "audio/basic"},
    {".wav", "audio/wav"},
    {".sd2", "audio/x-sd2"},
    {".mid", "audio/midi"}, {".mifi", "audio/midi"}, {".smf", "audio/midi"}, {".kar", "audio/midi"},
};

constexpr SNameRow kMimeToExtension[] = {
    {"application/x-msdownload", ".exe"},
    {"text/plain", ".txt"},
    {"text/html", ".htm"},
    {"image/gif", ".gif"},
    {"image/jpeg", ".jpg"}, {"image/pjpeg", ".jpg"},
    {"image/bmp", ".bmp"}, {"image/x-bmp", ".bmp"}, {"image/x-xbitmap", ".bmp"},
    {"image/pict", ".pct"},
    {"image/vnd.fpx", ".fpx"},
    {"image/x-macpaint", ".pnt"},
    {"image/x-photoshop", ".psd"},
    {"image/png", ".png"}, {"image/x-png", ".png"},
    {"image/x-sgi", ".sgi"},
    {"image/x-targa", ".tga"},
    {"image/tiff", ".tif"}, {"image/x-tiff", ".tif"},
    {"video/quicktime", ".mov"},
    {"video/mpeg", ".mpg"}, {"video/x-mpeg", ".mpg"},
    {"video/x-msvideo", ".avi"},
    {"video/x-dv", ".dif"},
    {"application/x-shockwave-flash", ".swf"},
    {"video/flc", ".flc"},
    {"x-world/x-3dmf", ".3dm"},
    {"audio/mpeg", ".mp3"}, {"audio/x-mpeg", ".mp3"},
    {"audio/x-pn-realaudio", ".ram"},
    {"audio/aiff", ".aif"}, {"audio/x-aiff", ".aif"},
    {"audio/basic", ".au"},
    {"audio/wav", ".wav"}, {"audio/x-wav", ".wav"},
    {"audio/x-sd2", ".sd2"},
    {"audio/midi", ".mid"}, {"audio/x-midi", ".mid"},
};

constexpr SCodeRow kCodeToMime[] = {
    {FourCC("APPL"), "application/x-msdownload"}, {FourCC("DEXE"), "application/x-msdownload"},
    {FourCC("TEXT"), "text/plain"}, {FourCC("ttro"), "text/plain"},
    {FourCC("WAFF"), "text/html"},
    {FourCC("GIFf"), "image/gif"}, {FourCC("GIF "), "image/gif"},
    {FourCC("JPEG"), "image/jpeg"},
    {FourCC("BMP "), "image/bmp"}, {FourCC("BMPf"), "image/bmp"},
    {FourCC("PICT"), "image/pict"},
    {FourCC("FPix"), "image/vnd.fpx"},
    {FourCC("PNTG"), "image/x-macpaint"},
    {FourCC("8BPS"), "image/x-photoshop"},
    {FourCC("PNGf"), "image/png"}, {FourCC("PNG "), "image/png"},
    {FourCC("SGI "), "image/x-sgi"},
    {FourCC("TPIC"), "image/x-targa"},
    {FourCC("TIFF"), "image/tiff"},
    {FourCC("MooV"), "video/quicktime"}, {FourCC("sooV"), "video/quicktime"},
    {FourCC("MPEG"), "video/mpeg"}, {FourCC("Mpeg"), "video/mpeg"}, {FourCC("mpeg"), "video/mpeg"},
    {FourCC("MPG "), "video/mpeg"}, {FourCC("MPGa"), "video/mpeg"}, {FourCC("MPGv"), "video/mpeg"},
    {FourCC("MPGx"), "video/mpeg"}, {FourCC("MPG2"), "video/mpeg"}, {FourCC("MPG3"), "video/mpeg"},
    {FourCC("AVI "), "video/x-msvideo"}, {FourCC("VfW "), "video/x-msvideo"},
    {FourCC("dvc!"), "video/x-dv"},
    {FourCC("SWFL"), "application/x-shockwave-flash"}, {FourCC("SWF "), "application/x-shockwave-flash"},
    {FourCC("FLI "), "video/flc"},
    {FourCC("3DMF"), "x-world/x-3dmf"},
    {FourCC("MP3 "), "audio/mpeg"}, {FourCC("SwaT"), "audio/mpeg"},
    {FourCC("RAE "), "audio/x-pn-realaudio"},
    {FourCC("AIFF"), "audio/aiff"}, {FourCC("AIFC"), "audio/aiff"},
    {FourCC("ULAW"), "audio/basic"},
    {FourCC("WAVE"), "audio/wav"}, {FourCC(".WAV"), "audio/wav"},
    {FourCC("Sd2f"), "audio/x-sd2"}, {FourCC("SD2 "), "audio/x-sd2"},
    {FourCC("Midi"), "audio/midi"},
};

constexpr SMimeCodeRow kMimeToCode[] = {
    {"application/x-msdownload", FourCC("APPL")},
    {"text/plain", FourCC("TEXT")},
    {"text/html", FourCC("WAFF")},
    {"image/gif", FourCC("GIFf")},
    {"image/jpeg", FourCC("JPEG")}, {"image/pjpeg", FourCC("JPEG")},
    {"image/bmp", FourCC("BMP ")}, {"image/x-bmp", FourCC("BMP ")}, {"image/x-xbitmap", FourCC("BMP ")},
    {"image/pict", FourCC("PICT")},
    {"image/vnd.fpx", FourCC("FPix")},
    {"image/x-macpaint", FourCC("PNTG")},
    {"image/x-photoshop", FourCC("8BPS")},
    {"image/png", FourCC("PNGf")}, {"image/x-png", FourCC("PNGf")},
    {"image/x-sgi", FourCC("SGI ")},
    {"image/x-targa", FourCC("TPIC")},
    {"image/tiff", FourCC("TIFF")}, {"image/x-tiff", FourCC("TIFF")},
    {"video/quicktime", FourCC("MooV")},
    {"video/mpeg", FourCC("MPEG")}, {"video/x-mpeg", FourCC("MPEG")},
    {"video/x-msvideo", FourCC("VfW ")},
    {"video/x-dv", FourCC("dvc!")},
    {"application/x-shockwave-flash", FourCC("SWFL")},
    {"video/flc", FourCC("FLI ")},
    {"x-world/x-3dmf", FourCC("3DMF")},
    {"audio/mpeg", FourCC("MP3 ")}, {"audio/x-mpeg", FourCC("MP3 ")},
    {"audio/x-pn-realaudio", FourCC("RAE ")},
    {"audio/aiff", FourCC("AIFF")}, {"audio/x-aiff", FourCC("AIFF")},
    {"audio/basic", FourCC("ULAW")},
    {"audio/wav", FourCC("WAVE")}, {"audio/x-wav", FourCC("WAVE")},
    {"audio/x-sd2", FourCC("Sd2f")},
    {"audio/midi", FourCC("Midi")}, {"audio/x-midi", FourCC("Midi")},
};

constexpr const char* kUnknownType = "data/unknown";

bool EqualNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        Uint8 x = Uint8(*a), y = Uint8(*b);
        if (x >= 'A' && x <= 'Z') x = Uint8(x + 32);
        if (y >= 'A' && y <= 'Z') y = Uint8(y + 32);
        if (x != y)
            return false;
        if (x == 0)
            return true;
    }
}

template <size_t N>
const char* Lookup(const SNameRow (&table)[N], const char* key, const char* fallback)
{
    if (!key || !*key)
        return fallback;
    for (const SNameRow& row : table)
        if (EqualNoCase(row.key, key))
            return row.value;
    return fallback;
}

} // namespace

const char* UMimeType::FromExtension(const char* extension)
{
    return Lookup(kExtensionToMime, extension, kUnknownType);
}

const char* UMimeType::ToExtension(const char* mimeType)
{
    return Lookup(kMimeToExtension, mimeType, ".dat");
}

const char* UMimeType::FromFileName(CPstr name)
{
    if (!name || name[0] == 0)
        return kUnknownType;
    const Uint8* text = name + 1;
    Uint32 length = name[0];
    Uint32 i = length;
    while (i > 0 && text[i - 1] != '.')
        --i;
    if (i == 0)
        return kUnknownType;
    // from the '.' to the end, at most 7 characters with the '.'
    Uint32 start = i - 1;
    Uint32 count = length - start;
    if (count > 7)
        count = 7;
    char extension[8];
    std::memcpy(extension, text + start, count);
    extension[count] = 0;
    return FromExtension(extension);
}

const char* UMimeType::FromTypeCode(Uint32 code)
{
    for (const SCodeRow& row : kCodeToMime)
        if (row.code == code)
            return row.mimeType;
    return kUnknownType;
}

Uint32 UMimeType::ToTypeCode(const char* mimeType)
{
    if (mimeType && *mimeType)
        for (const SMimeCodeRow& row : kMimeToCode)
            if (EqualNoCase(row.mimeType, mimeType))
                return row.code;
    return FourCC("BINA");
}

void UMimeType::SystemTypeForExtension(const char* extension, char* out, Uint32 outSize, const char* hostTable)
{
    if (!out || outSize == 0)
        return;
    std::string found;
    if (extension && extension[0] == '.' && extension[1] && hostTable)
        found = platform::desktop::MimeTypeForExtension(extension + 1, hostTable);
    const char* type = found.empty() ? FromExtension(extension) : found.c_str();
    Uint32 n = Uint32(std::strlen(type));
    if (n > outSize - 1)
        n = outSize - 1;
    std::memcpy(out, type, n);
    out[n] = 0;
}
