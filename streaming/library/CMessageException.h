// Failures of listeners, broadcasters and message handling.
#pragma once

#include "streaming/library/CException.h"

namespace Orvix {

class CMessageException : public COperationException {
public:
    using COperationException::COperationException;
};

} // namespace Orvix
