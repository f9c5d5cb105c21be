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
    while (buffer->Available() >= 8) {
        Entry e;
        buffer->ReadValue(&e.first, 4);
        buffer->ReadValue(&e.second, 4);
        mEntries.push_back(e);
    }
    if (buffer->IsEOF())
        buffer->Close();
}

} // namespace Orvix
