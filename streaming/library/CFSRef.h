// A file named by its path; it announces its changes to its listeners.
#pragma once

#include "streaming/library/CBroadcaster.h"
#include "streaming/library/CString.h"
#include "streaming/library/SFSAttributes.h"
#include "streaming/library/TObjectMessageS.h"

#include <cstdint>
#include <memory>

namespace Orvix {

class CFSRef;
using CFSRefMessage = TObjectMessageS<bool, CFSRef&>;

class CFSRef : public CBroadcaster {
public:
    virtual std::unique_ptr<CFSRef> Clone() const = 0;
    virtual const CString& GetPath() const = 0;
    virtual bool IsFolder() const = 0;
    virtual bool IsEqual(const CFSRef& other) const = 0;
    virtual bool IsLess(const CFSRef& other) const = 0;
    virtual void ResolveAttributes() = 0;
    virtual const SFSAttributes& GetAttributes() const = 0;
    virtual void Delete() = 0;

protected:
    void BroadcastChange(std::uint32_t code, bool value) { Broadcast(CFSRefMessage(code, value, *this)); }
};

} // namespace Orvix
