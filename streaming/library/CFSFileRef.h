// A reference to a file (never a folder), which also listens for the object
// cache's message about it.
#pragma once

#include "streaming/library/CFSRef.h"
#include "streaming/library/CListener.h"

#include <memory>

namespace Orvix {

class CFileInStream;
class CFileOutStream;

class CFSFileRef : public CFSRef, public CListener {
public:
    bool IsFolder() const override { return false; }

    virtual void OpenForRead() = 0;
    virtual std::unique_ptr<CFileInStream>& GetInStream() = 0;
    virtual void OpenForWrite() = 0;
    virtual std::unique_ptr<CFileOutStream>& GetOutStream() = 0;
    virtual void ResolveMimeType() = 0;
    virtual void SetMimeType(const CString& type) = 0;
    virtual CString GetMimeType() const = 0;
    virtual void ResolveSize() = 0;
    virtual std::uint64_t GetSize() const = 0;

    // Acts on the cache's 'mcOb' about this file; ignores everything else.
    void ListenToMessage(const CMessage& message) override;
};

} // namespace Orvix
