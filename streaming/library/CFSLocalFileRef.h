// A reference to a file on a local file system.
#pragma once

#include "streaming/library/CFSFileRef.h"

namespace Orvix {

class CFSLocalFileRef : public CFSFileRef {};

} // namespace Orvix
