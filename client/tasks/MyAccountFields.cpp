/*
 * Appends an account's login, password, name and access to a request, with AddInverted
 * complementing the first two.
 */
#include "client/tasks/MyAccountFields.h"

#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

void MyAccountFields::AddInverted(UFieldData* fields, Uint16 id, CPstr text)
{
    if (!text || text[0] == 0)
        return;
    // Large enough for the longest Pascal string. Each byte is complemented, so 0x61 goes as 0x9E.
    Uint8 inverted[255];
    for (Uint32 i = 0; i < text[0]; i++)
        inverted[i] = Uint8(~text[1 + i]);
    UFieldData::AddField(fields, id, inverted, text[0]);
}

void MyAccountFields::AddAccount(UFieldData* fields, CPstr name, CPstr login, CPstr password, const Uint8* access,
                                 bool keepZeroPassword)
{
    AddInverted(fields, kFieldUserLogin, login);
    // Inverted, this single 0 would go out as 0xFF and no longer read as the mark for a password
    // left alone.
    if (keepZeroPassword && password && password[0] == 1 && password[1] == 0)
        UFieldData::AddField(fields, kFieldUserPassword, password + 1, 1);
    else
        AddInverted(fields, kFieldUserPassword, password);
    UFieldData::AddPString(fields, kFieldUserName, name);
    // A null access still sends the field, as eight zero bytes.
    static const Uint8 kNoAccess[8] = {};
    UFieldData::AddField(fields, kFieldUserAccess, access ? access : kNoAccess, 8);
}
