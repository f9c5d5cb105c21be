/*
 * Turns what other X programs write into properties, client messages and selections into checked
 * values, and gives an empty, refused or failed result when the data does not fit. Readers of
 * format-32 properties share one helper that validates the sizes and yields 32-bit values from
 * 4-byte or 8-byte items; range checks then work on its output. The settings block is walked by a
 * cursor, and one malformed entry rejects the whole block. Only IncomingText keeps state between
 * calls: Begin starts a transfer, and Piece carries an INCR one on to its end.
 */
#include "platform/display_properties.h"

#include "platform/xdnd.h"

#include <cstdint>
#include <cstring>

namespace platform::display {

namespace {

// Format-32 items as unsigned values; nothing when the property is not
// format 32, too short for count items, or has fewer items than count.
bool Items32(const PropertyData& p, std::size_t count, std::uint64_t* out)
{
    if (p.format != 32 || !p.bytes || p.items < count)
        return false;
    if (p.itemBytes != 4 && p.itemBytes != 8)
        return false;
    // Divides, as items times itemBytes could overflow. 20 bytes of 8-byte items hold 2, so a
    // count of 3 is refused before anything is read.
    if (p.size / p.itemBytes < p.items)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (p.itemBytes == 8) {
            std::uint64_t v;
            std::memcpy(&v, p.bytes + i * 8, 8);
            // The mask makes both widths agree: -1 in an 8-byte long gives 4294967295, the same as
            // four bytes of FF.
            out[i] = v & 0xFFFFFFFFu; // a CARDINAL in a long
        } else {
            std::uint32_t v;
            std::memcpy(&v, p.bytes + i * 4, 4);
            out[i] = v;
        }
    }
    return true;
}

// Cursor over bytes in either byte order. U32 and U16 check nothing, so Has must come first; at
// may not pass size, or the subtraction in Has would wrap and let any length through.
struct Reader {
    const std::uint8_t* p;
    std::size_t size, at = 0;
    bool msb = false;
    bool Has(std::size_t n) const { return n <= size - at; }
    std::uint32_t U32()
    {
        const std::uint8_t* b = p + at;
        at += 4;
        return msb ? (std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3])
                   : (std::uint32_t(b[3]) << 24 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[1]) << 8 | b[0]);
    }
    std::uint16_t U16()
    {
        const std::uint8_t* b = p + at;
        at += 2;
        return msb ? std::uint16_t(b[0] << 8 | b[1]) : std::uint16_t(b[1] << 8 | b[0]);
    }
};

std::size_t Pad4(std::size_t n)
{
    return (n + 3) & ~std::size_t(3);
}

} // namespace

std::size_t PropertyReplyBytes(int format, std::size_t items, std::size_t itemBytes)
{
    const std::size_t unit = format == 32 ? itemBytes : format == 16 ? 2 : format == 8 ? 1 : 0;
    if (unit == 0 || items > SIZE_MAX / unit)
        return 0;
    return items * unit;
}

bool ReadWindowManagerCheck(const PropertyData& p)
{
    std::uint64_t window = 0;
    return Items32(p, 1, &window);
}

bool IsManagerOf(std::uint64_t messageType, int format, const long words[5], std::uint64_t managerAtom,
                 std::uint64_t selection)
{
    return messageType == managerAtom && format == 32 && selection != 0 &&
           (static_cast<std::uint64_t>(words[1]) & 0xFFFFFFFFu) == selection;
}

ProtocolMessage ReadProtocolMessage(std::uint64_t messageType, int format, const long words[5], std::uint64_t window,
                                    const ProtocolAtoms& atoms)
{
    ProtocolMessage m;
    if (messageType != atoms.protocols || format != 32 || atoms.protocols == 0)
        return m;
    // Words are 32-bit values in the library's longs.
    const std::uint64_t protocol = static_cast<std::uint64_t>(words[0]) & 0xFFFFFFFFu;
    m.time = std::uint32_t(static_cast<std::uint64_t>(words[1]) & 0xFFFFFFFFu);
    // Tested first because atoms left unset are 0 too: a zero word would otherwise match a missing
    // deleteWindow and read as a close request.
    if (protocol == 0)
        m.kind = ProtocolMessage::Kind::None;
    else if (protocol == atoms.deleteWindow)
        m.kind = ProtocolMessage::Kind::Delete;
    else if (protocol == atoms.takeFocus)
        m.kind = ProtocolMessage::Kind::TakeFocus;
    else if (protocol == atoms.ping && (static_cast<std::uint64_t>(words[2]) & 0xFFFFFFFFu) == window && window != 0)
        m.kind = ProtocolMessage::Kind::Ping;
    return m;
}

