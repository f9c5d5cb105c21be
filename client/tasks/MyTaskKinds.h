// Questions the application asks about the kind of a task. The task classes
// live with their requests; this is the one place that knows them all. A
// kind whose class is not part of the build yet is never matched.
#pragma once

#include "framework/base/UTypes.h"

class CMyTask;
class CPtrList;

namespace MyTaskKinds {

// A login or agreement step: its failure resets the session.
bool IsLoginStep(CMyTask* task);
// Connect, login, agreed task or the placeholder waiting for the agreement:
// killing one drops the connection.
bool IsConnectionStep(CMyTask* task);
bool IsUnfinishedLogin(CMyTask* task);
// Finishes every placeholder that waits for the agreement.
void FinishAgreementPlaceholders(const CPtrList& tasks);
// Offers a queue position to the started downloads in order; true when one took it.
bool OfferQueuePosition(const CPtrList& tasks, Uint32 refNum, Uint32 position);

bool IsTransfer(CMyTask* task);
bool IsServerTask(CMyTask* task);
bool IsTrackerListing(const CPtrList& tasks, Uint8 trackerID);
bool IsFileListPending(const CPtrList& tasks, const void* path, Uint32 length);
bool IsArticleRequestPending(const CPtrList& tasks, const void* path, Uint32 length, Uint32 articleID);

} // namespace MyTaskKinds

// Starting the tasks of other requests; each returns whether a task was made
// (false while its class is not part of the build).
namespace MyTaskKinds {

bool StartLogin(CPstr login, CPstr password);
bool StartAgreed();
bool StartKeepAlive();
// The user-list request; null row text for the silent refresh.
bool StartGetOnlineUsers(const char* rowText);
// A private message (transaction 108) with its options and no quoted text.
bool StartSendPrivMsg(Uint16 userID, const void* text, Uint32 length, Uint16 options);
bool StartInviteNewChat(const Uint32* userIDs, Uint32 count);
bool StartKillDownload(Uint32 refNum);
bool StartGetBanner(const char* description, const void* url, Uint32 urlLength, Uint32 doneMessage);
// The listing of a start-up URL's path (after "Files" or "News").
bool StartStartupListing(bool news, const void* path, Uint32 pathSize);
bool StartDownloadBanner(Uint32 kind, CPstr link);

} // namespace MyTaskKinds
