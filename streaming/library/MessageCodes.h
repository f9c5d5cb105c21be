// The message codes of the library.
#pragma once

#include "streaming/library/CMessage.h"

namespace Orvix {

// Gives each kind of message its own 32-bit number, computed at compile time from four characters.
// The case of a letter counts, and a new code must differ from those listed, because two kinds
// with one number could not be told apart by code.
constexpr std::uint32_t kMsgRefLocal = FourCC("RefL");
constexpr std::uint32_t kMsgCreatedData = FourCC("CrDt");
constexpr std::uint32_t kMsgDataReceived = FourCC("Drcv");
constexpr std::uint32_t kMsgDataSent = FourCC("Dsnt");
constexpr std::uint32_t kMsgDataClosed = FourCC("DCls");
constexpr std::uint32_t kMsgInStreamOpened = FourCC("fsIn");
constexpr std::uint32_t kMsgOutStreamOpened = FourCC("fsOt");
constexpr std::uint32_t kMsgSizeResolved = FourCC("fsSz");
constexpr std::uint32_t kMsgTypeResolved = FourCC("fsTy");
constexpr std::uint32_t kMsgAttributesResolved = FourCC("fsRg");
constexpr std::uint32_t kMsgFileDeleted = FourCC("fDel");
constexpr std::uint32_t kMsgCacheHandled = FourCC("fsOb");
constexpr std::uint32_t kMsgCacheObject = FourCC("mcOb");
constexpr std::uint32_t kMsgBroadcasterDied = FourCC("BDed");

} // namespace Orvix
