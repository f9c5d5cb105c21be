// File types from extensions, and shortcuts, which on this host are symbolic links.
#include "framework/base/UFileSys.h"

#include "framework/base/UFileSysPrivate.h"
#include "framework/base/UText.h"

#include <cerrno>
#include <cstring>

namespace files = platform::files;
using namespace UFileSysPrivate;

namespace {

// Extensions are written without the dot. A row with more than three characters would not be
// found, because ExtensionToTypeCreator turns longer ones away first.
struct SExtensionRow {
    const char* extension;
    Uint32 type;
    Uint32 creator;
};

const SExtensionRow kExtensions[] = {
    {"3dm", FourCC("3DMF"), FourCC("TVOD")}, {"qd3", FourCC("3DMF"), FourCC("TVOD")},
    {"aif", FourCC("AIFF"), FourCC("TVOD")},
    {"au", FourCC("ULAW"), FourCC("TVOD")},  {"snd", FourCC("ULAW"), FourCC("TVOD")},
    {"ulw", FourCC("ULAW"), FourCC("TVOD")},
    {"avi", FourCC("VfW "), FourCC("TVOD")},
    {"bmp", FourCC("BMP "), FourCC("GKON")}, {"dib", FourCC("BMP "), FourCC("GKON")},
    {"c", FourCC("TEXT"), FourCC("CWIE")},   {"cp", FourCC("TEXT"), FourCC("CWIE")},
    {"cpp", FourCC("TEXT"), FourCC("CWIE")}, {"h", FourCC("TEXT"), FourCC("CWIE")},
    {"hpp", FourCC("TEXT"), FourCC("CWIE")},
    {"dat", FourCC("BINA"), FourCC("hDmp")},
    {"dif", FourCC("dvc!"), FourCC("TVOD")}, {"dv", FourCC("dvc!"), FourCC("TVOD")},
    {"doc", FourCC("W6BN"), FourCC("MSWD")},
    {"exe", FourCC("DEXE"), FourCC("CWIE")},
    {"flc", FourCC("FLI "), FourCC("TVOD")}, {"fli", FourCC("FLI "), FourCC("TVOD")},
    {"fpx", FourCC("FPix"), FourCC("TVOD")},
    {"gif", FourCC("GIFf"), FourCC("GKON")},
    {"jpg", FourCC("JPEG"), FourCC("GKON")},
    {"kar", FourCC("MiDi"), FourCC("TVOD")}, {"mid", FourCC("MiDi"), FourCC("TVOD")},
    {"smf", FourCC("MiDi"), FourCC("TVOD")},
    {"mac", FourCC("PNTG"), FourCC("TVOD")}, {"pnt", FourCC("PNTG"), FourCC("TVOD")},
    {"mbm", FourCC("MRbm"), FourCC("MRLC")},
    {"mnz", FourCC("MRNZ"), FourCC("MRLC")},
    {"mov", FourCC("MooV"), FourCC("TVOD")}, {"qt", FourCC("MooV"), FourCC("TVOD")},
    {"mp2", FourCC("MPEG"), FourCC("TVOD")}, {"mpa", FourCC("MPEG"), FourCC("TVOD")},
    {"mpg", FourCC("MPEG"), FourCC("TVOD")},
    {"mp3", FourCC("MP3 "), FourCC("MAmp")},
    {"mpf", FourCC("MRft"), FourCC("MRLC")},
    {"pct", FourCC("PICT"), FourCC("GKON")},
    {"png", FourCC("PNGf"), FourCC("TVOD")},
    {"psd", FourCC("8BPS"), FourCC("TVOD")},
    {"ra", FourCC("RAE "), FourCC("REAL")},  {"rae", FourCC("RAE "), FourCC("REAL")},
    {"ram", FourCC("RAE "), FourCC("REAL")}, {"rm", FourCC("RAE "), FourCC("REAL")},
    {"sd2", FourCC("Sd2f"), FourCC("TVOD")},
    {"sgi", FourCC("SGI "), FourCC("TVOD")},
    {"sit", FourCC("SITD"), FourCC("SIT!")},
    {"swf", FourCC("SWFL"), FourCC("SWF2")},
    {"tga", FourCC("TPIC"), FourCC("TVOD")},
    {"tif", FourCC("TIFF"), FourCC("GKON")},
    {"txt", FourCC("TEXT"), FourCC("ttxt")},
    {"wav", FourCC("WAVE"), FourCC("TVOD")},
    {"zip", FourCC("ZIP "), FourCC("ZIP ")},
};

struct SCreatorRow {
    Uint32 type;
    Uint32 creator;
};

// One creator for each type, for when no extension is known. It can differ from the table above:
// "cpp" gives TEXT with CWIE, while TEXT alone gives ttxt.
const SCreatorRow kCreators[] = {
    {FourCC("3DMF"), FourCC("TVOD")}, {FourCC("8BPS"), FourCC("TVOD")}, {FourCC("AIFF"), FourCC("TVOD")},
    {FourCC("FLI "), FourCC("TVOD")}, {FourCC("FPix"), FourCC("TVOD")}, {FourCC("MPEG"), FourCC("TVOD")},
    {FourCC("MiDi"), FourCC("TVOD")}, {FourCC("MooV"), FourCC("TVOD")}, {FourCC("PNGf"), FourCC("TVOD")},
    {FourCC("PNTG"), FourCC("TVOD")}, {FourCC("SGI "), FourCC("TVOD")}, {FourCC("Sd2f"), FourCC("TVOD")},
    {FourCC("TPIC"), FourCC("TVOD")}, {FourCC("ULAW"), FourCC("TVOD")}, {FourCC("VfW "), FourCC("TVOD")},
    {FourCC("WAVE"), FourCC("TVOD")}, {FourCC("dvc!"), FourCC("TVOD")},
    {FourCC("BINA"), FourCC("hDmp")},
    {FourCC("BMP "), FourCC("GKON")}, {FourCC("GIFf"), FourCC("GKON")}, {FourCC("JPEG"), FourCC("GKON")},
    {FourCC("PICT"), FourCC("GKON")}, {FourCC("TIFF"), FourCC("GKON")},
    {FourCC("DEXE"), FourCC("CWIE")},
    {FourCC("MRNZ"), FourCC("MRLC")}, {FourCC("MRbm"), FourCC("MRLC")}, {FourCC("MRft"), FourCC("MRLC")},
    {FourCC("MP3 "), FourCC("MAmp")},
    {FourCC("RAE "), FourCC("REAL")},
    {FourCC("SITD"), FourCC("SIT!")},
    {FourCC("SWFL"), FourCC("SWF2")},
    {FourCC("TEXT"), FourCC("ttxt")},
    {FourCC("W6BN"), FourCC("MSWD")},
    {FourCC("ZIP "), FourCC("ZIP ")},
};

// Shares the return value with host error codes; callers here only test for nonzero.
constexpr Int32 kShortcutDepthExhausted = 1;

// A relative target counts from the folder that holds the link, not from the current one: "/a/b"
// pointing to "../c" gives "/a/../c".
std::string TargetOf(const std::string& link, const std::string& target)
{
    if (!target.empty() && target[0] == '/')
        return target;
    return FolderPart(link) + "/" + target;
}

} // namespace

