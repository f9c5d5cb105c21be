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

// _NET_FRAME_EXTENTS: four CARDINALs left, right, top, bottom, each below 10000.
std::optional<Insets> ReadFrameExtents(const PropertyData& p);
// _NET_WORKAREA: the first desktop's x, y, width, height; an empty area is refused.
std::optional<Rect> ReadWorkArea(const PropertyData& p);
// _NET_WM_STATE and other atom lists (at most 64 atoms are kept).
std::vector<std::uint64_t> ReadAtomList(const PropertyData& p);

// The XSETTINGS values the program uses, 0 when absent.
struct DesktopSettings {
    std::uint32_t doubleClickMs = 0;
    std::uint32_t caretBlinkMs = 0;
};
std::optional<DesktopSettings> ReadXSettings(const std::uint8_t* bytes, std::size_t size);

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
