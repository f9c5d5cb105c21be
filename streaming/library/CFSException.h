// Failures of local files and file references: the operation and the path.
#pragma once

#include "streaming/library/CException.h"

namespace Orvix {

class CFSException : public COperationException {
public:
    CFSException(std::uint32_t code, std::uint32_t osError, std::uint8_t operation, CString path)
        : COperationException(code, osError, operation), mPath(std::move(path)) {}
    CFSException(const CException& caught, std::uint8_t operation, CString path)
        : COperationException(caught, operation), mPath(std::move(path)) {}

    const CString& Path() const { return mPath; }

private:
    CString mPath;
};

} // namespace Orvix
