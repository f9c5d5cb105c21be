// The product header lines ("key:value", at most 255 characters each, at most
// 250 of them, oldest first) sent with the client's HTTP requests and kept
// behind the preferences record. Keys compare without regard to ASCII case.
//
// Block in the preferences file, big-endian:
//   version 2: u16 2, u32 count, count x {u8 length, text}
//   version 1 (read only): u16 1, u32 count,
//     count x {u32 length, text of CR LF lines, pstring, pstring}
#pragma once

#include "framework/base/CPtrList.h"
#include "framework/base/SFileRef.h"
#include "framework/base/UTypes.h"

class CHttpIDList {
public:
    static constexpr Uint32 kMaxEntries = 250;

    CHttpIDList() = default;
    virtual ~CHttpIDList();
    CHttpIDList(const CHttpIDList&) = delete;
    CHttpIDList& operator=(const CHttpIDList&) = delete;

    // Replaces every entry of the same key; "key:" alone only removes the key.
    // False for a null or empty string or one without ':'.
    bool Add(CPstr entry);
    // Each CR LF ended line (its first 255 bytes) goes through Add.
    void AddLines(const void* text, Uint32 length);
    // The entries as length-prefixed strings (owned by the list).
    const CPtrList& GetList() const { return mList; }
    void Clear();

    bool Write(SFileRef* file, Uint32 offset) const;
    // Stops at the first short read (false), keeping what was read.
    bool Read(SFileRef* file, Uint32 offset);

private:
    void Append(Uint8* entry);

    CPtrList mList;
};
