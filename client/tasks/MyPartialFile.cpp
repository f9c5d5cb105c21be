/*
 * Takes a download's partial file from its suffixed name to its end: Complete checks and renames
 * it, while Release gives up the reference and removes an unfinished file that is empty.
 */
#include "client/tasks/MyPartialFile.h"

#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"

#include <cstring>

namespace {

constexpr Uint8 kSuffix[] = {'.', 'm', 'p', 'f'};

} // namespace

void MyPartialFile::AppendSuffix(Uint8* name)
{
    Uint32 n = name[0];
    // The length byte is full at 255, so a name of 253 characters gets only ".m", which
    // StripSuffix then leaves alone.
    for (Uint8 c : kSuffix)
        if (n < 255)
            name[++n] = c;
    name[0] = Uint8(n);
}

bool MyPartialFile::StripSuffix(Uint8* name)
{
    if (name[0] < 4 || std::memcmp(name + 1 + name[0] - 4, kSuffix, 4) != 0)
        return false;
    name[0] = Uint8(name[0] - 4);
    return true;
}

void MyPartialFile::Complete(SFileRef* file, Uint8* name)
{
    UFileSys::ProcessUnflatten(file, nullptr, 0);
    if (!UFileSys::IsUnflattenDataComplete(file))
        Fail(kErrorClassGeneral, kErrorCorruptData);
    Uint8 own[256];
    if (!name) {
        UFileSys::GetName(file, own, nullptr);
        name = own;
    }
    if (StripSuffix(name)) {
        UFileSys::StopTransfer(file);
        UFileSys::SetName(file, name);
    }
}

void MyPartialFile::Release(SFileRef*& file, bool finished, Uint8* cutFlag)
{
    if (!file)
        return;
    if (!finished) {
        if (cutFlag)
            *cutFlag = 1;
        // Closing and deleting are best effort: an exception here must not keep the reference from
        // being disposed below.
        try {
            UFileSys::Close(file);
            if (UFileSys::GetSize(file) == 0)
                UFileSys::Delete(file);
        } catch (...) {
        }
    }
    UFileSys::Dispose(file);
    // With null here, a second Release of the same reference does nothing.
    file = nullptr;
}
