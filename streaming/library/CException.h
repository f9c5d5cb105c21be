// The root of the library's failures: a library code and the host error
// behind it. Code 1 at construction takes the code from the host error.
#pragma once

#include "streaming/library/CString.h"

#include <cstdint>

namespace Orvix {

class CException {
public:
    CException(std::uint32_t code, std::uint32_t osError);
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;
    virtual ~CException() = default;

    virtual CString What() const;

    std::uint32_t Code() const { return mCode; }
    std::uint32_t OSError() const { return mOSError; }

private:
    std::uint32_t mCode;
    std::uint32_t mOSError;
};

// The subclasses of one module add the number of the failed operation.
class COperationException : public CException {
public:
    COperationException(std::uint32_t code, std::uint32_t osError, std::uint8_t operation)
        : CException(code, osError), mOperation(operation) {}
    COperationException(const CException& caught, std::uint8_t operation)
        : CException(caught.Code(), caught.OSError()), mOperation(operation) {}

    std::uint8_t Operation() const { return mOperation; }

private:
    std::uint8_t mOperation;
};

} // namespace Orvix
