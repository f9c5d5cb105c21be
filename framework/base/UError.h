// The error record every framework and client failure is thrown as, the
// functions that throw it, and the one table that maps system errors.
#pragma once

#include "framework/base/UTypes.h"

enum {
    kErrorClassGeneral = 1,
    kErrorClassMemory = 3,
    kErrorClassFile = 4,
    kErrorClassResource = 6,
    kErrorClassNetwork = 8,
    kErrorClassImage = 10,
};

enum {
    kErrorFailed = 1,
    kErrorNilArgument = 2,
    kErrorWrongState = 3,
    kErrorNotImplemented = 4,
    kErrorBadVersion = 7,
    kErrorBadFormat = 8,
    kErrorCorruptData = 9,
    kErrorFieldTooLarge = 10,
    kErrorOutOfRange = 11,

    kErrorOutOfMemory = 101,
    kErrorBadSystemHandle = 102,

    // network (class 8)
    kErrorHostNotFound = 101,
    kErrorNotConnected = 102,
    kErrorTransactionTimeout = 111,

    kErrorRezNoReadProc = 100,
    kErrorRezItemNotFound = 101,
    kErrorRezBadMap = 102,
    kErrorRezItemLoaded = 103,
    kErrorRezItemExists = 104,
};

enum {
    kErrorFlagUser = 0x01,
    kErrorFlagSilent = 0x02,
};

struct SError {
    Int16 errClass = 0;
    Int16 code = 0;
    const char* file = nullptr;
    Uint32 line = 0;
    Int32 osError = 0;
    Uint8 flags = 0;

    void Init(Int16 inClass, Int16 inCode);
    void InitFull(Int16 inClass, Int16 inCode, const char* inFile, Uint32 inLine, int flag0, int flag1);
    bool IsSilent() const { return (flags & kErrorFlagSilent) != 0; }

    // Message 1 carries the record as its data, copied byte for byte: it never
    // leaves the process, and file points at a static string.
};

[[noreturn]] void Fail(Int16 inClass, Int16 inCode);
[[noreturn]] void FailSilent(Int16 inClass, Int16 inCode, const char* inFile, Uint32 inLine, int flag0, int flag1);

namespace UError {
    // A host error number (as platform::system reports it) mapped to class
    // and code through the one table; unknown numbers give 1/1.
    void MapOSError(Int32 systemError, Int16& outClass, Int16& outCode);
    [[noreturn]] void ThrowOSError(const char* file, Uint32 line);
    [[noreturn]] void ThrowOSErrorCode(Int32 systemError, const char* file, Uint32 line);
}

#define FailNil(p) do { if (!(p)) Fail(kErrorClassGeneral, kErrorNilArgument); } while (0)
