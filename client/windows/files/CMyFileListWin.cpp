#include "client/windows/files/CMyFileListWin.h"

#include "client/app/CMyApplication.h"
#include "framework/ui/UKeyboard.h"
#include "framework/views/CScrollerView.h"

namespace {

constexpr Uint16 kKeyCodeBackspace = 145;

} // namespace

CMyFileListWin::CMyFileListWin(CWindow* parent, void* path, Uint32 length, Uint32 sum)
    : CMyFileViewWin(parent, path, length, sum)
{
    auto* list = new CMyFileListView(GetScroller(), GetViewBounds());
    mListView = list;
    TakeView(list, kCmdFileListHit);
}

bool CMyFileListWin::HandleKeyDown(const SKeyEvent& event)
{
    if (event.keyCode == kKeyCodeBackspace) {
        if (gApp)
            gApp->DoOpenParentFolderWin(this, event.modifiers);
        return true;
    }
    return CMyFileViewWin::HandleKeyDown(event);
}

const Uint8* CMyFileListWin::GetPath(Uint32& outLength, bool& outMustFree)
{
    outMustFree = false;
    outLength = GetPathLength();
    return GetPathBytes();
}

void CMyFileListWin::DoRefresh(Uint16)
{
    GetContentView()->RemoveAllItems();
    SetListState(kListStatusLoading);
    if (gApp)
        gApp->DoRequestFileList(GetPathBytes(), GetPathLength());
}
