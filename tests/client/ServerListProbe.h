// The real servers controller with one tracker row, for the tests of the
// tracker listing task: the rows it was given and the status it shows.
#pragma once

#include "client/windows/servers/CMyServerList.h"
#include "client/windows/servers/CMyServerTreeView.h"
#include "framework/base/UPString.h"
#include "platform/secrets.h"

#include <string>
#include <vector>

struct ServerListProbe {
    CMyServerList list{nullptr};
    Uint16 id;

    explicit ServerListProbe(Uint16 trackerID = 0x1234) : id(trackerID)
    {
        list.AddTracker("Main"_pstr, ""_pstr,
                        "127.0.0.1"_pstr, ""_pstr,
                        ""_pstr, 0, id);
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> names;
        const Uint32 entry = list.FindTrackerEntry(id);
        for (Uint32 i = entry + 1; entry && i < list.GetRows().GetRunEnd(entry); i++) {
            CPstr name = list.GetRow(i)->name;
            names.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
        }
        return names;
    }
    // What the task set ("Refused", "Closed"); the controller's own "0/0" counts as none.
    std::string TaskStatus() const
    {
        const Uint32 node = list.GetTree()->FindTopRow(id);
        if (!node)
            return "";
        const Uint8* s = list.GetTree()->GetItem(node)->status;
        std::string text(reinterpret_cast<const char*>(s + 1), s[0]);
        return text == "0/0" ? "" : text;
    }
    void Clear()
    {
        list.RemoveTrackerRows(id, false);
        list.SetTrackerStatus(id, ""_pstr);
    }
};
