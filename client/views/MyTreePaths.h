// Protocol paths of the rows of a tree whose root is a window's folder or
// bundle (base: its path, null for the server's root): {u16 level count,
// levels {u16 0, u8 length, name}}, big-endian. The file and news category
// trees share them; isContainer tells a folder or bundle row by its item.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/base/UTypes.h"

namespace MyTreePaths {

inline Uint32 Be16(const Uint8* p) { return Uint32(p[0] << 8 | p[1]); }

// A new block: base followed by the names from the top down to the
// container row at row (another row stands for the container holding it,
// and row is moved there; 0 is base itself, a copy or null). Null when a
// path cannot be made.
template <class Tree, class IsContainer>
Uint8* PathOfRow(const Tree& tree, Uint32& row, const Uint8* base, Uint32 baseLength, IsContainer isContainer,
                 Uint32& outLength)
{
    outLength = 0;
    auto copyBase = [&]() -> Uint8* {
        if (!base)
            return nullptr;
        outLength = baseLength;
        return static_cast<Uint8*>(UMemory::NewCopy(base, baseLength));
    };
    if (row == 0)
        return copyBase();
    const auto* item = tree.GetItem(row);
    if (!item)
        return nullptr;
    if (!isContainer(*item)) {
        row = tree.GetParentIndex(row);
        if (row == 0)
            return copyBase();
        if (!tree.GetItem(row))
            return nullptr;
    }
    const Uint32 prefix = base ? baseLength : 2;
    Uint32 total = prefix, levels = 0;
    for (Uint32 n = row; n; n = tree.GetParentIndex(n)) {
        total += tree.GetItem(n)->nameLength + 3;
        ++levels;
    }
    if (total < 6)
        return nullptr;
    auto* path = static_cast<Uint8*>(UMemory::NewClear(total));
    if (base)
        UMemory::Copy(path, base, prefix);
    const Uint32 count = Be16(path) + levels;
    path[0] = Uint8(count >> 8);
    path[1] = Uint8(count);
    Uint32 end = total;
    for (Uint32 n = row; n; n = tree.GetParentIndex(n)) {
        const auto* level = tree.GetItem(n);
        const Uint32 start = end - (level->nameLength + 3);
        if (start < prefix) {
            UMemory::Dispose(path);
            return nullptr;
        }
        path[start + 2] = level->nameLength;
        UMemory::Copy(path + start + 3, level->Name(), level->nameLength);
        end = start;
    }
    outLength = total;
    return path;
}

// The container row whose path is path, found level by level below base
// (0 and true for base itself); false when a level is missing or the path
// is not inside base. Lengths from outside are checked before use.
template <class Tree, class IsContainer>
bool FindRow(const Tree& tree, const Uint8* path, Uint32 length, const Uint8* base, Uint32 baseLength,
             IsContainer isContainer, Uint32& outRow)
{
    outRow = 0;
    if (!path || length == 0)
        return base == nullptr;
    if (length < 6)
        return false;
    Uint32 levels = Be16(path), at = 2;
    if (base) {
        if (length < baseLength || baseLength < 2 || !UMemory::Equal(path + 2, base + 2, baseLength - 2))
            return false;
        const Uint32 baseLevels = Be16(base);
        if (levels < baseLevels)
            return false;
        levels -= baseLevels;
        at = baseLength;
    }
    Uint32 current = 0;
    for (Uint32 i = 0; i < levels; ++i) {
        if (tree.GetChildCount(current) == 0 || at + 3 > length)
            return false;
        const Uint32 nameLength = path[at + 2];
        if (nameLength == 0 || at + 3 + nameLength > length)
            return false;
        const Uint8* name = path + at + 3;
        Uint32 child = current + 1, found = 0;
        auto* item = tree.GetItem(child);
        for (;;) {
            if (item && isContainer(*item) && item->nameLength == nameLength
                && UMemory::Equal(item->Name(), name, nameLength)) {
                found = child;
                break;
            }
            if (!tree.GetNextItem(&item, &child, true))
                break;
        }
        if (!found)
            return false;
        current = found;
        at += 3 + nameLength;
    }
    outRow = current;
    return true;
}

} // namespace MyTreePaths
