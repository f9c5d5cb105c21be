/*
 * Builds text from 8-bit bytes and edits it as UTF-16 units. The byte constructors and FromPascal
 * all end in AssignText, which replaces the whole content.
 */
#include "streaming/library/CString.h"

#include "streaming/library/CodePage.h"

#include <cstring>

namespace Orvix {

CString::CString(const char* text)
{
    AssignText(reinterpret_cast<const std::uint8_t*>(text), std::uint32_t(std::strlen(text)));
}

CString::CString(const std::uint8_t* bytes, std::uint32_t count) { AssignText(bytes, count); }

// Byte 0 is the count, so 03 41 42 43 gives ABC.
CString CString::FromPascal(const std::uint8_t* counted) { return CString(counted + 1, counted[0]); }

void CString::AssignText(const std::uint8_t* bytes, std::uint32_t count)
{
    *this = DecodeText(bytes, count, kCodePageWindows);
}

CString& CString::Append(const CString& other)
{
    mUnits += other.mUnits;
    return *this;
}

CString& CString::Append(char16_t unit)
{
    mUnits += unit;
    return *this;
}

CString CString::Substring(std::size_t from, std::size_t count) const
{
    // substr throws when from lies beyond the end; this check gives an empty string instead. A
    // count that is too large is cut at the end.
    if (from >= mUnits.size())
        return CString();
    return CString(mUnits.substr(from, count));
}

bool CString::operator<(const CString& other) const
{
    // char16_t is unsigned, so the standard comparison orders by unsigned unit
    return mUnits < other.mUnits;
}

} // namespace Orvix
