/*
 * Keeps one received item in a file of the temporary folder and hands it back in pieces, whole, or
 * as a copy the user saves. Create drops whatever file the object held, then claims a fresh name;
 * Append adds blocks at the end and sums their bytes. Between BeginAppending and EndAppending the
 * file stays open and mAppendAt holds the write position. Reading, saving and removing leave that
 * mode first, because they all work through the single reference in mFile.
 */
#include "framework/base/CTempFile.h"

#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UText.h"
#include "platform/files.h"

#include <cerrno>
#include <cstring>

namespace {

// Shared by all objects of the class; it wraps from 65535 to 0, which the loop in Create relies
// on.
Uint16 gNameCounter = 0;

// A type code's MIME type, then that type's extension.
struct STypeExtension {
    Uint32 type;
    const char* extension;
};

// Searched from the top, so the first match wins. An extension may have at most 7 characters, dot
// included, since Create copies it into an 8-byte length-prefixed buffer.
const STypeExtension kTypeExtensions[] = {
    {FourCC("APPL"), ".exe"}, {FourCC("DEXE"), ".exe"}, {FourCC("TEXT"), ".txt"}, {FourCC("ttro"), ".txt"},
    {FourCC("WAFF"), ".htm"}, {FourCC("GIFf"), ".gif"}, {FourCC("GIF "), ".gif"}, {FourCC("JPEG"), ".jpg"},
    {FourCC("BMP "), ".bmp"}, {FourCC("BMPf"), ".bmp"}, {FourCC("PICT"), ".pct"}, {FourCC("FPix"), ".fpx"},
    {FourCC("PNTG"), ".pnt"}, {FourCC("8BPS"), ".psd"}, {FourCC("PNGf"), ".png"}, {FourCC("PNG "), ".png"},
    {FourCC("SGI "), ".sgi"}, {FourCC("TPIC"), ".tga"}, {FourCC("TIFF"), ".tif"}, {FourCC("MooV"), ".mov"},
    {FourCC("sooV"), ".mov"}, {FourCC("MPEG"), ".mpg"}, {FourCC("Mpeg"), ".mpg"}, {FourCC("mpeg"), ".mpg"},
    {FourCC("MPG "), ".mpg"}, {FourCC("MPGa"), ".mpg"}, {FourCC("MPGv"), ".mpg"}, {FourCC("MPGx"), ".mpg"},
    {FourCC("MPG2"), ".mpg"}, {FourCC("MPG3"), ".mpg"}, {FourCC("AVI "), ".avi"}, {FourCC("VfW "), ".avi"},
    {FourCC("dvc!"), ".dif"}, {FourCC("SWFL"), ".swf"}, {FourCC("SWF "), ".swf"}, {FourCC("FLI "), ".flc"},
    {FourCC("3DMF"), ".3dm"}, {FourCC("MP3 "), ".mp3"}, {FourCC("SwaT"), ".mp3"}, {FourCC("RAE "), ".ram"},
    {FourCC("AIFF"), ".aif"}, {FourCC("AIFC"), ".aif"}, {FourCC("ULAW"), ".au"},  {FourCC("WAVE"), ".wav"},
    {FourCC(".WAV"), ".wav"}, {FourCC("Sd2f"), ".sd2"}, {FourCC("SD2 "), ".sd2"}, {FourCC("Midi"), ".mid"},
};

// Cuts the string to maximum bytes and adds the length byte, so destination needs maximum + 1
// bytes. A 70-byte title with maximum 63 is stored with length 63; a null source gives an empty
// string.
void CopyPString(Pstr destination, CPstr source, Uint32 maximum)
{
    Uint32 n = source ? source[0] : 0;
    if (n > maximum)
        n = maximum;
    destination[0] = Uint8(n);
    if (n)
        std::memcpy(destination + 1, source + 1, n);
}

} // namespace

CTempFile::CTempFile()
{
    Reset();
}

CTempFile::~CTempFile()
{
    EndAppending();
    if (mFile) {
        // An SError is swallowed here, since an exception escaping a destructor would end the
        // program.
        try {
            if (UFileSys::Exists(mFile, nullptr))
                UFileSys::Delete(mFile);
        } catch (const SError&) {
        }
        UFileSys::Dispose(mFile);
    }
}

