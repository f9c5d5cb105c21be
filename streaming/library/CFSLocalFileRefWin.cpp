#include "streaming/library/CFSLocalFileRefWin.h"

#include "streaming/library/Boundary.h"
#include "streaming/library/CFSException.h"
#include "streaming/library/HostPath.h"
#include "streaming/library/HostText.h"
#include "streaming/library/MessageCodes.h"
#include "streaming/library/OSErrorTable.h"

#include "platform/desktop.h"
#include "platform/files.h"

namespace Orvix {

namespace files = platform::files;

namespace {

enum : std::uint8_t {
    kOpClone = 0, kOpResolveAttributes = 6, kOpGetAttributes = 7, kOpDelete = 11, kOpOpenForRead = 12,
    kOpGetInStream = 13, kOpOpenForWrite = 14, kOpGetOutStream = 15, kOpResolveSize = 16, kOpGetSize = 17,
    kOpResolveMimeType = 18, kOpGetMimeType = 19,
};

void Check(files::Error e)
{
    if (e != 0)
        throw CException(kCodeFromOSError, std::uint32_t(e));
}

files::Info StatExisting(const CString& path)
{
    files::Info info;
    Check(files::Stat(HostPath(path), true, info));
    if (info.kind == files::Kind::Missing)
        throw CException(kCodeFromOSError, HostFileNotFound());
    return info;
}

// The part of the path from its last '.' on, dot included; none when a
// separator follows the dot.
CString Extension(const CString& path)
{
    std::size_t dot = path.ReverseFind(u'.');
    if (dot == CString::npos)
        return CString();
    for (std::size_t i = dot + 1; i < path.Length(); i++)
        if (path[i] == u'/' || path[i] == u'\\')
            return CString();
    return path.Substring(dot);
}

} // namespace

CFSLocalFileRefWin::CFSLocalFileRefWin(const CFSLocalFileRefWin& other)
    : CFSLocalFileRef(), mPath(other.mPath), mMimeType(other.mMimeType), mSize(other.mSize),
      mAttributes(other.mAttributes), mSizeKnown(other.mSizeKnown), mMimeTypeKnown(other.mMimeTypeKnown),
      mRegularFile(other.mRegularFile)
{
}

CFSLocalFileRefWin::~CFSLocalFileRefWin()
{
    mOut.reset();
    mIn.reset();
}

template <class Body>
decltype(auto) CFSLocalFileRefWin::Guarded(std::uint8_t operation, Body&& body) const
{
    return AtBoundary<CFSException>(operation, body, mPath);
}

std::unique_ptr<CFSRef> CFSLocalFileRefWin::Clone() const
{
    return Guarded(kOpClone, [&] { return std::unique_ptr<CFSRef>(new CFSLocalFileRefWin(*this)); });
}

bool CFSLocalFileRefWin::IsEqual(const CFSRef& other) const
{
    const auto* o = dynamic_cast<const CFSLocalFileRefWin*>(&other);
    return o && o->mPath == mPath;
}

bool CFSLocalFileRefWin::IsLess(const CFSRef& other) const
{
    const auto* o = dynamic_cast<const CFSLocalFileRefWin*>(&other);
    return o && mPath < o->mPath;
}

void CFSLocalFileRefWin::ResolveAttributes()
{
    Guarded(kOpResolveAttributes, [&] {
        if (!mRegularFile) {
            files::Info info = StatExisting(mPath);
            bool writable = false;
            std::string host = HostPath(mPath);
            Check(files::OwnerMayWrite(host, writable));
            std::size_t slash = host.rfind('/');
            std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
            mAttributes.visible = name.empty() || name[0] != '.';
            mAttributes.readable = true;
            mAttributes.writable = writable;
            mRegularFile = info.kind == files::Kind::File;
        }
        BroadcastChange(kMsgAttributesResolved, mRegularFile);
    });
}

const SFSAttributes& CFSLocalFileRefWin::GetAttributes() const
{
    if (!mRegularFile)
        throw CFSException(kCodeFailed, 0, kOpGetAttributes, mPath);
    return mAttributes;
}

void CFSLocalFileRefWin::ResolveSize()
{
    Guarded(kOpResolveSize, [&] {
        if (!mSizeKnown) {
            mSize = StatExisting(mPath).size;
            mSizeKnown = true;
        }
        BroadcastChange(kMsgSizeResolved, mSizeKnown);
    });
}

std::uint64_t CFSLocalFileRefWin::GetSize() const
{
    if (!mSizeKnown)
        throw CFSException(kCodeFailed, 0, kOpGetSize, mPath);
    return mSize;
}

void CFSLocalFileRefWin::ResolveMimeType()
{
    Guarded(kOpResolveMimeType, [&] {
        if (!mMimeTypeKnown) {
            CString ext = Extension(mPath);
            std::string key;
            mMimeType = CString();
            if (!ext.IsEmpty() && ToHostText(ext.Substring(1), key) && !key.empty()) {
                std::string type = platform::desktop::MimeTypeForExtension(key);
                if (!type.empty()) {
                    mMimeType = FromHostText(type);
                    mMimeTypeKnown = true;
                }
            }
        }
        BroadcastChange(kMsgTypeResolved, mMimeTypeKnown);
    });
}

CString CFSLocalFileRefWin::GetMimeType() const
{
    if (!mMimeTypeKnown)
        throw CFSException(kCodeFailed, 0, kOpGetMimeType, mPath);
    return mMimeType;
}

void CFSLocalFileRefWin::Delete()
{
    Guarded(kOpDelete, [&] {
        std::string host = HostPath(mPath);
        StatExisting(mPath);
        bool writable = false;
        Check(files::OwnerMayWrite(host, writable));
        if (!writable)
            throw CException(kCodeFromOSError, HostWriteProtected());
        Check(files::RemoveFile(host));
        BroadcastChange(kMsgFileDeleted, true);
    });
}

void CFSLocalFileRefWin::OpenForRead()
{
    Guarded(kOpOpenForRead, [&] {
        if (mIn)
            throw CFSException(kCodeFailed, 0, kOpOpenForRead, mPath);
        auto stream = std::make_unique<CFileInStream>();
        stream->Buffer().Open(*this, CFileStreamBuffer::kOpenRead);
        mIn = std::move(stream);
        BroadcastChange(kMsgInStreamOpened, true);
    });
}

std::unique_ptr<CFileInStream>& CFSLocalFileRefWin::GetInStream()
{
    if (!mIn)
        throw CFSException(kCodeFailed, 0, kOpGetInStream, mPath);
    return mIn;
}

void CFSLocalFileRefWin::OpenForWrite()
{
    Guarded(kOpOpenForWrite, [&] {
        if (mOut)
            throw CFSException(kCodeFailed, 0, kOpOpenForWrite, mPath);
        auto stream = std::make_unique<CFileOutStream>();
        stream->Buffer().Open(*this, CFileStreamBuffer::kOpenWrite);
        mOut = std::move(stream);
        BroadcastChange(kMsgOutStreamOpened, true);
    });
}

std::unique_ptr<CFileOutStream>& CFSLocalFileRefWin::GetOutStream()
{
    if (!mOut)
        throw CFSException(kCodeFailed, 0, kOpGetOutStream, mPath);
    return mOut;
}

} // namespace Orvix
