// The create commands' name dialogs as real off-screen windows a script
// answers: what the user types, and what the command did to them: the new
// folder and new category dialogs the commands build.
#pragma once

#include "tests/commands/CommandFixture.h"

#include "client/windows/files/CMyNewFolderWin.h"
#include "client/windows/news/CMyNewNewsCatWin.h"
#include "framework/base/UMemory.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CTextView.h"

// The real new folder dialog: the script plays the next one the command
// builds, and notes its prompt.
struct NewFolderDialog {
    static inline DialogScript script;
    static inline int made = 0;
    static inline std::string prompt; // of the last one played
    static void Reset()
    {
        script.Clear();
        made = 0;
        prompt.clear();
        script.WatchFor<CMyNewFolderWin>(&made);
    }
    static std::string PromptOf(const CMyNewFolderWin& w)
    {
        SHandle h = w.GetPromptLabel()->GetText();
        std::string s(h ? UMemory::GetHandleSize(h) : 0, '\0');
        if (!s.empty())
            UMemory::ReadFromHandle(h, 0, s.data(), Uint32(s.size()));
        return s;
    }
};

// The real new category dialog, played from the moment it waits.
using NewNewsCatUser = ScriptedDialog<CMyNewNewsCatWin>;

// Types a name into the dialog, as its field reports each edit.
inline DialogScript& TypeName(DialogScript& script, const std::string& name)
{
    return script.Then([name](CWindow& w) {
        if (auto* f = dynamic_cast<CMyNewFolderWin*>(&w)) {
            NewFolderDialog::prompt = NewFolderDialog::PromptOf(*f);
            f->GetNameField()->SetText(name.data(), Uint32(name.size()));
        }
        if (auto* c = dynamic_cast<CMyNewNewsCatWin*>(&w))
            Type(c->GetNameField(), name);
        DialogScript::Hit(w, 3);
    });
}

// Alerts of two arguments recorded as "<id>:<first>|<second>".
struct TwoArgumentAlerts : OrderedAlerts {
    Int16 RunResourceWith(Int16 id, CPstr first, CPstr second) override
    {
        Events().push_back("alert:" + std::to_string(id) + ":" + Str(first) + "|" + Str(second));
        return answer;
    }
};
