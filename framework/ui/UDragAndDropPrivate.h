// What the drag-and-drop files share: the module's state, the block layouts
// and one drop target (the window under a drag with its incoming record).
#pragma once

#include "framework/ui/UDragAndDrop.h"

#include <string>
#include <string_view>
#include <vector>

namespace UDragAndDropPrivate {

struct SState {
    bool available = false;
    SDragRecord* outgoing = nullptr; // while the program's own drag runs
    bool overOwnWindow = false;
    bool dropped = false;
    bool sending = false;
    Uint8 sendFailed = 0;
    Uint16 lastEffect = kDragActionNone;
    std::string folder; // the private folder of promised files, once made
};
SState& State();

// Text blocks: Mac Roman, CR written as CR LF, one closing NUL.
std::vector<Uint8> MakeTextBlock(std::string_view macRoman);
// The text of a block up to its first NUL, LF bytes left out.
std::string ReadTextBlock(const std::vector<Uint8>& block);
// File blocks: the 20-byte DROPFILES header, each path with its NUL, one more NUL.
std::vector<Uint8> MakeFileBlock(const std::vector<std::string>& paths);
// The paths of a file block; a damaged header or a path without its NUL ends the list.
std::vector<std::string> ReadFileBlock(const std::vector<Uint8>& block);

// The private folder (made once, 0700) or empty when it cannot be made.
std::string DragFolder();

// The outgoing record's own flavours, as its drop targets read them.
class COwnDragData final : public CDragData {
public:
    explicit COwnDragData(SDragRecord* record) : mRecord(record) {}
    bool HasFormat(Uint16 format) override;
    const std::vector<Uint8>* GetBlock(Uint16 format) override;
    SDragRecord* GetOwnDrag() override { return mRecord; }

private:
    SDragRecord* mRecord;
};

// One of our windows under a drag: enter, moves, leave and the drop go to
// it as messages 15, 16, 17 and 19, each run at once.
struct SDropTarget {
    SWindowRecord* window = nullptr;
    // The display's id of that window: a new record at a freed address
    // never passes for the one the drag entered.
    platform::display::WindowId windowId = 0;
    SDragRecord* incoming = nullptr;
    Int32 x = 0, y = 0;
    Uint16 modifiers = 0;
    Uint16 effect = kDragActionNone; // what the views offer now
    // Which drag this is: a step whose views let another step run (a new
    // enter, a leave) sees that its own drag ended and touches nothing more.
    Uint32 serial = 0;
};
// Takes over data (deleted with the record).
void TargetEnter(SDropTarget& t, SWindowRecord* window, CDragData* data, Int32 x, Int32 y, Uint16 modifiers);
void TargetMove(SDropTarget& t, Int32 x, Int32 y, Uint16 modifiers);
void TargetLeave(SDropTarget& t);
// The drop and the leave after it; true when a view took it.
bool TargetDrop(SDropTarget& t, Int32 x, Int32 y, Uint16 modifiers);

} // namespace UDragAndDropPrivate
