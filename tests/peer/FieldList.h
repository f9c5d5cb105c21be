// A transaction's field list as the peer writes and reads it:
//   u16 count, then count times { u16 id, u16 size, size bytes }, big-endian.
// Decoding is strict (exact length, no truncated field) so that the peer can
// report a client that sends a malformed list.
#pragma once

#include "tests/peer/PeerBytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace peer {

class FieldList {
public:
    struct Field {
        std::uint16_t id = 0;
        Bytes data;
        bool operator==(const Field&) const = default;
    };

    FieldList() = default;

    // Appenders throw std::invalid_argument for data over 65535 bytes or a
    // list over 65535 fields; hostile tests that need such bytes send raw data.
    FieldList& Add(std::uint16_t id, Bytes data);
    FieldList& AddText(std::uint16_t id, std::string_view text);
    // 2 bytes below 0x10000, else 4, as the protocol writes integers.
    FieldList& AddInteger(std::uint16_t id, std::uint32_t value);
    FieldList& AddU8(std::uint16_t id, std::uint8_t value);
    FieldList& AddU16(std::uint16_t id, std::uint16_t value);
    FieldList& AddU32(std::uint16_t id, std::uint32_t value);
    // Another field list as the value (accounts travel so).
    FieldList& AddList(std::uint16_t id, const FieldList& inner);

    Bytes Encode() const;
    // nullopt when the bytes are not exactly one well-formed list; *error says why.
    static std::optional<FieldList> Decode(const Bytes& bytes, std::string* error = nullptr);

    const std::vector<Field>& Fields() const { return fields_; }
    std::size_t Count() const { return fields_.size(); }
    bool Empty() const { return fields_.empty(); }
    std::size_t CountOf(std::uint16_t id) const;

    bool Has(std::uint16_t id) const { return Find(id) != nullptr; }
    const Field* Find(std::uint16_t id) const;               // first with the id
    std::vector<const Field*> FindAll(std::uint16_t id) const; // in list order
    Bytes Data(std::uint16_t id) const;                      // empty when absent
    std::string Text(std::uint16_t id) const;                // empty when absent
    // A 1-, 2- or 4-byte big-endian value; nullopt when absent or of another size.
    std::optional<std::uint32_t> Integer(std::uint16_t id) const;

    bool operator==(const FieldList&) const = default;

private:
    std::vector<Field> fields_;
};

// Readable form for test failure messages: "{105: 9E 90, 160: 00 BE}".
std::string Describe(const FieldList& list);

} // namespace peer
