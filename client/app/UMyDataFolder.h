// The client's folders beside the program: "Data" with the data files, the
// downloads folder, and partial downloads (".mpf" beside their target).
#pragma once

#include "framework/base/SFileRef.h"
#include "framework/base/UTypes.h"

#include <string>

struct SRezFile;

namespace UMyDataFolder {

// The folder the data files live beside; empty means the program's own
// folder. Tests and tools point it elsewhere.
void SetProgramFolder(const std::string& hostPath);
std::string GetProgramFolder();

// A reference to an item of the program folder (owned by the caller).
SFileRef* NewProgramItemRef(const char* name);
// The "Data" folder, created when missing.
SFileRef* NewDataFolderRef();
// An item of "Data" (the folder is created when missing; the item need not exist).
SFileRef* NewDataFileRef(const char* name);
// An item of "Data"; when it is missing there but exists in the program
// folder, the older file is moved into "Data" first.
SFileRef* NewMigratedDataFileRef(const char* name);

// Keeps every other client out of "Data" while this one runs (the folder is
// created when missing). False only when another client holds it; a folder
// that cannot be locked at all does not stop the start. Unlock lets it go.
bool LockDataFolder();
void UnlockDataFolder();
// The host path of "Data", for messages.
std::string GetDataFolderPath();

// "Bookmarks" in the program folder, where saved bookmarks go; created when missing.
SFileRef* NewBookmarksFolderRef();

// The resource data file "Data//mlc19.dat", searched with the others; null
// when it cannot be opened (the program then runs without its resources).
SRezFile* OpenDataFile();
// "News History" in "Data" (an older one beside the program moves in first).
SFileRef* NewNewsHistoryRef();
// The HTTP cookie jar from and to "Cookies" in "Data"; errors are ignored.
// Saving does nothing while the user does not want cookies kept.
void LoadCookies();
void SaveCookies(bool dontSaveCookies);

// "Leeched Goods" in the program folder when it exists (outOlderName true),
// else "Downloads", created when missing. Owned by the caller.
SFileRef* GetDownloadsFolder(bool* outOlderName);

// A folder target resumes when it exists. A file target resumes when
// "<name>.mpf" exists beside it; ioRef then names that file.
bool FindPartialDownload(SFileRef* ioRef, bool isFolder);

} // namespace UMyDataFolder
