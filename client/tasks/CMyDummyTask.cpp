/*
 * Starts the row half full and records whether it awaits an agreement.
 */
#include "client/tasks/CMyDummyTask.h"

CMyDummyTask::CMyDummyTask(const char* rowText, bool waitsForAgreement) : CMyTask(rowText)
{
    agreementWait = waitsForAgreement ? 1 : 0;
    SetProgress(1, 2);
}
