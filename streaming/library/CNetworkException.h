// Failures of TCP connections and addresses: the operation and the address.
#pragma once

#include "streaming/library/CException.h"
#include "streaming/library/CNetAddress.h"

namespace Orvix {

// Each constructor takes the address by value and moves it into the member, so the exception holds
// its own CNetAddress and a handler can read it after the throwing function's locals are gone.
class CNetworkException : public COperationException {
public:
    CNetworkException(std::uint32_t code, std::uint32_t osError, std::uint8_t operation, CNetAddress address)
        : COperationException(code, osError, operation), mAddress(std::move(address)) {}
    CNetworkException(const CException& caught, std::uint8_t operation, CNetAddress address)
        : COperationException(caught, operation), mAddress(std::move(address)) {}

    const CNetAddress& Address() const { return mAddress; }

private:
    CNetAddress mAddress;
};

} // namespace Orvix
