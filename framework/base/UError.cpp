/*
 * Fills in SError records and throws them by value, and translates host error numbers into the
 * framework's class and code. Fail and FailSilent throw a class and code chosen by the caller.
 * ThrowOSError fetches the last host error and passes it to ThrowOSErrorCode, which maps it
 * through a table built on first use and keeps the raw number in the record.
 */
#include "framework/base/UError.h"

#include "platform/system.h"

#include <algorithm>
#include <iterator>
#include <vector>

void SError::Init(Int16 inClass, Int16 inCode)
{
    *this = SError();
    errClass = inClass;
    code = inCode;
    file = "";
}

// Starts from a blank record, so nothing of an earlier use remains. inFile is kept as a pointer
// and not copied, so it must outlive the thrown error, as a string literal does. Any nonzero flag0
// or flag1 sets its bit.
void SError::InitFull(Int16 inClass, Int16 inCode, const char* inFile, Uint32 inLine, int flag0, int flag1)
{
    *this = SError();
    errClass = inClass;
    code = inCode;
    file = inFile;
    line = inLine;
    flags = Uint8((flag0 ? kErrorFlagUser : 0) | (flag1 ? kErrorFlagSilent : 0));
}

void Fail(Int16 inClass, Int16 inCode)
{
    SError err;
    err.Init(inClass, inCode);
    throw err;
}

// The error is silent only when flag1 is nonzero; with 0 it is shown like any other.
void FailSilent(Int16 inClass, Int16 inCode, const char* inFile, Uint32 inLine, int flag0, int flag1)
{
    SError err;
    err.InitFull(inClass, inCode, inFile, inLine, flag0, flag1);
    throw err;
}

namespace {

struct SErrorMapEntry {
    Int32 systemError;
    Int16 errClass;
    Int16 code;
};

// Sorted by system error so that it can be searched; the platform layer names
// each host error by what it means, not by its number.
std::vector<SErrorMapEntry> BuildTable()
{
    using platform::system::HostError;
    struct Row { HostError err; Int16 errClass; Int16 code; };
    static const Row rows[] = {
        {HostError::FileNotFound, 4, 103},      {HostError::PathNotFound, 4, 102},
        {HostError::AccessDenied, 4, 117},      {HostError::OutOfMemory, 3, 101},
        {HostError::NotSameDevice, 4, 129},     {HostError::WriteProtected, 4, 111},
        {HostError::SharingViolation, 4, 116},  {HostError::NotSupported, 4, 110},
        {HostError::FileExists, 4, 115},        {HostError::DiskFull, 4, 101},
        {HostError::NotImplemented, 4, 110},    {HostError::InvalidName, 4, 119},
        {HostError::NameTooLong, 4, 119},       {HostError::DiskCorrupt, 4, 106},
        {HostError::BadHandle, 3, 102},         {HostError::OutOfRange, 1, 11},
        {HostError::AddressInUse, 8, 112},      {HostError::AddressNotAvailable, 8, 112},
        {HostError::NetworkDown, 8, 106},       {HostError::NetworkUnreachable, 8, 106},
        {HostError::NetworkReset, 8, 106},      {HostError::ConnectionAborted, 8, 100},
        {HostError::ConnectionReset, 8, 100},   {HostError::NoBufferSpace, 8, 100},
        {HostError::AlreadyConnected, 8, 100},  {HostError::NotConnected, 8, 100},
        {HostError::ShutDown, 8, 100},          {HostError::BrokenPipe, 8, 100},
        {HostError::TooManyReferences, 8, 100}, {HostError::TimedOut, 8, 103},
        {HostError::ConnectionRefused, 8, 104}, {HostError::HostDown, 8, 103},
        {HostError::HostUnreachable, 8, 106},   {HostError::HostNotFound, 8, 101},
        {HostError::TryAgain, 8, 101},
    };
    std::vector<SErrorMapEntry> table;
    for (const Row& r : rows) {
        // One meaning can stand for several host numbers, and each gets its own entry with the
        // same class and code.
        for (Int32 number : platform::system::HostErrorNumbers(r.err))
            table.push_back({number, r.errClass, r.code});
    }
    // The numbers come from the host, so the order cannot be written into the rows. MapOSError's
    // binary search fails without this sort.
    std::sort(table.begin(), table.end(), [](const SErrorMapEntry& a, const SErrorMapEntry& b) {
        return a.systemError < b.systemError;
    });
    return table;
}

} // namespace

void UError::MapOSError(Int32 systemError, Int16& outClass, Int16& outCode)
{
    // Built by the first call and shared by later ones; C++ makes this initialization happen once
    // even with several threads.
    static const std::vector<SErrorMapEntry> table = BuildTable();
    auto it = std::lower_bound(table.begin(), table.end(), systemError,
        [](const SErrorMapEntry& e, Int32 v) { return e.systemError < v; });
    // lower_bound gives the first entry not below the number, which may be a different one or the
    // end. With entries 2 and 13, a search for 5 lands on 13 and falls through to the general
    // error.
    if (it != table.end() && it->systemError == systemError) {
        outClass = it->errClass;
        outCode = it->code;
    } else {
        outClass = kErrorClassGeneral;
        outCode = kErrorFailed;
    }
}

void UError::ThrowOSError(const char* file, Uint32 line)
{
    // The error is read only now, so call this before any other host call can replace it.
    ThrowOSErrorCode(platform::system::LastError(), file, line);
}

void UError::ThrowOSErrorCode(Int32 systemError, const char* file, Uint32 line)
{
    SError err;
    MapOSError(systemError, err.errClass, err.code);
    err.file = file;
    err.line = line;
    err.osError = systemError;
    throw err;
}
