// The one writer and the one parser of the movie data reference text.
//
// The writer percent-encodes '%', '&', '=', '/' and every byte outside
// graphic ASCII in the texts, so a name holding "&tempfile=" stays one value. The
// parser takes a key only at the start of its segment, decodes the values
// and bounds every field; a reference it cannot serve gives false.
#pragma once

#include "streaming/datahandler/SDataRef.h"

#include <cstddef>
#include <string>

namespace Orvix {

constexpr char kDataRefScheme[] = "mirolan://";
constexpr std::size_t kDataRefTextLimit = 4096;
constexpr std::size_t kDataRefFieldLimit = 255;
constexpr std::size_t kTempFileNameLimit = 31;

std::string WriteDataRef(const SDataRef& ref);
// text: the reference's 8-bit bytes up to (not including) its zero byte.
bool ParseDataRef(const std::string& text, SDataRef& out);
// A name that can only mean a file directly in its folder: not empty, no
// '/', no NUL, not "." or "..", at most 31 bytes.
bool IsPlainFileName(const std::string& name);

} // namespace Orvix
