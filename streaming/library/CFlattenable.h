// An object that rebuilds itself from a stream while its bytes arrive: it
// listens to the stream's buffer and reads on each 'Drcv'. Nothing in the
// program makes one yet.
#pragma once

#include "streaming/library/CInStream.h"
#include "streaming/library/CListener.h"

#include <memory>

namespace Orvix {

class CFlattenable : public CListener {
public:
    CFlattenable() = default;
    ~CFlattenable() override;

    // Throws CStreamException (3, operation 1) when none is attached.
    CInStream& GetStream() const;
    // Takes the stream and listens to its buffer.
    void SetStream(std::unique_ptr<CInStream>& stream);

    // Drops the stream when its buffer reports 'DCls'.
    void ListenToMessage(const CMessage& message) override;
    virtual void Unflatten(std::unique_ptr<CInStream>& stream) = 0;

private:
    std::unique_ptr<CInStream> mStream;
};

} // namespace Orvix
