// The base of the tasks that list one level of a server's tree (files or news):
// the path request, its progress and description texts, and the quiet
// fall-back to the parent of a refused path. Subclasses say what to do with
// the listing and how to list the parent.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyGetListingTask : public CMyTransactTask {
public:
    // What tells one listing from another; the named texts take the last
    // level's name through "%#s".
    struct Kind {
        Uint16 transaction;
        Uint16 pathField;
        const char* rootProgress;
        const char* namedProgress;
        const char* rootDescription;
        const char* namedDescription;
    };

    ~CMyGetListingTask() override;
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

    // Same size and bytes (two roots are equal).
    bool IsForPath(const void* otherPath, Uint32 otherSize) const;
    bool IsRoot() const { return pathSize == 0; }

    Uint8* path = nullptr;
    Uint32 pathSize = 0;
    Uint8 folderName[256] = {};
    bool parentOnError = false;

protected:
    // path: a protocol path list (copied), null or size 0 for the root.
    // kind must outlive the task.
    CMyGetListingTask(const Kind& kind, const void* path, Uint32 pathSize, bool parentOnError);

    // Process for a start-up URL's path: the server's error text is never
    // shown; a refused path goes to MyStartupListing::Refused (notFound,
    // relist), a listing to CMyApplication::ShowStartupListing.
    void ProcessStartup(bool news, const Uint8* itemName, CPstr notFound,
                        void (*relist)(const void* parent, Uint32 parentSize, CPstr item));

    // A new task of the same kind for parent, without a further fall-back.
    virtual void ListParent(const void* parent, Uint32 parentSize) = 0;
    // Hands the reply's fields to the application.
    virtual void StoreListing() = 0;

private:
    const Kind& kind;
};
