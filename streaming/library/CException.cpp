#include "streaming/library/CException.h"

#include "streaming/library/OSErrorTable.h"

namespace Orvix {

CException::CException(std::uint32_t code, std::uint32_t osError)
    : mCode(code == kCodeFromOSError ? TranslateOSError(osError) : code), mOSError(osError)
{
}

CString CException::What() const { return CString("WrenframeBug - Unknown failure"); }

} // namespace Orvix
