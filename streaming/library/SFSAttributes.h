#pragma once

namespace Orvix {

// What a file reference learnt of its file.
struct SFSAttributes {
    bool visible = false;  // the name does not begin with a dot
    bool readable = false; // the attributes were read
    bool writable = false; // the owner may write it
};

} // namespace Orvix
