// "Mirolan Prefs" in the "Data" folder: a 784-byte little-endian record,
// then the servers window's tracker block, then the product-header list.
//
//   0 u16 version 7          2 window bits           4..163 ten rectangles
//   164 sound flag block[16] 180 u32 sound bits      184 u16 ~icon
//   186 u16, 188 u32 random  192 u32 CRC-32 of 184..191 (guard seed)
//   196..211 four u32 statistics                     212, 213 option bits
//   216 auto response[128]   344 user name[32]       377 admin rectangle
//   393 admin split, 394 columns[2]                  505 four fonts of 14
//   561 SOCKS text[128]      689, 721 reserved texts[32]
//   753..759 option bits, layouts and splits         760..772 column percentages
//   773, 775 u16 servers tree columns                777 zero to 784
//
// Rectangles are four i32 {left, top, right, bottom}; a font is {text colour,
// back colour (three u16 each), u16 size}. Unnamed bytes are zero.
#pragma once

#include "client/app/SMyPrefs.h"
#include "framework/base/SFileRef.h"
#include "framework/base/UTypes.h"

#include <functional>

class CHttpIDList;

// The servers window's part of the file, when it exists.
struct SMyPrefsTrackerHooks {
    // Writes the tracker block at offset; returns its length.
    std::function<Uint32(SFileRef* file, Uint32 offset)> writeTrackers;
    // Reads it at offset with the two stored tree column widths; returns the
    // length it used. Throws when the block is unusable.
    std::function<Uint32(SFileRef* file, Uint32 offset, Uint16 column1, Uint16 column2)> readTrackers;
    std::function<void()> addDefaultTrackers;
};

class CMyPrefsFile {
public:
    static constexpr Uint32 kRecordSize = 784;
    static constexpr Uint16 kVersion = 7;
    static constexpr Uint32 kGuardSeed = 0x6D724C47;
    static const char* const kFileName;

    // The record of prefs; rand16 and rand32 fill the icon guard.
    static void EncodeRecord(const SMyPrefs& prefs, Uint16 rand16, Uint32 rand32, Uint8* out);
    // Applies a record to prefs. False (prefs untouched) when it is short or
    // not version 7. Text lengths above their room are cut to it.
    static bool DecodeRecord(const Uint8* record, Uint32 size, SMyPrefs& ioPrefs);
    // The window bits and the four main windows' rectangles of a record as
    // Read hands it out (the default record too); false when it is short.
    static bool DecodeWindowState(const Uint8* record, Uint32 size, SMyPrefs& ioPrefs);
    // What start-up gets when the file was unusable: the four main windows.
    static void MakeDefaultRecord(Uint8* out);
    // The values an unusable file leaves behind (over the constructor's).
    static void ApplyFailureDefaults(SMyPrefs& ioPrefs);

    // Reads the file: true when the record was taken. rawOut (784 bytes, may be
    // null) gets the record as read, or the default record. Never throws for
    // file problems; a missing, short or other-version file gives the defaults
    // (the default record's window bits and four rectangles included).
    static bool Read(SMyPrefs& ioPrefs, Uint8* rawOut, CHttpIDList* headers, const SMyPrefsTrackerHooks* hooks);
    // Replaces the file whole. A failure while writing the record is thrown
    // and the old file stays; failures in the two blocks behind it are ignored.
    static void Write(const SMyPrefs& prefs, const CHttpIDList* headers, const SMyPrefsTrackerHooks* hooks);
};
