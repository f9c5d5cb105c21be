// Readers of the window properties and selections other programs write: the
// window manager's frame extents, work area and window state, the desktop's
// XSETTINGS, and selection text arriving whole or in INCR pieces. Each
// checks format, item size and count before it reads; they take bytes, so
// they run without a display (and under the fuzzer).
#pragma once

#include "platform/display.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::display {

// A property as the display library hands it: format 8, 16 or 32, the item
// count, and the bytes, where format-32 items take itemBytes each (the
// library's long).
struct PropertyData {
    int format = 0;
    std::size_t items = 0;
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    std::size_t itemBytes = sizeof(long);
};

// The bytes a property reply holds as the display library hands it: items
// of 1, 2 or itemBytes bytes by format, 0 for a format it does not have.
std::size_t PropertyReplyBytes(int format, std::size_t items, std::size_t itemBytes = sizeof(long));

// _NET_SUPPORTING_WM_CHECK on the root: a window manager runs when it names a window.
bool ReadWindowManagerCheck(const PropertyData& p);
// The MANAGER client message on the root: whether it announces a new owner
// of the selection (word 1), such as _XSETTINGS_S0.
bool IsManagerOf(std::uint64_t messageType, int format, const long words[5], std::uint64_t managerAtom,
                 std::uint64_t selection);

// A WM_PROTOCOLS client message the window manager sends a window: the
// protocol in word 0, the server time in word 1 and, for a ping, the window
// it is about in word 2 (which must be the window it came to).
struct ProtocolAtoms {
    std::uint64_t protocols = 0, deleteWindow = 0, takeFocus = 0, ping = 0;
};
struct ProtocolMessage {
    enum class Kind { None, Delete, TakeFocus, Ping };
    Kind kind = Kind::None;
    std::uint32_t time = 0;
};
ProtocolMessage ReadProtocolMessage(std::uint64_t messageType, int format, const long words[5], std::uint64_t window,
                                    const ProtocolAtoms& atoms);

// _NET_FRAME_EXTENTS: four CARDINALs left, right, top, bottom, each below 10000.
std::optional<Insets> ReadFrameExtents(const PropertyData& p);
// _NET_WORKAREA: the first desktop's x, y, width, height; an empty area is refused.
std::optional<Rect> ReadWorkArea(const PropertyData& p);
// _NET_WM_STATE and other atom lists (at most 64 atoms are kept).
std::vector<std::uint64_t> ReadAtomList(const PropertyData& p);

// XdndTypeList and XdndAware: format-32 ATOM properties (type is the
// property's type, atomType the display's ATOM).
std::vector<unsigned long> ReadTypeList(const PropertyData& p, std::uint64_t type, std::uint64_t atomType);
// The XDND version a window takes drags of: nullopt when it is not aware
// (look further down), 0 when its version is too old (no target there).
std::optional<long> ReadXdndAware(const PropertyData& p, std::uint64_t type, std::uint64_t atomType);

// A request for a selection we may own, as numbers: what to answer.
struct SelectionRequest {
    std::uint64_t selection = 0, target = 0, property = 0, owner = 0;
};
struct SelectionAnswer {
    enum class Kind { Refuse, Targets, Offer };
    Kind kind = Kind::Refuse;
    std::uint64_t property = 0; // where the answer goes (the target when the request named none)
    std::size_t offer = 0;      // which of the offered targets (Offer)
};
// ours: the selection is ours and owner names our window; offered: the
// targets we can convert to, besides TARGETS.
SelectionAnswer AnswerSelection(const SelectionRequest& r, bool ours, std::uint64_t targetsAtom,
                                const std::vector<std::uint64_t>& offered);

// The XSETTINGS values the program uses, 0 when absent.
struct DesktopSettings {
    std::uint32_t doubleClickMs = 0;
    std::uint32_t caretBlinkMs = 0;
};
std::optional<DesktopSettings> ReadXSettings(const std::uint8_t* bytes, std::size_t size);
// The _XSETTINGS_SETTINGS property: format 8, its bytes as above.
std::optional<DesktopSettings> ReadXSettings(const PropertyData& p);

// Selection text as it arrives: one reply, or INCR's pieces ended by an
// empty one. More than kMaxSelectionBytes fails.
class IncomingText {
public:
    enum class Step { More, Done, Failed };
    // The first reply; incr when its type was INCR (its bytes then announce a size).
    Step Begin(bool incr, const PropertyData& p);
    Step Piece(const PropertyData& p);
    Step GetStatus() const { return mStatus; }
    std::string Take() { return std::move(mText); }

private:
    Step Append(const PropertyData& p);
    Step mStatus = Step::More;
    std::string mText;
};

} // namespace platform::display
