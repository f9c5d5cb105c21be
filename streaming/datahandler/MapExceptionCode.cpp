#include "streaming/datahandler/MapExceptionCode.h"

namespace Orvix {

ComponentResult MapExceptionCode(std::uint32_t code, ComponentResult defaultResult)
{
    switch (code) {
    case 0x20000: return kMemFullErr;
    case 0x3000c: return kDiskFullErr;
    case 0x40005:
    case 0x40007:
    case 0x40008: return kOpenErr;
    case 0x4000a: return kReadErr;
    default: return defaultResult;
    }
}

} // namespace Orvix
