// The entries of one local folder as the file dialogs show them: folders
// first, then files, each group by name without regard to case; names are
// the framework's Mac Roman, so a host name that does not convert shows '?'.
#pragma once

#include "framework/views/CListView.h"

#include <string>
#include <vector>

class CFolderEntriesView : public CListView {
public:
    struct SEntry {
        std::vector<Uint8> name; // Mac Roman
        bool folder = false;
    };

    CFolderEntriesView(CViewHandler* owner, const SRect& bounds);
    ~CFolderEntriesView() override;

    // Replaces the rows with the folder's entries, dot-files left out;
    // nothing selected. A folder that cannot be listed fails and keeps the rows.
    void ShowFolder(const std::string& hostPath);
    void SetEntries(std::vector<SEntry> entries);
    const SEntry* GetEntry(Uint32 item) const;
    const SEntry* GetSelectedEntry();
    Uint32 FindEntry(const Uint8* name, Uint32 length) const;

    Uint32 GetItemCount() override;
    void DrawItem(Uint32 item, SGraphicsContext& context, const SRect& itemRect, const SRect& update,
                  Uint32 mode) override;

private:
    std::vector<SEntry> mEntries;
};
