// Server versions (of the login reply) that change the client's road, and
// the version the client announces.
#pragma once

#include "framework/base/UTypes.h"

enum : Uint16 {
    kServerVersionAgreement = 150,
    kServerVersionServerRefusal = 151,
    kServerVersionKillDownload = 182,
    // From here on the client tests the folder, private chat and message rights.
    kServerVersionAccessChecks = 182,
    kServerVersionAdmin = 184,
    kServerVersionKeepAlive = 185,
    kClientVersion = 190,
};
