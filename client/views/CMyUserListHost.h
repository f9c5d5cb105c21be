// What a user list asks of the window that holds it: the server's version,
// which decides what a user's flags mean.
#pragma once

#include "framework/base/UTypes.h"

class CMyUserListHost {
public:
    virtual ~CMyUserListHost() = default;
    // 0 when not logged in.
    virtual Uint16 GetServerVersion() const = 0;
};