std::vector<unsigned long> ReadTypeList(const PropertyData& p, std::uint64_t type, std::uint64_t atomType)
{
    if (type != atomType || p.items == 0)
        return {};
    // Bounds the copy to the fixed array below; types past kMaxTypes are dropped, not an error.
    const std::size_t n = p.items < xdnd::kMaxTypes ? p.items : xdnd::kMaxTypes;
    std::uint64_t atoms[xdnd::kMaxTypes];
    if (!Items32(p, n, atoms))
        return {};
    return std::vector<unsigned long>(atoms, atoms + n);
}

std::optional<long> ReadXdndAware(const PropertyData& p, std::uint64_t type, std::uint64_t atomType)
{
    std::uint64_t version = 0;
    if (type != atomType || !Items32(p, 1, &version))
        return std::nullopt;
    // Back to signed: FFFFFFFF becomes -1 and counts as too old, not as a huge version cut down to
    // ours.
    const long v = std::int32_t(std::uint32_t(version));
    if (v < xdnd::kOldestVersion)
        return 0;
    return v < xdnd::kVersion ? v : xdnd::kVersion;
}

SelectionAnswer AnswerSelection(const SelectionRequest& r, bool ours, std::uint64_t targetsAtom,
                                const std::vector<std::uint64_t>& offered)
{
    SelectionAnswer a;
    a.property = r.property == 0 ? r.target : r.property;
    if (!ours || r.target == 0)
        return a;
    if (r.target == targetsAtom) {
        a.kind = SelectionAnswer::Kind::Targets;
        return a;
    }
    for (std::size_t i = 0; i < offered.size(); ++i)
        if (offered[i] == r.target) {
            a.kind = SelectionAnswer::Kind::Offer;
            a.offer = i;
            return a;
        }
    return a;
}

std::optional<Insets> ReadFrameExtents(const PropertyData& p)
{
    std::uint64_t v[4];
    if (!Items32(p, 4, v))
        return std::nullopt;
    for (std::uint64_t x : v)
        if (x >= 10000)
            return std::nullopt;
    // The property runs left, right, top, bottom but Insets left, top, right, bottom, hence the
    // swapped indexes: 1, 2, 24, 4 gives top 24 and right 2.
    return Insets{std::int32_t(v[0]), std::int32_t(v[2]), std::int32_t(v[1]), std::int32_t(v[3])};
}

std::optional<Rect> ReadWorkArea(const PropertyData& p)
{
    std::uint64_t v[4];
    if (!Items32(p, 4, v))
        return std::nullopt;
    const auto x = std::int32_t(std::uint32_t(v[0])), y = std::int32_t(std::uint32_t(v[1]));
    // These limits keep the sums below within 200000, far from overflow. x and y may be negative;
    // 0, 27, 1920, 1053 gives right 1920 and bottom 1080.
    if (v[2] == 0 || v[3] == 0 || v[2] > 100000 || v[3] > 100000 || x < -100000 || x > 100000 || y < -100000 ||
        y > 100000)
        return std::nullopt;
    return Rect{x, y, x + std::int32_t(v[2]), y + std::int32_t(v[3])};
}

std::vector<std::uint64_t> ReadAtomList(const PropertyData& p)
{
    std::vector<std::uint64_t> atoms;
    const std::size_t n = p.items < 64 ? p.items : 64;
    atoms.resize(n);
    if (n == 0 || !Items32(p, n, atoms.data()))
        return {};
    return atoms;
}

