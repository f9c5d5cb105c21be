/*
 * Builds, serialises and parses lists of byte fields tagged with a 16-bit id. The typed appenders
 * all end in Add, whose two limits let Encode write the count and each size as 16 bits without
 * loss. Decode reverses Encode, but also refuses id 0, which Add lets through. Lookups scan from
 * the front, so repeated ids are kept and the first one answers Data, Text and Integer.
 */
#include "tests/peer/FieldList.h"

#include <stdexcept>

namespace peer {

FieldList& FieldList::Add(std::uint16_t id, Bytes data)
{
    if (data.size() > 0xFFFF)
        throw std::invalid_argument("field over 65535 bytes");
    // Tested before the push: a list of 65534 fields takes one more, a list of 65535 throws and
    // stays as it was.
    if (fields_.size() >= 0xFFFF)
        throw std::invalid_argument("field list over 65535 fields");
    fields_.push_back(Field{id, std::move(data)});
    return *this;
}

FieldList& FieldList::AddText(std::uint16_t id, std::string_view text) { return Add(id, ToBytes(text)); }

FieldList& FieldList::AddInteger(std::uint16_t id, std::uint32_t value)
{
    return value < 0x10000 ? AddU16(id, std::uint16_t(value)) : AddU32(id, value);
}

FieldList& FieldList::AddU8(std::uint16_t id, std::uint8_t value) { return Add(id, Bytes{value}); }

FieldList& FieldList::AddU16(std::uint16_t id, std::uint16_t value)
{
    Bytes b;
    PutU16(b, value);
    return Add(id, std::move(b));
}

FieldList& FieldList::AddU32(std::uint16_t id, std::uint32_t value)
{
    Bytes b;
    PutU32(b, value);
    return Add(id, std::move(b));
}

// The value is the inner list's whole encoding, its count included, so an empty list travels as
// two zero bytes. An inner list that encodes to more than 65535 bytes makes Add throw.
FieldList& FieldList::AddList(std::uint16_t id, const FieldList& inner) { return Add(id, inner.Encode()); }

Bytes FieldList::Encode() const
{
    Bytes out;
    PutU16(out, std::uint16_t(fields_.size()));
    for (const Field& f : fields_) {
        PutU16(out, f.id);
        PutU16(out, std::uint16_t(f.data.size()));
        PutBytes(out, f.data);
    }
    return out;
}

std::optional<FieldList> FieldList::Decode(const Bytes& bytes, std::string* error)
{
    auto fail = [&](std::string why) -> std::optional<FieldList> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() < 2)
        return fail("field list shorter than its count");
    FieldList list;
    const std::size_t count = GetU16(bytes.data());
    std::size_t at = 2;
    for (std::size_t i = 0; i < count; ++i) {
        // `at` never passes the end, so the subtraction cannot wrap below zero.
        if (bytes.size() - at < 4)
            return fail("field " + std::to_string(i + 1) + " of " + std::to_string(count) + ": header runs past the end");
        const std::uint16_t id = GetU16(&bytes[at]);
        const std::size_t size = GetU16(&bytes[at + 2]);
        at += 4;
        if (bytes.size() - at < size)
            return fail("field " + std::to_string(i + 1) + " (id " + std::to_string(id) + "): data runs past the end");
        // Checked after the size, so a field that is both cut short and numbered 0 is reported as
        // cut short.
        if (id == 0)
            return fail("field " + std::to_string(i + 1) + " has id 0");
        list.fields_.push_back(Field{id, Bytes(bytes.begin() + at, bytes.begin() + at + size)});
        at += size;
    }
    if (at != bytes.size())
        return fail(std::to_string(bytes.size() - at) + " bytes after the last field");
    return list;
}

std::size_t FieldList::CountOf(std::uint16_t id) const
{
    std::size_t n = 0;
    for (const Field& f : fields_)
        n += f.id == id;
    return n;
}

const FieldList::Field* FieldList::Find(std::uint16_t id) const
{
    // The pointer leads into this list's own storage, so a later Add may leave it dangling.
    for (const Field& f : fields_)
        if (f.id == id)
            return &f;
    return nullptr;
}

std::vector<const FieldList::Field*> FieldList::FindAll(std::uint16_t id) const
{
    std::vector<const Field*> out;
    for (const Field& f : fields_)
        if (f.id == id)
            out.push_back(&f);
    return out;
}

Bytes FieldList::Data(std::uint16_t id) const
{
    const Field* f = Find(id);
    return f ? f->data : Bytes{};
}

std::string FieldList::Text(std::uint16_t id) const { return ToText(Data(id)); }

std::optional<std::uint32_t> FieldList::Integer(std::uint16_t id) const
{
    const Field* f = Find(id);
    if (!f)
        return std::nullopt;
    // The stored size alone picks the width; no type is recorded. Empty and 3-byte fields give
    // nullopt.
    switch (f->data.size()) {
    case 1: return f->data[0];
    case 2: return GetU16(f->data.data());
    case 4: return GetU32(f->data.data());
    default: return std::nullopt;
    }
}

std::string Describe(const FieldList& list)
{
    std::string out = "{";
    for (std::size_t i = 0; i < list.Fields().size(); ++i) {
        const auto& f = list.Fields()[i];
        if (i)
            out += ", ";
        out += std::to_string(f.id) + ": " + Hex(f.data, 32);
    }
    return out + "}";
}

} // namespace peer
