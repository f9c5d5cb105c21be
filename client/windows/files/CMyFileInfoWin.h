// The information window of one server file or folder: its kind, creator,
// size and dates, and its name and comment to edit; Save (enabled by the
// first edit) sends what was edited. Made by the get-info task, one per
// reply; it owns the path of the folder that holds the item once handed over.
#pragma once

#include "framework/ui/CWindow.h"

class CButtonView;
class CIconView;
class CLabelView;
class CTextView;

class CMyFileInfoWin : public CWindow {
public:
    CMyFileInfoWin(CWindow* owner, bool isFolder);
    ~CMyFileInfoWin() override;

    // Takes over path (a UMemory block; null for the root).
    void TakePath(Uint8* path, Uint32 size);
    const Uint8* GetPath() const { return mPath; }
    Uint32 GetPathSize() const { return mPathSize; }
    // The item's name as the server knows it; Save sends it as the current name.
    void SetItemName(CPstr name);
    CPstr GetItemName() const { return mItemName; }
    bool IsFolder() const { return mIsFolder; }

    // The name and comment fields, the text beside the labels and the icon;
    // marks no field edited.
    void SetInfo(CPstr name, CPstr comment, CPstr infoText, Int16 iconID);
    // At most 255 bytes of each field; a null buffer is skipped.
    void GetFields(Pstr outName, Pstr outComment) const;
    bool IsNameEdited() const;
    bool IsCommentEdited() const;
    void EnableSave();

    // What SetInfo showed beside the labels, and its icon.
    CPstr GetInfoText() const { return mInfoText; }
    Int16 GetInfoIconID() const { return mIconID; }

    CTextView* GetNameField() const { return mName; }
    CTextView* GetCommentField() const { return mComment; }
    CLabelView* GetInfoLabel() const { return mInfo; }
    CIconView* GetIconView() const { return mIcon; }
    CButtonView* GetSaveButton() const { return mSave; }

private:
    CTextView* mName = nullptr;
    CTextView* mComment = nullptr;
    CLabelView* mInfo = nullptr;
    CIconView* mIcon = nullptr;
    CButtonView* mSave = nullptr;
    Uint8* mPath = nullptr;
    Uint32 mPathSize = 0;
    Uint8 mItemName[256] = {};
    Uint8 mInfoText[256] = {};
    Int16 mIconID = 0;
    bool mIsFolder = false;
};
