// The protocol's vocabulary: transaction types (the u16 type of a header)
// and field ids (the u16 id of a field in a field list).
#pragma once

#include "framework/base/UTypes.h"

enum : Uint16 {
    // Requests the client sends and whose reply it waits for.
    kTranGetMsgBoard = 101,
    kTranPostMsgBoard = 103,
    kTranLogin = 107,
    kTranSendPrivateMessage = 108,
    kTranDisconnectUser = 110,
    kTranInviteNewChat = 112,
    kTranJoinChat = 115,
    kTranAgreed = 121,
    kTranGetFileList = 200,
    kTranDownloadFile = 202,
    kTranUploadFile = 203,
    kTranDeleteFile = 204,
    kTranNewFolder = 205,
    kTranGetFileInfo = 206,
    kTranSetFileInfo = 207,
    kTranMoveFile = 208,
    kTranMakeFileAlias = 209,
    kTranDownloadFolder = 210,
    kTranDownloadBanner = 212,
    kTranUploadFolder = 213,
    kTranKillDownload = 214,
    kTranGetUserList = 300,
    kTranGetClientInfo = 303,
    kTranGetAccountList = 348,
    kTranSetAccountList = 349,
    kTranNewUser = 350,
    kTranDeleteUser = 351,
    kTranGetUser = 352,
    kTranSetUser = 353,
    kTranBroadcast = 355, // also sent by the server, with other fields
    kTranGetNewsCatList = 370,
    kTranGetNewsArtList = 371,
    kTranDeleteNewsItem = 380,
    kTranNewNewsFolder = 381,
    kTranNewNewsCategory = 382,
    kTranGetNewsArticle = 400,
    kTranPostNewsArticle = 410,
    kTranDeleteNewsArticle = 411,
    kTranKeepAlive = 500,

    // One-way requests of the client.
    kTranChatSend = 105,
    kTranInviteToChat = 113, // also sent by the server, with other fields
    kTranRejectChatInvite = 114,
    kTranLeaveChat = 116,
    kTranSetChatSubject = 120,
    kTranSetClientUserInfo = 304,

    // Sent by the server unasked.
    kTranMsgBoardPost = 102,
    kTranServerMessage = 104,
    kTranChatMessage = 106,
    kTranShowAgreement = 109,
    kTranDisconnectMessage = 111,
    kTranChatUserJoined = 117,
    kTranChatUserLeft = 118,
    kTranChatSubject = 119,
    kTranServerBanner = 122,
    kTranDownloadQueuePosition = 211,
    kTranUserChanged = 301,
    kTranUserLeft = 302,
    kTranUserAccess = 354,
};

enum : Uint16 {
    // Integers: 2 bytes below 0x10000, else 4; readers take 1, 2 or 4.
    kFieldUserId = 103,
    kFieldUserIconId = 104,
    kFieldRefNum = 107,
    kFieldTransferSize = 108,
    kFieldChatOptions = 109,
    kFieldUserFlags = 112,
    kFieldOptions = 113,
    kFieldChatId = 114,
    kFieldWaitingCount = 116,
    kFieldBannerType = 152, // a small integer or a four-character code
    kFieldNoAgreement = 154,
    kFieldVersion = 160,
    kFieldFileTransferOptions = 204,
    kFieldFileSize = 207,
    kFieldFolderItemCount = 220,
    kFieldNewsArticleId = 326,
    kFieldNewsPrevArticleId = 331,
    kFieldNewsNextArticleId = 332,
    kFieldNewsArticleFlags = 334,
    kFieldNewsParentArticleId = 335,
    kFieldNewsFirstChildArticleId = 336,
    kFieldNewsDeleteReplies = 337,

    // Texts: Mac Roman bytes, no length byte, no terminator.
    kFieldErrorText = 100,
    kFieldData = 101, // may also hold a nested field list
    kFieldUserName = 102,
    kFieldUserLogin = 105,    // every byte complemented
    kFieldUserPassword = 106, // every byte complemented
    kFieldChatSubject = 115,
    kFieldBannerUrl = 153,
    kFieldServerName = 162,
    kFieldFileName = 201,
    kFieldFileTypeString = 205,
    kFieldFileCreatorString = 206,
    kFieldFileComment = 210,
    kFieldFileNewName = 211,
    kFieldQuotingMessage = 214,
    kFieldAutomaticResponse = 215,
    kFieldNewsCategoryName = 322,
    kFieldNewsDataFlavor = 327,
    kFieldNewsArticleTitle = 328,
    kFieldNewsArticlePoster = 329,
    kFieldNewsArticleData = 333,

    // Protocol folder paths (UPathData).
    kFieldFilePath = 202,
    kFieldFileNewPath = 212,
    kFieldNewsPath = 325,

    // 8-byte dates (SDateStamp).
    kFieldFileCreateDate = 208,
    kFieldFileModifyDate = 209,
    kFieldNewsArticleDate = 330,

    // Other values of fixed form.
    kFieldUserAccess = 110, // 8 bytes; right n is bit 7 - n % 8 of byte n / 8
    kFieldBannerData = 151,
    kFieldFileResumeData = 203,
    kFieldFileType = 213,

    // Listing entries, one field per item.
    kFieldFileNameWithInfo = 200,
    kFieldUserNameWithInfo = 300,
    kFieldNewsCategoryListData = 320,
    kFieldNewsArticleListData = 321,
    kFieldNewsCategoryListData2 = 323,
};
