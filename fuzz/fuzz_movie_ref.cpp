// The movie data reference parser over arbitrary text: every field it gives
// is bounded and a temporary file it accepts is a plain name; what it
// accepts, written again, parses to the same fields.
#include "fuzz/FuzzReached.h"
#include "streaming/datahandler/DataRefText.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    Orvix::SDataRef ref;
    if (!Orvix::ParseDataRef(text, ref))
        return 0;
    FuzzReached();
    if (!Orvix::IsPlainFileName(ref.tempFile) || ref.host.empty() || ref.host.size() > Orvix::kDataRefFieldLimit ||
        ref.path.size() > Orvix::kDataRefFieldLimit || ref.mimeType.size() > Orvix::kDataRefFieldLimit)
        __builtin_trap();
    Orvix::SDataRef again;
    if (!Orvix::ParseDataRef(Orvix::WriteDataRef(ref), again) || again.host != ref.host || again.path != ref.path ||
        again.tempFile != ref.tempFile || again.mimeType != ref.mimeType || again.port != ref.port ||
        again.fileSize != ref.fileSize || again.refNum != ref.refNum || again.fileType != ref.fileType)
        __builtin_trap();
    return 0;
}
