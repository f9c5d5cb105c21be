// What the X server hands the X11 backend from other programs, through the
// readers the backend calls. Byte 0 % 10 picks the reader (its high bit is
// left out). The property readers (0 frame extents, 1 work area, 2 window
// state, 4 window manager check, 5 XdndAware, 6 XdndTypeList): byte 1 the
// format, byte 2 the item count the reply claims, for 5 and 6 byte 3 its
// type (4 is ATOM), the rest its items cut to what a reply of that format
// and count holds. Format-32 items come as Xlib hands them (8-byte longs),
// or with byte 0's high bit as 4-byte words, as the answers taken later
// through XCB come; a reader's answer to those must be its answer to the
// same items in longs. 3: XSETTINGS bytes. 7: a selection request, four
// 32-bit words (selection, target, property, owner), whether it is ours, the
// count of offered targets and their words. 8: a client message to the
// root, its type word, format and five words (MANAGER is 1, _XSETTINGS_S0 2).
// 9: a WM_PROTOCOLS message to window 0x400007 the same way (WM_PROTOCOLS
// is 10, WM_DELETE_WINDOW 11, WM_TAKE_FOCUS 12, _NET_WM_PING 13).
#include "fuzz/FuzzReached.h"
#include "platform/display_properties.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace platform::display;

namespace {

std::uint32_t Word(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

constexpr std::uint64_t kAtom = 4;

// The answer of the property reader byte 0 picks, in a form that compares;
// empty when it read nothing.
std::vector<std::uint64_t> Read(std::uint8_t which, const PropertyData& p, std::uint64_t type)
{
    auto box = [](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
        return std::vector<std::uint64_t>{std::uint32_t(a), std::uint32_t(b), std::uint32_t(c), std::uint32_t(d)};
    };
    switch (which) {
    case 0:
        if (const auto e = ReadFrameExtents(p))
            return box(e->left, e->right, e->top, e->bottom);
        return {};
    case 1:
        if (const auto r = ReadWorkArea(p))
            return box(r->left, r->top, r->right, r->bottom);
        return {};
    case 2: return ReadAtomList(p);
    case 4: return ReadWindowManagerCheck(p) ? std::vector<std::uint64_t>{1} : std::vector<std::uint64_t>{};
    case 5: {
        const auto version = ReadXdndAware(p, type, kAtom);
        if (version && (*version < 0 || *version > 5 || (*version > 0 && *version < 3)))
            __builtin_trap(); // a version we do not speak
        return version ? std::vector<std::uint64_t>{1, std::uint64_t(*version)} : std::vector<std::uint64_t>{};
    }
    default: {
        const auto list = ReadTypeList(p, type, kAtom);
        if (list.size() > 64)
            __builtin_trap();
        return {list.begin(), list.end()};
    }
    }
}

// Format-32 items of 4 bytes (as the answers taken through XCB come) read
// as the same items in longs do.
void SameAsLongs(std::uint8_t which, const PropertyData& p, std::uint64_t type,
                 const std::vector<std::uint64_t>& answer)
{
    std::vector<std::uint8_t> longs(p.size / 4 * 8);
    for (std::size_t i = 0; i < p.size / 4; ++i) {
        std::uint32_t word;
        std::memcpy(&word, p.bytes + i * 4, 4);
        const std::uint64_t v = word;
        std::memcpy(longs.data() + i * 8, &v, 8);
    }
    PropertyData twin = p;
    twin.bytes = longs.data();
    twin.size = longs.size();
    twin.itemBytes = 8;
    if (Read(which, twin, type) != answer)
        __builtin_trap();
}

// A 4-byte reply some seed's reader took.
const FuzzMustRun kMustRun{"SameAsLongs"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t which = (data[0] & 0x7F) % 10;
    if (which == 3) {
        if (ReadXSettings(PropertyData{8, size - 1, data + 1, size - 1}))
            FuzzReached();
        return 0;
    }
    if (which == 7) {
        if (size < 19)
            return 0;
        const SelectionRequest r{Word(data + 1), Word(data + 5), Word(data + 9), Word(data + 13)};
        const bool ours = data[17] & 1;
        std::vector<std::uint64_t> offered;
        for (std::size_t at = 19; at + 4 <= size && offered.size() < data[18]; at += 4)
            offered.push_back(Word(data + at));
        const SelectionAnswer a = AnswerSelection(r, ours, 1, offered);
        if (a.kind != SelectionAnswer::Kind::Refuse) {
            FuzzReached();
            if (!ours || (a.kind == SelectionAnswer::Kind::Offer && offered.at(a.offer) != r.target) ||
                a.property == 0)
                __builtin_trap(); // only our selection is answered, with what was asked, somewhere
        }
        return 0;
    }
    if (which == 8 || which == 9) {
        if (size < 26)
            return 0;
        long words[5];
        for (int i = 0; i < 5; ++i)
            words[i] = long(Word(data + 6 + 4 * i));
        if (which == 8) {
            if (IsManagerOf(Word(data + 1), data[5], words, 1, 2))
                FuzzReached();
            return 0;
        }
        constexpr std::uint64_t kWindow = 0x400007;
        const ProtocolMessage m = ReadProtocolMessage(Word(data + 1), data[5], words, kWindow, {10, 11, 12, 13});
        if (m.kind != ProtocolMessage::Kind::None) {
            FuzzReached();
            if (Word(data + 1) != 10 || data[5] != 32 ||
                (m.kind == ProtocolMessage::Kind::Ping && std::uint32_t(words[2]) != kWindow))
                __builtin_trap(); // only a protocol message, a ping only about its window
        }
        return 0;
    }
    const std::size_t head = which >= 5 ? 4 : 3;
    if (size < head)
        return 0;
    PropertyData p;
    p.format = data[1];
    p.items = data[2];
    p.bytes = data + head;
    p.itemBytes = data[0] & 0x80 ? 4 : 8;
    p.size = std::min(size - head, PropertyReplyBytes(p.format, p.items, p.itemBytes));
    const std::uint64_t type = which >= 5 ? data[3] : kAtom;
    const std::vector<std::uint64_t> answer = Read(which, p, type);
    const bool read = !answer.empty();
    if (read && p.format == 32 && p.itemBytes == 4)
        SameAsLongs(which, p, type, answer);
    if (read)
        FuzzReached();
    return 0;
}
