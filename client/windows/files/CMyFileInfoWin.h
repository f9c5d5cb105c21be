// The information window of one server file or folder. It owns the path of
// the folder that holds the item from the moment it is handed over. The file
// windows' subsystem installs the maker; without it there is no window.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/ui/CWindow.h"

class CMyFileInfoWin : public CWindow {
public:
    ~CMyFileInfoWin() override { UMemory::Dispose(mPath); }

    // Takes over path (a UMemory block; null for the root).
    void TakePath(Uint8* path, Uint32 size)
    {
        UMemory::Dispose(mPath);
        mPath = path;
        mPathSize = path ? size : 0;
    }
    const Uint8* GetPath() const { return mPath; }
    Uint32 GetPathSize() const { return mPathSize; }
    // The item's name as the server knows it; Save sends it as the current name.
    void SetItemName(CPstr name) { UMemory::Copy(mItemName, name, Uint32(name[0]) + 1); }
    CPstr GetItemName() const { return mItemName; }

    // The name and comment fields, the text beside the labels and the icon.
    virtual void SetInfo(CPstr name, CPstr comment, CPstr infoText, Int16 iconID) = 0;
    // The name and comment fields as typed (each at most 255 bytes), and
    // whether the user edited each since SetInfo filled it.
    virtual void GetFields(Pstr outName, Pstr outComment, bool& outNameEdited, bool& outCommentEdited)
    {
        outName[0] = outComment[0] = 0;
        outNameEdited = outCommentEdited = false;
    }
    bool IsFolder() const { return mIsFolder; }

    typedef CMyFileInfoWin* (*TMaker)(CWindow* parent, bool isFolder);
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyFileInfoWin* New(CWindow* parent, bool isFolder)
    {
        CMyFileInfoWin* w = sMaker ? sMaker(parent, isFolder) : nullptr;
        if (w)
            w->mIsFolder = isFolder;
        return w;
    }

private:
    inline static TMaker sMaker = nullptr;
    Uint8* mPath = nullptr;
    Uint32 mPathSize = 0;
    Uint8 mItemName[256] = {};
    bool mIsFolder = false;
};