// Only forgets: it neither closes nor disposes mFile, so callers other than the constructor must
// do that first.
void CTempFile::Reset()
{
    mAppending = false;
    mAppendAt = 0;
    mFile = nullptr;
    mSourceName[0] = 0;
    mTempName[0] = 0;
    mTitle[0] = 0;
    mType = FourCC("BINA");
    mCreator = FourCC("dosa");
    mByteSum = 0;
}

const char* CTempFile::TypeToExtension(Uint32 type)
{
    for (const STypeExtension& row : kTypeExtensions)
        if (row.type == type)
            return row.extension;
    return ".dat";
}

void CTempFile::SetNameCounter(Uint16 value)
{
    gNameCounter = value;
}

bool CTempFile::Create(CPstr sourceName, Uint32 type, Uint32 creator, bool useTmpExtension)
{
    Delete();
    if (!sourceName || sourceName[0] == 0)
        return false;
    CopyPString(mSourceName, sourceName, 255);
    mType = type;
    mCreator = creator;

    Uint8 extension[8];
    if (useTmpExtension) {
        std::memcpy(extension + 1, ".tmp", 4);
        extension[0] = 4;
    } else {
        // The first dot counts, not the last: "a.tar.gz" has 8 bytes with the dot second, so n is
        // 7 and the extension is ".tar.gz". Longer tails are cut to 7 bytes to fit the buffer.
        const Uint8* dot = static_cast<const Uint8*>(std::memchr(sourceName + 1, '.', sourceName[0]));
        if (dot) {
            Uint32 n = Uint32(sourceName + 1 + sourceName[0] - dot);
            extension[0] = Uint8(n > 7 ? 7 : n);
            std::memcpy(extension + 1, dot, extension[0]);
        } else {
            const char* x = TypeToExtension(type);
            extension[0] = Uint8(std::strlen(x));
            std::memcpy(extension + 1, x, extension[0]);
        }
    }

    // The name is taken by creating the file itself, exclusively: no other
    // program can slip a file or a link in between looking and creating.
    for (Uint32 attempt = 0; attempt <= 0xFFFF; attempt++) {
        Uint8 name[20];
        // At most 4 + 5 + 7 = 16 characters plus the length byte, so 20 bytes suffice. The counter
        // moves on with every try, so the 65536 tries cover each value once.
        UText::FormatPString(name, sizeof name, "MRLC%hu%#s", gNameCounter++, extension);
        // The guard frees the reference when the name is taken or an error is thrown; only success
        // passes it on to mFile.
        StFileRef ref(UFileSys::New(kFolder_Temp, nullptr, name, 0, nullptr));
        int fd;
        platform::files::Error e = platform::files::CreateExclusive(ref->path, 0600, fd);
        if (e == EEXIST)
            continue;
        if (e)
            UError::ThrowOSErrorCode(e, __FILE__, __LINE__);
        platform::files::Close(fd);
        CopyPString(mTempName, name, 19);
        mFile = ref.Release();
        return true;
    }
    UError::ThrowOSErrorCode(EEXIST, __FILE__, __LINE__);
}

bool CTempFile::BeginAppending()
{
    if (mAppending)
        return true;
    if (!Exists())
        return false;
    UFileSys::OpenExisting(mFile, kPerm_Write);
    mAppendAt = UFileSys::GetSize(mFile);
    mAppending = true;
    return true;
}

void CTempFile::EndAppending()
{
    if (!mAppending)
        return;
    // Cleared before the close, so that a Close that throws does not leave the object in append
    // mode.
    mAppending = false;
    UFileSys::Close(mFile);
}

bool CTempFile::Append(const void* data, Uint32 count)
{
    if (!data || count == 0)
        return false;
    if (mAppending) {
        const Uint32 written = UFileSys::Write(mFile, mAppendAt, data, count);
        mAppendAt += written;
        if (written != count)
            return false;
        mByteSum = UMemory::AddBytes(data, count, mByteSum);
        return true;
    }
    if (!Exists())
        return false;
    // Declared before the open, so the file is closed on every way out, a short write or an
    // exception included.
    StFileCloser closer(mFile);
    UFileSys::OpenExisting(mFile, kPerm_Write);
    Uint32 written = UFileSys::Write(mFile, UFileSys::GetSize(mFile), data, count);
    if (written != count)
        return false;
    mByteSum = UMemory::AddBytes(data, count, mByteSum);
    return true;
}

