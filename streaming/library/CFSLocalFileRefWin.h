// The local file reference: a path, and the answers the host gave about it,
// each asked once and then kept (attributes, size, MIME type). Every answer
// and every change is announced to the listeners.
#pragma once

#include "streaming/library/CFSLocalFileRef.h"
#include "streaming/library/CFileInStream.h"
#include "streaming/library/CFileOutStream.h"

namespace Orvix {

class CFSLocalFileRefWin : public CFSLocalFileRef {
public:
    explicit CFSLocalFileRefWin(const CString& path) : mPath(path) {}
    // The path and the answers; no streams, no listeners.
    CFSLocalFileRefWin(const CFSLocalFileRefWin& other);
    ~CFSLocalFileRefWin() override;

    std::unique_ptr<CFSRef> Clone() const override;
    const CString& GetPath() const override { return mPath; }
    bool IsEqual(const CFSRef& other) const override;
    bool IsLess(const CFSRef& other) const override;
    void ResolveAttributes() override;
    const SFSAttributes& GetAttributes() const override;
    // A read-only file is refused (0x30007).
    void Delete() override;

    void OpenForRead() override;
    std::unique_ptr<CFileInStream>& GetInStream() override;
    void OpenForWrite() override;
    std::unique_ptr<CFileOutStream>& GetOutStream() override;
    void ResolveMimeType() override;
    void SetMimeType(const CString& type) override { mMimeType = type; }
    CString GetMimeType() const override;
    void ResolveSize() override;
    std::uint64_t GetSize() const override;

private:
    template <class Body>
    decltype(auto) Guarded(std::uint8_t operation, Body&& body) const;

    std::unique_ptr<CFileInStream> mIn;
    std::unique_ptr<CFileOutStream> mOut;
    CString mPath;
    CString mMimeType;
    std::uint64_t mSize = 0;
    SFSAttributes mAttributes;
    bool mSizeKnown = false;
    bool mMimeTypeKnown = false;
    bool mRegularFile = false;
};

} // namespace Orvix
