// Failures of streams and stream buffers.
#pragma once

#include "streaming/library/CException.h"

namespace Orvix {

class CStreamException : public COperationException {
public:
    using COperationException::COperationException;
};

} // namespace Orvix
