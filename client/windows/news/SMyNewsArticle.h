// One article of a category's article list: a row of the article tree.
//
// The list (field 321), big-endian: u32 not read, u32 count (at most 10,000
// read), two length-prefixed strings skipped, then per article: u32 id,
// the date (u16 year, u16 milliseconds, u32 seconds), u32 parent id (0 for
// a thread's first), u32 flags, u16 flavour count, title and poster
// (length-prefixed), then per flavour a length-prefixed MIME type and the
// u16 size of the article's data in it.
#pragma once

#include "framework/base/SDateStamp.h"
#include "framework/base/UTypes.h"

struct SMyNewsArticle {
    Uint32 id = 0;
    SDateStamp date;
    Uint32 flags = 0;
    Uint32 size = 0; // the flavours' sizes added up
    Uint16 flavourCount = 0;
    Uint8 read = 0; // bit 0
    Uint8 title[32] = {};  // length byte first, at most 31
    Uint8 poster[32] = {}; // length byte first, at most 31
};
