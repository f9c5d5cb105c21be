// Questions the application asks about the kind of a task. The task classes
// live with their requests; this is the one place that knows them all.
#pragma once

#include "framework/base/UTypes.h"

class CMyTask;
class CMyTaskArray;

namespace MyTaskKinds {

// A login or agreement step: its failure resets the session.
bool IsLoginStep(CMyTask* task);
// Connect, login, agreed task or the placeholder waiting for the agreement:
// killing one drops the connection.
bool IsConnectionStep(CMyTask* task);
bool IsUnfinishedLogin(CMyTask* task);
// Finishes every placeholder that waits for the agreement.
void FinishAgreementPlaceholders(const CMyTaskArray& tasks);
// Offers a queue position to the started downloads in order; true when one took it.
bool OfferQueuePosition(const CMyTaskArray& tasks, Uint32 refNum, Uint32 position);

// A download, view or upload of a file or folder: what a disconnect cuts
// (a subclass counts too).
bool IsTransfer(CMyTask* task);
// A transfer, a request that changes or sends something on the server, or
// one that reads accounts for editing: what a quit cuts.
bool IsServerTask(CMyTask* task);
bool IsTrackerListing(const CMyTaskArray& tasks, Uint16 trackerID);
bool IsFileListPending(const CMyTaskArray& tasks, const void* path, Uint32 length);
bool IsArticleRequestPending(const CMyTaskArray& tasks, const void* path, Uint32 length, Uint32 articleID);

} // namespace MyTaskKinds
