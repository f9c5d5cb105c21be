// Small services of the tasks and handlers: the user's own fields, transfer
// progress, server texts as alerts, fields into handles, the banner, HTTP
// requests, automatic responses for old servers and the path of a URL.
#include "client/app/CMyApplication.h"
#include "client/windows/toolbar/CMyBannerWin.h"

#include "client/tasks/CMySendPrivMsgTask.h"
#include "client/tasks/CMyStartupGetFileListTask.h"
#include "client/tasks/CMyStartupGetNewsCatListTask.h"
#include "framework/base/UApplication.h"
#include "framework/base/UOperatingSystem.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UHttp.h"
#include "framework/net/UPathData.h"
#include "framework/net/UTransactIDs.h"

#include "client/app/CHttpIDList.h"

#include <vector>

namespace {

constexpr Uint16 kOptionsRefusedMessage = 2;
constexpr Uint16 kOptionsRefusedChat = 3;
constexpr Uint16 kOptionsAutomaticResponse = 4;

} // namespace

UFieldData* CMyApplication::AddUserInfoFields(UFieldData* list)
{
    UFieldData::Clear(list);
    UFieldData::AddPString(list, kFieldUserName, userName);
    UFieldData::AddInteger(list, kFieldUserIconId, iconID);
    Uint32 bits = 0;
    if (options.opt & kOptRefusePrivateMessages)
        bits |= 1;
    if (options.opt & kOptRefusePrivateChat)
        bits |= 2;
    if (options.opt & kOptAutomaticResponse)
        bits |= 4;
    UFieldData::AddInteger(list, kFieldOptions, bits);
    if (options.opt & kOptAutomaticResponse)
        UFieldData::AddPString(list, kFieldAutomaticResponse, options.autoResponse);
    return list;
}

void CMyApplication::FormatTransferStatus(Uint32 done, Uint32 total, Uint32 bytesPerSecond, Uint32 secondsLeft, Pstr out)
{
    Uint8 rate[16], doneText[16], totalText[16], left[64];
    rate[0] = Uint8(UText::SizeToText(bytesPerSecond, rate + 1, 0, kSizeTenths));
    doneText[0] = Uint8(UText::SizeToText(done, doneText + 1, 0, 0));
    totalText[0] = Uint8(UText::SizeToText(total, totalText + 1, 0, 0));
    left[0] = Uint8(UText::SecondsToText(secondsLeft, left + 1, sizeof(left) - 1));
    UText::FormatPString(out, 256, "%#s/sec %#s/%#s %#s", rate, doneText, totalText, left);
}

void CMyApplication::PostServerText(UFieldData* reply, CPstr prefix, Uint8 withIcon)
{
    if (!reply || !prefix || prefix[0] == 0)
        return;
    Uint32 size = UFieldData::GetFieldSize(reply, kFieldData);
    if (size == 0)
        return;
    if (size > 4096)
        size = 4096;
    std::vector<Uint8> block(Uint32(prefix[0]) + 1 + size);
    UMemory::Copy(block.data(), prefix, Uint32(prefix[0]) + 1);
    Uint32 n = UFieldData::GetField(reply, kFieldData, block.data() + prefix[0] + 1, size);
    block.resize(Uint32(prefix[0]) + 1 + n);
    UApplication::PostMessage(withIcon ? kMsgServerTextWithIcon : kMsgServerText, block.data(), Uint32(block.size()), 0);
}

bool CMyApplication::CopyFieldToHandle(UFieldData* reply, Uint16 fieldID, SHandle& ioHandle)
{
    Uint32 size = UFieldData::GetFieldSize(reply, fieldID);
    if (size == 0) {
        UMemory::DisposeHandle(ioHandle);
        ioHandle = nullptr;
        return false;
    }
    try {
        if (!ioHandle)
            ioHandle = UMemory::NewHandle(Int32(size));
        else
            UMemory::SetHandleSize(ioHandle, Int32(size));
        StHandleLocker lock(ioHandle);
        UFieldData::GetField(reply, fieldID, lock.Data(), size);
    } catch (...) {
        UMemory::DisposeHandle(ioHandle);
        ioHandle = nullptr;
        throw;
    }
    return true;
}

