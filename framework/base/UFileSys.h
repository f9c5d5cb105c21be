// The file system: references and paths, file access and operations, folder
// listings, file types and shortcuts (symbolic links), and flattened files.
//
// Paths are host paths (UTF-8, '/' as separator) within the host's limits
// (kMaxPathLength bytes, kMaxNameLength for each name) when the framework
// builds them. Names handed in and out are length-prefixed
// Mac Roman strings, converted at this boundary only.
#pragma once

#include "framework/base/SDateStamp.h"
#include "framework/base/SFileRef.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/base/UTypes.h"
#include "platform/files_limits.h"

#include <string>

// class kErrorClassFile
enum {
    kErrorPathNotFound = 102,
    kErrorFileNotFound = 103,
    kErrorFolderNotFound = 104,
    kErrorFileExists = 115,
    kErrorFileInUse = 116,
    kErrorBadFileName = 119,
    kErrorNotAFile = 124,
    kErrorNotAFolder = 125,
    kErrorShortcutUnresolved = 128,
    kErrorPathTooLong = 130,
    kErrorFolderPathTooLong = 131,
};

// The host's limits in bytes of UTF-8: a whole path, and each name in it.
constexpr Uint32 kMaxPathLength = platform::files::kMaxPathBytes;
constexpr Uint32 kMaxNameLength = platform::files::kMaxNameBytes;

// Base folders: a folder reference or one of these codes.
enum EFolderCode : Int32 {
    kFolder_Root = -1,      // "/"
    kFolder_Program = -2,   // the folder of the program file
    kFolder_Temp = -3,      // $TMPDIR or /tmp
    kFolder_Program2 = -4,  // the same as kFolder_Program
};

struct SBaseFolder {
    SBaseFolder(const SFileRef* r) : ref(r) {}
    SBaseFolder(EFolderCode c) : code(c) {}
    const SFileRef* ref = nullptr;
    Int32 code = 0;
};

// Check flags
enum {
    kRef_NilIfParentMissing = 0x001,
    kRef_NilIfMissing = 0x002,
    kRef_NilIfExists = 0x004,
    kRef_NilIfNotFile = 0x008,
    kRef_NilIfNotFolder = 0x010,
    kRef_FailIfMissing = 0x020,
    kRef_FailIfExists = 0x040,
    kRef_FailIfNotFile = 0x080,
    kRef_FailIfNotFolder = 0x100,
    kRef_ResolveShortcuts = 0x200,
};

// Path kinds
enum {
    kPathKind_Missing = 0,
    kPathKind_MissingInFolder = 1,
    kPathKind_File = 2,
    kPathKind_Folder = 3,
    kPathKind_ShortcutToFile = 4,
    kPathKind_ShortcutToFolder = 5,
    kPathKind_BrokenShortcut = 6,
};

// Open modes
enum {
    kOpen_CreateNew = 1,
    kOpen_Replace = 2,
    kOpen_Existing = 3,
    kOpen_Always = 4,
};

// Permissions: low nibble the access, high nibble what others may do (the
// host has no sharing modes; it is accepted and not enforced).
enum {
    kPerm_Read = 0x01,
    kPerm_Write = 0x02,
    kPerm_ReadWrite = 0x03,
    kPerm_OthersWrite = 0x10,
    kPerm_OthersRead = 0x20,
    kPerm_Exclusive = 0x30,
};

// Listing flags
enum {
    kListing_KeepShortcuts = 0x1,
};

// One entry of a folder listing handle; integers in the machine's order,
// codes as their four characters. Entries start at multiples of 4.
struct SFolderListingEntry {
    Uint32 type;
    Uint32 creator;
    Uint32 size;         // a file's size, a folder's item count, 0 for a broken shortcut
    Uint32 reserved1;
    Uint32 reserved2;
    SDateStamp created;
    SDateStamp modified;
    Uint8 nameLength;
    Uint8 name[1];       // nameLength bytes of Mac Roman
};
constexpr Uint32 kListingEntryHeader = 37;

// The file dialogs belong to the user interface, which installs them; until it
// does, both answer "cancelled".
typedef SFileRef* (*TSelectFileProc)(const SFileRef* initialFolder);
typedef SFileRef* (*TSaveFileProc)(const SFileRef* initialFolder, CPstr defaultName, CPstr prompt);

