#include "streaming/library/CResourceList.h"

#include "streaming/library/Boundary.h"
#include "streaming/library/CMessageException.h"
#include "streaming/library/MessageCodes.h"

namespace Orvix {

void CResourceList::Unflatten(std::unique_ptr<CInStream>& stream)
{
    AtBoundary<CMessageException>(2, [&] {
        SetStream(stream);
        ReadEntries();
    });
}

void CResourceList::ListenToMessage(const CMessage& message)
{
    if (message.Code() == kMsgDataReceived)
        AtBoundary<CMessageException>(2, [&] { ReadEntries(); });
    else
        CFlattenable::ListenToMessage(message);
}

void CResourceList::ReadEntries()
{
    CStreamBuffer* buffer = GetStream().GetBuffer();
    if (!buffer || !buffer->IsOpen())
        return;
    buffer->SetReadThreshold(8);
    mEntries.reserve(mEntries.size() + buffer->Available() / 8);
    for (;;) {
        // every read puts the threshold back to 1; the wish for a whole entry
        // is renewed before each look, so a part entry left behind is
        // completed by the next 'Drcv'
        buffer->SetReadThreshold(8);
        if (buffer->Available() < 8)
            break;
        Entry e;
        buffer->ReadValue(&e.first, 4);
        buffer->ReadValue(&e.second, 4);
        mEntries.push_back(e);
    }
    if (buffer->IsEOF())
        buffer->Close();
}

} // namespace Orvix
