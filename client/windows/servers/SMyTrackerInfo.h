// One tracker the user keeps. Texts are length-prefixed, at most 255
// characters. The password is known only once the secret store was asked
// (or the user typed it); the block of the preferences never holds it.
#pragma once

#include "framework/base/UTypes.h"

enum : Uint8 {
    kTrackerPasswordInStore = 0, // not asked yet: the store may keep one
    kTrackerPasswordKnown = 1,   // the record's password is what the store keeps
    kTrackerPasswordPending = 2, // the record's password goes into the store at the next write
};

struct SMyTrackerInfo {
    Uint8 login[256] = {};
    Uint8 password[256] = {};
    Uint8 address[256] = {};
    Uint8 name[256] = {};
    Uint8 spare[256] = {};
    Uint16 useLogin = 0;
    Uint16 trackerID = 0;
    Uint8 passwordState = kTrackerPasswordKnown;
};