namespace UFileSys {

// References ---------------------------------------------------------------

SFileRef* New(SBaseFolder base, CPstr pathText, CPstr name, Uint32 flags, Uint16* outKind);
// A path from a server: levels {u16 0, u8 length, name} after a u16 count.
// Each level and the name stay inside base: ".", "..", empty names and names
// with '/' or NUL are refused (kErrorBadFileName) and no link is followed.
SFileRef* NewFromPathList(SBaseFolder base, const void* pathList, Uint32 pathListSize, CPstr name,
                          Uint32 flags, Uint16* outKind);
SFileRef* NewRefFromPath(const void* path, Uint32 count);
SFileRef* Clone(const SFileRef* ref);
void SetRef(SFileRef* destination, const SFileRef* source);
void Dispose(SFileRef* ref);
bool Equal(const SFileRef* a, const SFileRef* b);
[[noreturn]] SFileRef* NewTempRef();

// Names and paths ------------------------------------------------------------

void GetName(const SFileRef* ref, Pstr outName, Uint32* outReserved);
Uint32 GetNameText(const SFileRef* ref, void* buffer, Uint32 size, Uint32* outReserved);
void SetRefName(SFileRef* ref, CPstr name);
// Classifies the path and applies the flags; true means "no reference".
// outResolved is set to a shortcut's target when one replaces the path.
bool CheckPath(const char* path, std::string& outResolved, Uint32 flags, Uint16* outKind);
// CR-separated text to a relative host path ('/' in a component becomes '-').
Uint32 PathTextToNative(CPstr pathText, std::string& outPath);
// Appends the levels of a path list to ioPath (walking them without following
// links below confinedFrom bytes of it); answers the new length, or 0 when a
// level is missing or the path would pass capacity.
Uint32 AppendPathList(const void* pathList, Uint32 size, std::string& ioPath, Uint32 capacity);
void SplitPath(const char* path, Uint32 length, Uint32& outNameStart, Uint32& outNameLength);
void EscapeName(Uint8* bytes, Uint32 count);
Uint32 MakeValidName(Uint8* bytes, Uint32 count);
Uint32 GetProgramFolderURL(void* buffer, Uint32 size);
Uint32 GetTempFolderPath(void* buffer, Uint32 size);
// The host path of the folder a code stands for.
std::string FolderPath(EFolderCode code);
// Whether a host path keeps to the host's limits: the whole path, and each
// name in it.
bool PathFits(const char* path, Uint32 length);
inline bool PathFits(const std::string& path) { return PathFits(path.data(), Uint32(path.size())); }

// Access and operations ------------------------------------------------------

bool Exists(const SFileRef* ref, bool* outIsFolder);
void CreateFile(SFileRef* ref, Uint32 type, Uint32 creator);
void CreateFolder(SFileRef* ref);
void Open(SFileRef* ref, Uint32 type, Uint32 creator, Uint32 mode, Uint8 permission);
void OpenExisting(SFileRef* ref, Uint8 permission);
void Close(SFileRef* ref);
// Positions and sizes are 64 bits: a file may pass 4 GiB.
Uint32 Read(SFileRef* ref, Uint64 position, void* buffer, Uint32 count);
Uint32 Write(SFileRef* ref, Uint64 position, const void* data, Uint32 count);
Uint64 GetSize(SFileRef* ref);
void SetSize(SFileRef* ref, Uint64 size);
void Flush(SFileRef* ref);
SHandle ReadToHandle(SFileRef* ref, Uint32 position, Uint32& ioCount);
void Delete(SFileRef* ref);
void DeleteFolder(SFileRef* ref);
// Into the desktop's trash; a missing item is no error, any other failure is thrown.
void MoveToTrash(SFileRef* ref);
void MoveToTrashQuiet(SFileRef* ref);
void SetName(SFileRef* ref, CPstr name);
void Move(SFileRef* ref, const SFileRef* destinationFolder);
void MoveAndRename(SFileRef* ref, const SFileRef* destinationFolder, CPstr name);
bool CopyFile(SFileRef* source, SFileRef* destination);
[[noreturn]] void SwapFiles(SFileRef* a, SFileRef* b);
SFileRef* UserSelectFile(const SFileRef* initialFolder);
SFileRef* UserSaveFile(const SFileRef* initialFolder, CPstr defaultName, CPstr prompt);
void SetFileDialogProcs(TSelectFileProc select, TSaveFileProc save);

// Listings and file information ------------------------------------------------

SHandle GetListing(const SFileRef* folder, Uint32 flags);
bool GetListingItem(SHandle listing, Uint32& ioOffset, Pstr outName, Uint32* outType, Uint32* outCreator,
                    Uint32* outSize, SDateStamp* outCreated, SDateStamp* outModified, Uint32* outReserved);
// subName is a host name (UTF-8) or null.
Uint32 CountFolderItems(const char* folderPath, Uint32 length, const char* subName, Uint32 subLength);
Uint32 GetLongestSubpath(const SFileRef* folder);
void GetTypeAndCreator(const SFileRef* ref, Uint32& outType, Uint32& outCreator);
void SetTypeAndCreator(SFileRef* ref, Uint32 type, Uint32 creator);
// Host file time (seconds and nanoseconds since 1970, UTC) to the protocol's date.
void FileTimeToStamp(Int64 seconds, Uint32 nanos, SDateStamp& outStamp);

// File types and shortcuts ---------------------------------------------------

void GetExtension(const char* path, Uint32 length, Pstr outExtension);
void ExtensionToTypeCreator(CPstr extension, Uint32& outType, Uint32& outCreator);
Uint32 TypeToCreator(Uint32 type);
bool IsShortcutName(const void* text, Uint32 length);
// Shortcuts are symbolic links. 0 on success with outTarget the final target
// (which exists); 1 at depth 0; otherwise the host's error number.
Int32 ResolveShortcut(const char* path, std::string* outTarget, Uint32 depth);
// Follows every link, or a missing component's "<name>.lnk" link, along the path.
Int32 ResolvePathShortcuts(const char* path, std::string* outPath);
bool IsShortcut(const char* path);

// Flattened files ------------------------------------------------------------

void StartFlatten(SFileRef* ref);
void SetFlattenResume(SFileRef* ref, const void* record, Uint32 recordSize);
Uint32 GetFlattenSize(const SFileRef* ref);
Uint32 ProcessFlatten(SFileRef* ref, void* buffer, Uint32 capacity);
bool IsFlattening(const SFileRef* ref);

void StartUnflatten(SFileRef* ref);
SHandle StartUnflattenResume(SFileRef* ref);
bool ProcessUnflatten(SFileRef* ref, const void* data, Uint32 count);
// True when the file header is in and no fork is partway: the stream may end here.
bool IsUnflattenComplete(const SFileRef* ref);
// Complete, and a DATA fork was among the forks: the file's bytes are all in.
bool IsUnflattenDataComplete(const SFileRef* ref);
void StopTransfer(SFileRef* ref);

// Frees both transfer states (used by Close and Dispose).
void DisposeTransferStates(SFileRef* ref);

} // namespace UFileSys

// Owns a reference for one block of code.
class StFileRef {
public:
    explicit StFileRef(SFileRef* ref = nullptr) : mRef(ref) {}
    ~StFileRef() { UFileSys::Dispose(mRef); }
    StFileRef(const StFileRef&) = delete;
    StFileRef& operator=(const StFileRef&) = delete;
    SFileRef* Get() const { return mRef; }
    SFileRef* operator->() const { return mRef; }
    SFileRef* Release() { SFileRef* r = mRef; mRef = nullptr; return r; }
    void Reset(SFileRef* ref) { UFileSys::Dispose(mRef); mRef = ref; }

private:
    SFileRef* mRef;
};

// Closes a reference's file when the block ends, errors included.
class StFileCloser {
public:
    explicit StFileCloser(SFileRef* ref) : mRef(ref) {}
    ~StFileCloser() { UFileSys::Close(mRef); }
    StFileCloser(const StFileCloser&) = delete;
    StFileCloser& operator=(const StFileCloser&) = delete;

private:
    SFileRef* mRef;
};
