#include "client/app/UMyUtilities.h"

#include "framework/base/UApplication.h"
#include "framework/ui/UMath.h"

namespace {

constexpr int kMaxIdleNesting = 5;
int gIdleNesting = 0;

const char kRandomChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

} // namespace

void UMyUtilities::IdleHook()
{
    if (gIdleNesting >= kMaxIdleNesting)
        return;
    gIdleNesting++;
    try {
        UApplication::ProcessMessages();
    } catch (...) {
        gIdleNesting--;
        throw;
    }
    gIdleNesting--;
}

void UMyUtilities::MakeRandomText(void* buffer, Uint32 length)
{
    Uint8* p = static_cast<Uint8*>(buffer);
    for (Uint32 i = 0; i < length; i++)
        p[i] = Uint8(kRandomChars[UMath::RandomRange(1, 62) - 1]);
}