// Takes what follows the last dot of the name, without the dot: "x.tar.gz" gives "gz", while
// "name." and a name with no dot give an empty string. outExtension needs 16 bytes, as at most 15
// are written after the length byte.
void UFileSys::GetExtension(const char* path, Uint32 length, Pstr outExtension)
{
    outExtension[0] = 0;
    if (!path)
        return;
    Uint32 start, nameLength;
    SplitPath(path, length, start, nameLength);
    const char* name = path + start;
    for (Uint32 i = nameLength; i > 0; i--) {
        if (name[i - 1] == '.') {
            Uint32 n = nameLength - i;
            outExtension[0] = Uint8(HostToName(name + i, n, outExtension + 1, 15));
            return;
        }
    }
}

// The outputs are set to the defaults first, so a null, empty, unknown or too long extension still
// gives a usable pair: "jpeg" has four characters and stays BINA. Case is ignored.
void UFileSys::ExtensionToTypeCreator(CPstr extension, Uint32& outType, Uint32& outCreator)
{
    outType = FourCC("BINA");
    outCreator = FourCC("dosa");
    if (!extension || extension[0] < 1 || extension[0] > 3)
        return;
    for (const SExtensionRow& row : kExtensions) {
        if (UText::CompareNoCase(extension + 1, extension[0], row.extension, Uint32(std::strlen(row.extension))) == 0) {
            outType = row.type;
            outCreator = row.creator;
            return;
        }
    }
}

