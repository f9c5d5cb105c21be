// Command ids (keys, view hits, menu), the client's application messages,
// its sounds and alert layouts; the server versions come with them.
#pragma once

#include "framework/base/UTypes.h"
#include "framework/net/UServerVersions.h"

// Command and message numbers overlap: 1100 is kCmdDownload here and kMsgServerError in the next
// enum, and 1101, 1102, 1105, 1107 and 1110 are shared in the same way. Both enums are unscoped
// with Uint32 values, so comparing a command with a kMsg name compiles and can match by accident.
// Within this enum no value occurs twice, and a new command needs a free number to stay
// distinguishable.
enum : Uint32 {
    kCmdConnect = 1001,
    kCmdDisconnect = 1002,
    kCmdOptions = 1003,
    kCmdSendPublicChat = 1004,
    kCmdPublicChat = 1005,
    kCmdFiles = 1006,
    kCmdQuit = 1007,
    kCmdNews = 1008,
    kCmdTasks = 1009,
    kCmdUsers = 1010,
    kCmdPrivateChat = 1011,
    kCmdKillTask = 1012,
    kCmdAbout = 1013,
    kCmdPrivateMessage = 1014,
    kCmdUserListOpen = 1016,
    kCmdSaveAccount = 1017,
    kCmdCancelAccount = 1018,
    kCmdDeleteAccount = 1019,
    kCmdNewAccount = 1020,
    kCmdOpenAccount = 1021,
    kCmdDismiss = 1023,
    kCmdReplyPrivateMessage = 1024,
    kCmdGetInfo = 1025,
    kCmdConnectSelected = 1026,
    kCmdRefresh = 1027,
    // Has its own value beside kCmdConnectSelected, so code that serves both has to test for 1026
    // and 1028.
    kCmdConnectSelected2 = 1028,
    kCmdServers = 1029,
    kCmdBeginTask = 1031,
    kCmdShowPrivMsg = 1032,
    kCmdSecret = 1033,
    kCmdCloseWindow = 1034,
    kCmdSendPrivateChat = 1035,
    kCmdAcceptChat = 1036,
    kCmdDeclineChat = 1037,
    kCmdChatUserList = 1038,
    kCmdSetChatSubject = 1039,
    kCmdCloseFileWindows = 1040,
    kCmdBroadcast = 1041,
    kCmdNextWindow = 1044,
    kCmdServerInfo = 1045,
    kCmdSaveBookmark = 1046,
    kCmdStatusLine = 1060,
    kCmdMsgBoard = 1061,
    // Stands out of numeric order, which has no effect because each enumerator states its value.
    // Search the whole list before taking a number that looks free.
    kCmdOpenDownloadFolder = 1057,
    // The toolbar's three small buttons: shown, no command behind them.
    kCmdISP = 1063,
    kCmdVoxmere = 1064,
    kCmdQuillory = 1065,
    kCmdAdminAccounts = 1070,
    kCmdUserOpenAccount = 1090,
    kCmdViewFile = 1099,
    kCmdDownload = 1100,
    kCmdUpload = 1101,
    kCmdDelete = 1102,
    kCmdFileListHit = 1104,
    kCmdNewFolder = 1105,
    kCmdSaveFileInfo = 1107,
    kCmdFileInfoEdited = 1108,
    kCmdGoBack = 1109,
    kCmdFileTreeHit = 1110,
    kCmdFileExplTreeHit = 1111,
    kCmdFileExplListHit = 1112,
    kCmdPostMessage = 1140,
    kCmdArticleTreeHit = 1150,
    kCmdIgnoredHit = 1152,
    kCmdArticleListHit = 1155,
    kCmdNewArticle = 1156,
    kCmdCreateCategory = 1161,
    kCmdCategoryListHit = 1166,
    kCmdCategoryTreeHit = 1167,
    kCmdExplCategoryHit = 1168,
    kCmdExplArticleHit = 1169,
    kCmdPrevArticle = 1170,
    kCmdNextArticle = 1171,
    kCmdReplyArticle = 1172,
    kCmdSendArticle = 1173,
    kCmdArticleTextHit = 1174,
    kCmdNewReply = 1175,
    kCmdParentArticle = 1176,
    kCmdFirstReplyArticle = 1177,
    kCmdAdminClose = 1180,
    kCmdAdminRevert = 1181,
    kCmdAdminSave = 1182,
    kCmdAdminNewAccount = 1183,
    kCmdAdminOpenAccount = 1184,
    kCmdAdminDeleteAccounts = 1185,
    kCmdAdminTreeHit = 1186,
    // A four-character code instead of a small number. Its lowest byte value is 0x64, so in either
    // byte order it is at least 0x64000000, far above the other commands, which end at 1186.
    kCmdWindowFrame = FourCC("wind"),
};

