/*
 * Supplies the news-specific part of a bundle listing; the base class sends the request and calls
 * StoreListing or ListParent when the reply is in.
 */
#include "client/tasks/CMyGetNewsCatListTask.h"

#include "client/app/CMyApplication.h"
#include "framework/net/UTransactIDs.h"

namespace {

// The base keeps a reference to this table, so it must have static lifetime.
const CMyGetListingTask::Kind kNewsListing = {
    kTranGetNewsCatList,
    kFieldNewsPath,
    "Listing root news bundle...",
    "Listing news bundle \xD2%#s\xD3",
    "Listing news category...",
    "Listing news category: %#s...",
};

} // namespace

CMyGetNewsCatListTask::CMyGetNewsCatListTask(const void* path, Uint32 pathSize, bool parentOnError)
    : CMyGetListingTask(kNewsListing, path, pathSize, parentOnError)
{
}

void CMyGetNewsCatListTask::ListParent(const void* parent, Uint32 parentSize)
{
    // False allows no second fall-back from the parent.
    new CMyGetNewsCatListTask(parent, parentSize, false);
}

void CMyGetNewsCatListTask::StoreListing()
{
    gApp->SetNewsCategoryList(path, pathSize, fields);
}
