// How the file and news category views find a row by its name: exactly (in
// either ASCII letter case) for a name given, or holding typed text.
#pragma once

#include "framework/base/UText.h"

#include <vector>

namespace MyRowNames {

// Whether the row's name is name.
template <class Row>
bool IsNamed(const Row& row, CPstr name)
{
    return UText::CompareNoCase(row.Name(), row.nameLength, name + 1, name[0]) == 0;
}

// Whether the row's name holds text; an empty text is held by none.
template <class Row>
bool Holds(const Row& row, CPstr text)
{
    return text && text[0] && UText::SearchNoCase(text + 1, text[0], row.Name(), row.nameLength);
}

// The first of rows (1-based) that matches; 0 for none.
template <class Row, class Match>
Uint32 FirstRow(const std::vector<Row*>& rows, Match match)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i] && match(*rows[i]))
            return Uint32(i + 1);
    return 0;
}

} // namespace MyRowNames
