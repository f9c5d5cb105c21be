// Failures of the object cache.
#pragma once

#include "streaming/library/CException.h"

namespace Orvix {

class CPersistenceException : public COperationException {
public:
    using COperationException::COperationException;
};

} // namespace Orvix