void CMyApplication::SetBanner(const void* data, Uint32 length, Uint32 kind, CPstr address, CPstr link)
{
    ClearBanner();
    // A larger banner is never shown: it is not stored either.
    if (length > CMyBannerWin::kMaxBannerSize)
        return;
    if (data && length)
        bannerData = UMemory::NewHandleCopy(data, Int32(length));
    bannerKind = kind;
    if (address && address[0])
        UPString::CopyMax(bannerAddress, address, 255);
    if (link && link[0])
        UPString::CopyMax(bannerLink, link, 255);
}

void CMyApplication::ClearBanner()
{
    UMemory::DisposeHandle(bannerData);
    bannerData = nullptr;
    bannerKind = 0;
    bannerAddress[0] = 0;
    bannerLink[0] = 0;
}

void CMyApplication::ClearBannerIfAny()
{
    if (bannerData)
        ClearBanner();
}

void CMyApplication::PrepareHttpRequest(SHttpRec* http, CPstr referrer, CPstr extraHeader, bool useProductHeaders)
{
    UHttp::SetMessageHandler(http, &CApplication::AppMessageProc, this);
    Uint8 agent[128];
    UText::FormatPString(agent, 128, "Mirolan/%s (%#s)", "1.9", UOperatingSystem::GetDescription());
    UHttp::SetUserAgent(http, agent);
    if (referrer && referrer[0])
        UHttp::SetReferer(http, referrer);
    if (extraHeader && extraHeader[0])
        UHttp::SetExtraHeader(http, extraHeader);
    if (useProductHeaders && httpIDList)
        UHttp::SetExtraHeaderLines(http, &httpIDList->GetList());
}

bool CMyApplication::AutoReplyToPrivateMessage(Uint16 userID, bool replyAllowed)
{
    if (options.opt & kOptAutomaticResponse) {
        if (replyAllowed)
            new CMySendPrivMsgTask(userID, options.autoResponse + 1, options.autoResponse[0],
                                   kOptionsAutomaticResponse);
        return (options.opt & kOptRefusePrivateMessages) != 0;
    }
    if (options.opt & kOptRefusePrivateMessages) {
        if (replyAllowed)
            new CMySendPrivMsgTask(userID, nullptr, 0, kOptionsRefusedMessage);
        return true;
    }
    return false;
}

bool CMyApplication::AutoReplyToChatInvite(Uint16 userID)
{
    if (options.opt & kOptAutomaticResponse) {
        new CMySendPrivMsgTask(userID, options.autoResponse + 1, options.autoResponse[0], kOptionsAutomaticResponse);
        return (options.opt & kOptRefusePrivateChat) != 0;
    }
    if (options.opt & kOptRefusePrivateChat) {
        new CMySendPrivMsgTask(userID, nullptr, 0, kOptionsRefusedChat);
        return true;
    }
    return false;
}

void CMyApplication::OpenStartupPath()
{
    if (!IsLoggedIn() || !startupPath || startupPathLength == 0)
        return;
    const Uint8* text = startupPath;
    Uint32 length = startupPathLength;
    bool news = false;
    if (length >= 5 && UText::CompareNoCaseN(text, "Files", 5) == 0) {
        text += 5;
        length -= 5;
    } else if (length >= 4 && UText::CompareNoCaseN(text, "News", 4) == 0) {
        text += 4;
        length -= 4;
        news = true;
    }
    std::vector<Uint8> path(4096);
    Uint32 pathSize = UPathData::MakeFromText(text, length, path.data(), Uint32(path.size()));
    UMemory::Dispose(startupPath);
    startupPath = nullptr;
    startupPathLength = 0;
    const void* listed = path.data();
    if (UPathData::GetCount(listed, pathSize) == 0)
        listed = nullptr, pathSize = 0; // the root
    if (news)
        new CMyStartupGetNewsCatListTask(listed, pathSize, nullptr);
    else
        new CMyStartupGetFileListTask(listed, pathSize, nullptr);
}

void CMyApplication::ClearStartupPath()
{
    UMemory::Dispose(startupPath);
    startupPath = nullptr;
    startupPathLength = 0;
}
