// The library's codes for the host's error numbers: one table of 45 meanings,
// walked in order, the first matching row giving the code.
#pragma once

#include <cstdint>

namespace Orvix {

// Library codes used across the modules.
enum : std::uint32_t {
    kCodeNone = 0,
    kCodeFromOSError = 1,     // constructor argument only
    kCodeMutexFailed = 2,
    kCodeFailed = 3,          // no OS error: missing state, short transfer, foreign exception
    kCodeOutOfMemory = 0x20000,
    kCodeFileNotFound = 0x30000,
    kCodeWriteProtected = 0x30007,
    kCodeFileAlreadyOpen = 0x30016,
    kCodeHostNotResolved = 0x40001,
    kCodeSocketNotCreated = 0x40002,
    kCodeBindFailed = 0x40003,
    kCodeNoReadableCount = 0x40004,
    kCodeWaitFailed = 0x40006,
    kCodeConnectionAborted = 0x4000a,
    kCodeTimeout = 0x60000,
    kCodeThreadFailed = 0x70000,
    kCodeInvalidThread = 0x70001,
};

constexpr int kOSErrorTableRows = 45;

// The code of a host error number; 0 when no row lists it.
std::uint32_t TranslateOSError(std::uint32_t osError);

} // namespace Orvix
