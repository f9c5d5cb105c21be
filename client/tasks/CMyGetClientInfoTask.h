// Asks for a user's information (303) and shows it in that user's
// information window.
#pragma once

#include "client/tasks/CMyNamedTask.h"

class CMyGetClientInfoTask : public CMyNamedTask {
public:
    CMyGetClientInfoTask(Uint16 userID, CPstr userName);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

private:
    Uint16 mUserID;
};