Uint32 UFileSys::TypeToCreator(Uint32 type)
{
    for (const SCreatorRow& row : kCreators)
        if (row.type == type)
            return row.creator;
    return FourCC("dosa");
}

// Something must stand before the suffix: "a.LNK" counts, ".lnk" alone does not. Only the text is
// examined, not the disk.
bool UFileSys::IsShortcutName(const void* text, Uint32 length)
{
    if (!text || length <= 4)
        return false;
    const Uint8* end = static_cast<const Uint8*>(text) + length - 4;
    return end[0] == '.' && UText::ToLower(end[1]) == 'l' && UText::ToLower(end[2]) == 'n'
        && UText::ToLower(end[3]) == 'k';
}

// The link itself is examined, so one whose target is gone still counts as a shortcut.
bool UFileSys::IsShortcut(const char* path)
{
    files::Info info;
    return path && files::Stat(path, false, info) == 0 && info.kind == files::Kind::Link;
}

// Follows a chain of links to its end and returns 0, a host error code or kShortcutDepthExhausted.
// outTarget is filled only on success. It is cleared before path is read, so path must not point
// into it.
Int32 UFileSys::ResolveShortcut(const char* path, std::string* outTarget, Uint32 depth)
{
    if (outTarget)
        outTarget->clear();
    // Each link uses up one level, which also ends circles: with depth 10 a chain of ten links is
    // resolved, and an eleventh gives kShortcutDepthExhausted.
    if (depth == 0)
        return kShortcutDepthExhausted;
    if (!path)
        return EINVAL;
    std::string target;
    if (files::Error e = files::ReadLink(path, target))
        return e;
    target = TargetOf(path, target);
    files::Info info;
    // Links are not followed here; otherwise the host would run through the rest of the chain
    // without counting against depth.
    if (files::Error e = files::Stat(target, false, info))
        return e;
    if (info.kind == files::Kind::Link)
        return ResolveShortcut(target.c_str(), outTarget, depth - 1);
    if (info.kind == files::Kind::Missing)
        return ENOENT;
    if (outTarget)
        *outTarget = target;
    return 0;
}

// Rebuilds the path one component at a time, replacing a missing component by the target of the
// link with the same name plus ".lnk". If "/a/b" is missing and "/a/b.lnk" leads to "/x", then
// "/a/b/c" becomes "/x/c". outPath is cleared first, so path must not point into it.
Int32 UFileSys::ResolvePathShortcuts(const char* path, std::string* outPath)
{
    if (outPath)
        outPath->clear();
    if (!path)
        return EINVAL;
    std::string rest = path;
    // Each component brings its own '/', so an absolute path starts from nothing and a relative
    // one from ".": "a/b" becomes "./a/b".
    std::string working = rest.size() && rest[0] == '/' ? "" : ".";
    std::size_t pos = 0;
    while (pos < rest.size()) {
        std::size_t slash = rest.find('/', pos);
        if (slash == std::string::npos)
            slash = rest.size();
        std::string component = rest.substr(pos, slash - pos);
        pos = slash + 1;
        // Doubled and trailing slashes give empty components, which are dropped.
        if (component.empty())
            continue;
        working += "/" + component;
        files::Info info;
        // Following links here means that an ordinary link with a live target counts as present
        // and stays in the path unresolved.
        files::Stat(working, true, info);
        if (info.kind != files::Kind::Missing)
            continue;
        // A missing name that already ends in ".lnk" is not tried again with a second suffix.
        if (IsShortcutName(working.data(), Uint32(working.size())))
            return ENOENT;
        std::string link = working + ".lnk";
        files::Stat(link, false, info);
        if (info.kind != files::Kind::Link)
            return ENOENT;
        std::string target;
        if (Int32 r = ResolveShortcut(link.c_str(), &target, 10))
            return r;
        // The target replaces everything gathered so far, and the components still to come are
        // looked up below it.
        working = target;
    }
    // Only a path made of slashes alone leaves working empty.
    if (working.empty())
        working = "/";
    if (outPath)
        *outPath = working;
    return 0;
}
