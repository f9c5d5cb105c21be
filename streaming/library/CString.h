// The library's text: UTF-16 code units, compared and ordered by unsigned unit.
#pragma once

#include <cstdint>
#include <string>

namespace Orvix {

// Wraps one std::u16string, so positions and lengths count 16-bit units, not characters: a
// character above U+FFFF takes two. The length is stored, so a zero unit may stand inside the
// text.
class CString {
public:
    static constexpr std::size_t npos = std::u16string::npos;

    CString() = default;
    // 8-bit text, decoded as Windows-1252.
    CString(const char* text);
    // Takes exactly count bytes, so unlike the constructor above it does not stop at a zero byte.
    CString(const std::uint8_t* bytes, std::uint32_t count);
    // A length-prefixed 8-bit string.
    static CString FromPascal(const std::uint8_t* counted);
    explicit CString(std::u16string units) : mUnits(std::move(units)) {}

    void AssignText(const std::uint8_t* bytes, std::uint32_t count);

    std::uint32_t Length() const { return std::uint32_t(mUnits.size()); }
    bool IsEmpty() const { return mUnits.empty(); }
    // Not range-checked: i may be at most Length(), where the standard string gives a zero unit.
    char16_t operator[](std::size_t i) const { return mUnits[i]; }
    const std::u16string& Units() const { return mUnits; }

    CString& Append(const CString& other);
    CString& Append(char16_t unit);
    // Gives npos when the unit does not occur at or after from.
    std::size_t Find(char16_t unit, std::size_t from = 0) const { return mUnits.find(unit, from); }
    std::size_t ReverseFind(char16_t unit) const { return mUnits.rfind(unit); }
    CString Substring(std::size_t from, std::size_t count = npos) const;

    bool operator==(const CString& other) const { return mUnits == other.mUnits; }
    bool operator!=(const CString& other) const { return !(*this == other); }
    bool operator<(const CString& other) const;

private:
    std::u16string mUnits;
};

} // namespace Orvix