std::optional<DesktopSettings> ReadXSettings(const std::uint8_t* bytes, std::size_t size)
{
    if (!bytes || size < 12 || (bytes[0] != 0 && bytes[0] != 1))
        return std::nullopt;
    Reader r{bytes, size};
    r.msb = bytes[0] == 1;
    r.at = 4;
    r.U32(); // serial
    const std::uint32_t count = r.U32();
    DesktopSettings out;
    // The count is only a claim: each round needs bytes left, so one that is too large stops at
    // the end of the data with nullopt.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!r.Has(4))
            return std::nullopt;
        const std::uint8_t type = bytes[r.at];
        r.at += 2;
        const std::uint16_t nameLength = r.U16();
        // Names are padded to four bytes: the 19 of Net/DoubleClickTime take up 20. Skipping just
        // 19 would misread all that follows.
        if (!r.Has(Pad4(nameLength)))
            return std::nullopt;
        const std::string name(reinterpret_cast<const char*>(bytes + r.at), nameLength);
        r.at += Pad4(nameLength);
        if (!r.Has(4))
            return std::nullopt;
        r.U32(); // last-change serial
        if (type == 0) {
            if (!r.Has(4))
                return std::nullopt;
            const auto value = std::int32_t(r.U32());
            // A time outside 1 to 60000 becomes 0, the same as an absent setting.
            const std::uint32_t ms = value > 0 && value <= 60000 ? std::uint32_t(value) : 0;
            if (name == "Net/DoubleClickTime")
                out.doubleClickMs = ms;
            else if (name == "Net/CursorBlinkTime")
                out.caretBlinkMs = ms;
        } else if (type == 1) {
            if (!r.Has(4))
                return std::nullopt;
            const std::uint32_t length = r.U32();
            // The plain comparison comes first: where size_t has 32 bits, Pad4 of a length near
            // the top would wrap to 0 and pass.
            if (length > size || !r.Has(Pad4(length)))
                return std::nullopt;
            r.at += Pad4(length);
        } else if (type == 2) {
            if (!r.Has(8))
                return std::nullopt;
            r.at += 8;
        } else {
            // An unknown type has no known length, so the next entry cannot be found.
            return std::nullopt;
        }
    }
    return out;
}

std::optional<DesktopSettings> ReadXSettings(const PropertyData& p)
{
    if (p.format != 8 || p.items > p.size)
        return std::nullopt;
    return ReadXSettings(p.bytes, p.items);
}

IncomingText::Step IncomingText::Append(const PropertyData& p)
{
    if (p.format != 8 || (p.size && !p.bytes) || p.items > p.size) {
        mText.clear();
        return mStatus = Step::Failed;
    }
    // mText never exceeds the limit, so the subtraction cannot wrap. Success leaves mStatus alone;
    // Begin and Piece decide when the text is done.
    if (p.items > kMaxSelectionBytes - mText.size()) {
        mText.clear();
        return mStatus = Step::Failed;
    }
    mText.append(reinterpret_cast<const char*>(p.bytes), p.items);
    return Step::More;
}

IncomingText::Step IncomingText::Begin(bool incr, const PropertyData& p)
{
    mText.clear();
    mStatus = Step::More;
    if (incr) {
        // The announced size is only a lower bound; a larger one than we take fails now.
        std::uint64_t announced = 0;
        // An announcement that cannot be read is no failure: Append enforces the limit on what
        // really arrives.
        if (Items32(p, 1, &announced) && announced > kMaxSelectionBytes)
            return mStatus = Step::Failed;
        return mStatus;
    }
    if (Append(p) == Step::Failed)
        return mStatus;
    return mStatus = Step::Done;
}

IncomingText::Step IncomingText::Piece(const PropertyData& p)
{
    // Done and Failed stay until the next Begin, so late pieces neither add text nor revive a
    // failed transfer.
    if (mStatus != Step::More)
        return mStatus;
    if (p.items == 0 && p.format == 8)
        return mStatus = Step::Done;
    Append(p);
    return mStatus;
}

} // namespace platform::display
