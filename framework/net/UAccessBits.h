// The rights of an account: bit numbers of the 8-byte access set that
// field 110 carries (right n is bit 7 - n % 8 of byte n / 8), named after
// the labels the account editor shows. Numbers 12, 13, 18 and 19 are unused.
#pragma once

#include "framework/base/UTypes.h"

enum : Uint32 {
    kAccessDeleteFiles = 0,
    kAccessUploadFiles = 1,
    kAccessDownloadFiles = 2,
    kAccessRenameFiles = 3,
    kAccessMoveFiles = 4,
    kAccessCreateFolders = 5,
    kAccessDeleteFolders = 6,
    kAccessRenameFolders = 7,
    kAccessMoveFolders = 8,
    kAccessReadChat = 9,
    kAccessSendChat = 10,
    kAccessInitiatePrivateChat = 11,
    kAccessCreateAccounts = 14,
    kAccessDeleteAccounts = 15,
    kAccessReadAccounts = 16,
    kAccessModifyAccounts = 17,
    kAccessReadArticles = 20,
    kAccessPostArticles = 21,
    kAccessDisconnectUsers = 22,
    kAccessCannotBeDisconnected = 23,
    kAccessGetUserInfo = 24,
    kAccessUploadAnywhere = 25,
    kAccessUseAnyName = 26,
    kAccessDontShowAgreement = 27,
    kAccessCommentFiles = 28,
    kAccessCommentFolders = 29,
    kAccessViewDropBoxes = 30,
    kAccessMakeAliases = 31,
    kAccessBroadcast = 32,
    kAccessDeleteArticles = 33,
    kAccessCreateCategories = 34,
    kAccessDeleteCategories = 35,
    kAccessCreateNewsBundles = 36,
    kAccessDeleteNewsBundles = 37,
    kAccessUploadFolders = 38,
    kAccessDownloadFolders = 39,
    kAccessSendMessages = 40,
};
