// The flattenable kinds by MIME type.
#pragma once

#include "streaming/library/CFlattenable.h"
#include "streaming/library/CString.h"

#include <memory>

namespace Orvix {

struct SFlattenableFactory {
    const char16_t* mimeType;
    std::unique_ptr<CFlattenable> (*make)();
};

extern const SFlattenableFactory kFlattenableFactories[2];

// Null for a type the table does not name.
std::unique_ptr<CFlattenable> MakeFlattenable(const CString& mimeType);

} // namespace Orvix
