// Failures of mutexes and threads.
#pragma once

#include "streaming/library/CException.h"

namespace Orvix {

class CThreadException : public COperationException {
public:
    using COperationException::COperationException;
};

} // namespace Orvix
