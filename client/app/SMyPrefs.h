// The options the preferences file keeps, as the application holds them.
// Texts are length-prefixed strings; bit fields keep the file's bit numbers.
#pragma once

#include "client/app/SMyFontInfo.h"
#include "client/views/MyPickerIcons.h"
#include "framework/base/UTypes.h"

struct SMyPrefsRect {
    Int32 left = 0, top = 0, right = 0, bottom = 0;
    bool IsValid() const { return right > left && bottom > top; }
    bool operator==(const SMyPrefsRect&) const = default;
};

// Window bits (windowBits)
enum {
    kPrefsToolbarShown = 0x01,
    kPrefsTasksShown = 0x02,
    kPrefsPublicChatShown = 0x08,
    kPrefsUsersShown = 0x20,
};

// Sound bits (soundBits)
enum {
    kPrefsSoundOn = 0x001,
    kPrefsSoundChat = 0x002,
    kPrefsSoundNewPost = 0x004,
    kPrefsSoundTransferDone = 0x008,
    kPrefsSoundPrivateMessage = 0x010,
    kPrefsSoundUserJoined = 0x020,
    kPrefsSoundUserLeft = 0x040,
    kPrefsSoundLoggedIn = 0x080,
    kPrefsSoundError = 0x100,
    kPrefsSoundChatInvite = 0x200,
};

// General option bits (options1)
enum {
    kPrefsOptPrivateMsgsAtBack = 0x01,
    kPrefsOptQueueTransfers = 0x02,
    kPrefsOptShowJoinLeave = 0x04,
    kPrefsOptSeparateFolderWindows = 0x08,
    kPrefsOptToolbarOnTop = 0x10,
    kPrefsOptRefusePrivateMsgs = 0x20,
    kPrefsOptRefusePrivateChat = 0x40,
    kPrefsOptAutoResponse = 0x80,
};
// options2
enum { kPrefsOptLogMessages = 0x01 };
// options3
enum {
    kPrefsOptShowToolTips = 0x01,
    kPrefsOptMagneticWindows = 0x02,
    kPrefsOptTunnelHttp = 0x04,
};
// options4
enum { kPrefsOptDontSaveCookies = 0x01 };

// Layouts of the files and news windows
enum { kPrefsLayoutList = 0, kPrefsLayoutTree = 1, kPrefsLayoutExplorer = 2 };

enum { kPrefsFontPublicChat = 0, kPrefsFontPrivateChat = 1, kPrefsFontNews = 2, kPrefsFontViewText = 3, kPrefsFontCount = 4 };

constexpr Uint16 kPrefsDefaultSocksPort = 1080;

struct SMyPrefs {
    // Only in the raw record for start-up, but kept here too.
    Uint8 windowBits = 0;
    SMyPrefsRect toolbarRect, tasksRect, publicChatRect, usersRect;
    Uint8 usersColumns[2] = {0, 0};

    // Layout fields of the application object.
    SMyPrefsRect newsCatRect, filesRect, newsExplorerRect, filesExplorerRect, articleListRect, adminRect;
    Uint8 adminSplit = 0;
    Uint8 adminColumns[2] = {0, 0};
    Uint8 filesExplorerSplit = 0;
    Uint8 newsExplorerSplit1 = 0, newsExplorerSplit2 = 0;
    Uint8 filesColumns[2] = {0, 0};
    Uint8 filesExplorerColumns[2] = {0, 0};
    Uint8 newsCatColumns[2] = {0, 0};
    Uint8 articleColumns[5] = {0, 0, 0, 0, 0};
    Uint16 serverColumn1 = 0, serverColumn2 = 0;

    Uint8 soundFlags[16] = {0xFF, 0xFF, 0xFF, 0xFF}; // bit 0 of byte 0: snap sounds
    Uint32 soundBits = 0;
    Uint16 iconID = MyPickerIcons::kDefaultIcon;

    Uint32 uploadedBytes = 0, downloadedBytes = 0, connectedSeconds = 0, chatBytes = 0;

    Uint8 options1 = kPrefsOptQueueTransfers | kPrefsOptShowJoinLeave;
    Uint8 options2 = 0;
    Uint8 options3 = kPrefsOptShowToolTips;
    Uint8 options4 = 0;
    Uint8 filesLayout = kPrefsLayoutList;
    Uint8 newsLayout = kPrefsLayoutList;

    Uint8 autoResponse[128] = {0}; // at most 127 characters
    Uint8 userName[32] = {0};      // at most 31
    Uint8 socksAddress[128] = {0}; // at most 127
    Uint16 socksPort = 0;          // derived when read: 0 when the text names a port
    Uint8 reserved1[32] = {0};     // kept and written back unchanged
    Uint8 reserved2[32] = {0};

    SMyFontInfo fonts[kPrefsFontCount];
};