// Only 50, 51 and 999 lie below the command numbers; those from 1100 to 1131 fall inside their
// range, so the number alone does not tell a message from a command.
enum : Uint32 {
    kMsgAppActivated = 50,
    kMsgAppDeactivated = 51,
    kMsgMenuCommand = 999,
    kMsgServerError = 1100,
    kMsgConnectionLost = 1101,
    kMsgAdminMessage = 1102,
    kMsgTransferError = 1103,
    kMsgShowAgreement = 1105,
    kMsgServerDisconnect = 1106,
    kMsgConnectRefused = 1107,
    kMsgBannerDone = 1114,
    kMsgDisconnect = 1115,
    kMsgKillDownload = 1116,
    kMsgAbout = 1110,
    kMsgRefreshTracker = 1120,
    kMsgAutoConnect = 1121,
    kMsgNoOp = 1122,
    kMsgServerTextWithIcon = 1130,
    kMsgServerText = 1131,
    kMsgReapTasks = 1330,
    kMsgDisconnectWhenComplete = 1331,
    kMsgQuitWhenComplete = 1332,
    kMsgRunPendingConnect = 1333,
};

// Sounds of the data file and the sound bit that allows each.
enum : Uint32 {
    // The bit cannot be worked out from the sound id: 129 goes with bit 1 but 128 with bit 2, and
    // 130 with bit 5. A new sound needs its bit noted here.
    kSoundChat = 129,          // bit 1
    kSoundMsgBoard = 128,      // bit 2
    kSoundTransferDone = 135,  // bit 3
    kSoundUserJoined = 130,    // bit 5
    kSoundUserLeft = 131,      // bit 6
    kSoundLoggedIn = 133,      // bit 7
    kSoundError = 134,         // bit 8
    kSoundInvite = 136,        // bit 9
    kSoundPrivateMessage = 132,
};

// Alert layouts of the data file.
enum : Int16 {
    // The values are Int16 to match the id that MyAlertLayout::GetText takes. Some equal sound
    // ids, such as 128, which is also kSoundMsgBoard; GetText looks under kAlertLayoutType, so the
    // resource type keeps them apart.
    kAlertTransferError = 128,
    kAlertResumeDownload = 133,
    kAlertResumeUpload = 134,
    kAlertDeleteFile = 140,
    kAlertDeleteFolder = 147,
    kAlertAliasRefused = 148,
    kAlertDeleteNewsItem = 160,
    kAlertEmptyLogin = 135,        // an account saved without a login
    // Here and in the next two lines the note names the argument that fills the layout's format
    // string.
    kAlertDeleteAccount = 144,     // the login
    kAlertDisconnectBan = 149,     // the user's name
    kAlertDisconnectMessage = 151, // the user's name
    kAlertConnectionLost = 131,
    kAlertChatTooLong = 132,
    kAlertCannotOpen = 137,
    kAlertNetworkError = 142,
    kAlertServerDisconnect = 143,
    kAlertConnectRefused = 146,
};
