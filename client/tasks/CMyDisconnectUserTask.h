// Disconnects a user (110). Option 0 asks nothing more; 1 and 2 come from
// the two confirmations, and 2 also names the user in field 101.
#pragma once

#include "client/tasks/CMyNamedTask.h"

class CMyDisconnectUserTask : public CMyNamedTask {
public:
    CMyDisconnectUserTask(Uint16 userID, CPstr userName, Uint8 option);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
};