bool CTempFile::ReadFromStart(void* buffer, Uint32 count)
{
    return Read(0, buffer, count);
}

// True only when all count bytes were read: asking for 10 bytes at position 95 of a 100-byte file
// gives false.
bool CTempFile::Read(Uint32 position, void* buffer, Uint32 count)
{
    EndAppending();
    if (!buffer || count == 0 || !Exists())
        return false;
    StFileCloser closer(mFile);
    UFileSys::OpenExisting(mFile, kPerm_Read);
    return UFileSys::Read(mFile, position, buffer, count) == count;
}

SHandle CTempFile::ReadAll(Uint32& outType)
{
    EndAppending();
    outType = 0;
    if (!Exists())
        return nullptr;
    outType = mType;
    StFileCloser closer(mFile);
    UFileSys::OpenExisting(mFile, kPerm_OthersRead | kPerm_Read);
    Uint32 count = UFileSys::GetSize(mFile);
    return UFileSys::ReadToHandle(mFile, 0, count);
}

// outTempName is written only on a match and needs room for 20 bytes, the full size of mTempName.
bool CTempFile::MatchSourceName(CPstr name, Pstr outTempName)
{
    if (mSourceName[0] == 0 || !name || name[0] == 0)
        return false;
    if (UText::CompareNoCase(mSourceName + 1, mSourceName[0], name + 1, name[0]) != 0)
        return false;
    if (outTempName)
        CopyPString(outTempName, mTempName, 255);
    return true;
}

bool CTempFile::MatchTempName(CPstr name, Pstr outSourceName)
{
    if (mTempName[0] == 0 || !name || name[0] == 0)
        return false;
    if (UText::CompareNoCase(mTempName + 1, mTempName[0], name + 1, name[0]) != 0)
        return false;
    // The source name can be 255 bytes long, so this buffer needs 256 bytes.
    if (outSourceName)
        CopyPString(outSourceName, mSourceName, 255);
    return true;
}

bool CTempFile::Exists()
{
    return mFile && UFileSys::Exists(mFile, nullptr);
}

void CTempFile::RemoveFile(bool toTrash)
{
    EndAppending();
    if (mFile) {
        try {
            if (UFileSys::Exists(mFile, nullptr)) {
                if (toTrash)
                    UFileSys::MoveToTrashQuiet(mFile);
                else
                    UFileSys::Delete(mFile);
            }
        } catch (const SError&) {
            // removing never fails the caller; the object is reset all the same
        }
        UFileSys::Dispose(mFile);
    }
    Reset();
}

void CTempFile::Delete()
{
    RemoveFile(false);
}

void CTempFile::MoveToTrash()
{
    RemoveFile(true);
}

void CTempFile::SetTitle(CPstr title)
{
    if (!title || title[0] == 0)
        return;
    CopyPString(mTitle, title, 63);
}

bool CTempFile::SaveAs(const SFileRef* initialFolder)
{
    EndAppending();
    if (!Exists())
        return false;
    StFileRef destination(UFileSys::UserSaveFile(initialFolder, mSourceName[0] ? mSourceName : nullptr, nullptr));
    if (!destination.Get())
        return false;
    // A file already at the chosen place is removed before the copy; the temporary file itself
    // stays.
    if (UFileSys::Exists(destination.Get(), nullptr))
        UFileSys::Delete(destination.Get());
    return UFileSys::CopyFile(mFile, destination.Get());
}

bool CTempFile::GetTempName(Pstr buffer, Uint32 size) const
{
    if (mTempName[0] == 0 || !buffer || size == 0)
        return false;
    CopyPString(buffer, mTempName, size - 1);
    return true;
}

// Gives the title's bytes without a length byte or terminating zero, so the caller must use the
// returned count: a 12-byte title read into 8 bytes returns 8.
Uint32 CTempFile::GetTitle(void* buffer, Uint32 size) const
{
    if (mTitle[0] == 0 || !buffer || size == 0)
        return 0;
    Uint32 n = mTitle[0] < size ? mTitle[0] : size;
    std::memcpy(buffer, mTitle + 1, n);
    return n;
}
