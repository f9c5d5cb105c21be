// The type and creator codes and the kind text a file is served with, by
// its name's extension (any case), as a server tells them in a listing and
// in Get Info: pictures and movies as such, so that a client shows and
// previews them so; text and anything else as text. The codes are those the
// client gives its own uploads of such names.
//
//   FileKind k = FileKindOf("harbour.jpg"); // "JPEG", "GKON", "JPEG Image"
#pragma once

#include <string>
#include <string_view>

namespace peer {

struct FileKind {
    std::string_view type, creator, text; // type and creator: 4 bytes each
};

FileKind FileKindOf(std::string_view name);

} // namespace peer
