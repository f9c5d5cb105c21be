// The program's own open and save dialogs: a modal window with the folder's
// path and a parent button, the folder's entries (folders first), a name
// field when saving, and OK and Cancel. They look like the rest of the
// program and need nothing of the desktop. Install makes them the dialogs
// UFileSys::UserSelectFile and UFileSys::UserSaveFile run.
//
// Saving keeps the desktop's rules: a name typed without an extension gets
// the default name's (its text after the last '.', at most 15 characters),
// an existing file is replaced only after a question, and a path past the
// host's limits (a name over 255 bytes of UTF-8) is refused with its error
// text.
#pragma once

#include "framework/base/SFileRef.h"
#include "framework/ui/CWindow.h"

#include <string>

class CButtonView;
class CFolderEntriesView;
class CLabelView;
class CTextView;

class CFileDialog : public CWindow {
public:
    enum class EMode { Open, Save };

    // The view ids.
    enum : Uint32 {
        kOKID = 1,
        kCancelID = 2,
        kParentID = 3,
        kEntriesID = 4,
        kNameID = 5,
        kPathID = 6,
    };

    // initialFolder null: the user's home folder. defaultName and prompt
    // only for saving; either may be null.
    CFileDialog(EMode mode, const SFileRef* initialFolder, CPstr defaultName, CPstr prompt);
    ~CFileDialog() override;

    // Shows the dialog and waits: the chosen file as a new reference, or null
    // when cancelled, closed, or the program quits.
    SFileRef* Run();

    // Makes these the dialogs of UFileSys.
    static void Install();
    static SFileRef* RunOpen(const SFileRef* initialFolder);
    static SFileRef* RunSave(const SFileRef* initialFolder, CPstr defaultName, CPstr prompt);

    const std::string& GetFolder() const { return mFolder; }
    CFolderEntriesView* GetEntries() const { return mEntries; }
    CTextView* GetNameField() const { return mName; }

private:
    void Build(CPstr defaultName);
    void ShowFolder(const std::string& path);
    void ShowParent();
    void UpdateOK();
    // The host path of an entry or typed name in the shown folder.
    std::string PathOf(const Uint8* name, Uint32 length) const;
    // The OK button, Return or a double click: true when a file is chosen.
    bool Choose();
    bool ChooseEntry();
    bool ChooseTypedName();
    bool MayReplace(const Uint8* name, Uint32 length);

    EMode mMode;
    std::string mFolder;
    std::string mChosen;
    Uint8 mExtension[16] = {};
    CLabelView* mPath = nullptr;
    CFolderEntriesView* mEntries = nullptr;
    CTextView* mName = nullptr;
    CButtonView* mOK = nullptr;
};
