// Drag and drop: one record type for a drag, whether the program starts it
// (an outgoing drag, built from flavours and run by our own modal loop) or
// it arrives over one of our windows (an incoming drag, whose flavours are
// read through its data). Inside the program the outgoing record's flavours
// reach our windows directly, private flavours included; other programs are
// reached over the display's XDND (text and files). Promised files are named
// in a private folder of the temporary folder and made, by the caller's send
// procedure, only when another program takes the drop.
#pragma once

#include "framework/base/UTypes.h"
#include "framework/ui/URegion.h"
#include "framework/ui/UWindow.h"

#include <memory>
#include <vector>

struct SFileRef;
struct SDragRecord;

// The flavour types of the table; any other type stands for the clipboard
// format of its low 16 bits.
constexpr Uint32 kFlavorText = FourCC("TEXT");
constexpr Uint32 kFlavorPicture = FourCC("PICT");
constexpr Uint32 kFlavorFile = FourCC("FILE");
constexpr Uint32 kFlavorPath = FourCC("PATH");

enum : Uint16 {
    kFormatText = 1,
    kFormatBitmap = 2,
    kFormatFiles = 15,
    kFormatPrivatePath = 29800,
};

enum : Uint32 {
    kMediumMemory = 1,
    kMediumFileName = 2,
    kMediumPicture = 32,
};

enum : Uint16 {
    kDragActionNone = 0,
    kDragActionCopy = 1,
    kDragActionMove = 2,
    kDragActionLink = 3,
};

// A drag event is a mouse event with the drag record in its last word.
using SDragEvent = SMouseEvent;
inline SDragRecord* GetDragRecord(const SDragEvent& event)
{
    return reinterpret_cast<SDragRecord*>(event.extra);
}

struct SDragFlavorRow {
    Uint32 type;
    Uint16 format;
    Uint32 medium;
};

// One flavour: its clipboard format and its block in the table's layouts
// (text: Mac Roman with CR LF line ends and one NUL; files: a DROPFILES
// block; others: u32 length, then the bytes).
struct SDragFlavor {
    SDragFlavor* next = nullptr;
    Uint16 format = 0;
    std::vector<Uint8> block;
};

// Where an incoming drag's flavours come from.
class CDragData {
public:
    virtual ~CDragData() = default;
    virtual bool HasFormat(Uint16 format) = 0;
    // The format's block, or null when the drag has none (or it could not be read).
    virtual const std::vector<Uint8>* GetBlock(Uint16 format) = 0;
    // The outgoing record when this is the program's own drag, else null.
    virtual SDragRecord* GetOwnDrag() { return nullptr; }
};

// Called as procedure(record, item 1, 0, context, done, failed): starts
// making the promised file, sets *done when it is complete and *failed when
// it cannot be made. May throw SError.
using TDragSendProc = void (*)(SDragRecord* record, Uint32 item, Uint32 reserved, void* context, Uint8* done,
                               Uint8* failed);

struct SDragRecord {
    SDragFlavor* flavors = nullptr;
    // An incoming drag's data (owned); an outgoing record has none except
    // while promised data is delivered, when it points at its own.
    CDragData* data = nullptr;
    Uint8 accepted = 0;
    Uint16 action = kDragActionNone;
    TDragSendProc sendProc = nullptr;
    void* sendContext = nullptr;
};

// Paths of dropped and promised files, NUL excluded, are shorter than this.
constexpr Uint32 kMaxDragPath = 2048;
// How long a drop waits for another program's data or answer.
constexpr Uint32 kDropWaitMs = 2000;

namespace UDragAndDrop {

void Init();
bool IsAvailable();

SDragRecord* NewDrag();
void DisposeDrag(SDragRecord* record);
// Mac Roman text with CR line ends (item and the last two are not used).
void AddFlavor(SDragRecord* record, Uint32 item, const void* text, Uint32 length, Uint32 flags, Uint32 reserved);
// Any other type; for files (kFlavorFile or 15) data is a ready DROPFILES
// block of size bytes.
void AddFlavorHandle(SDragRecord* record, Uint32 item, Uint32 type, const void* data, Uint32 size, Uint32 flags);
// A file of that name in the private drag folder, made only when another
// program takes the drop. The name must be one path component.
void AddPromisedFile(SDragRecord* record, Uint32 nameLength, const void* name, Uint32 reserved);
void SetSendProc(SDragRecord* record, TDragSendProc proc, void* context);

// Runs the modal drag: our own loop with the pointer grabbed, the layer
// list deciding which of our windows is under it, other programs' windows
// over XDND; Escape cancels. True when it was dropped on a target.
bool Drag(SDragRecord* record, const SPoint& start, SRegion outline);
// True while that loop runs: a drag of this program is in progress.
bool IsInternalDrop();
// The answer of the last drag's drop: copy when the target accepted, else none.
Uint16 GetLastEffect();

void SetDragAction(SDragRecord* record, Uint16 action);
Uint16 GetDragAction(SDragRecord* record);
void SetAccepted(SDragRecord* record);
void ClearAccepted(SDragRecord* record);

Uint32 CountItems(SDragRecord* record);
Uint32 GetItemRef(SDragRecord* record, Uint32 index);
bool HasFlavor(SDragRecord* record, Uint32 type);
Uint32 GetFlavorSize(SDragRecord* record, Uint32 item, Uint32 type);
Uint32 GetFlavorData(SDragRecord* record, Uint32 item, Uint32 type, void* buffer, Uint32 max, Uint32 offset);
// The dropped file number item (from 1), or null; always null during the
// program's own drag (its files are promises).
SFileRef* GetFileRef(SDragRecord* record, Uint32 item);
// The private folder promised files are made in.
SFileRef* GetDropFolder(SDragRecord* record);
bool IsDropOnTrash(SDragRecord* record);
bool IsSameDrag(SDragRecord* a, SDragRecord* b);
bool IsSendingData();
void DrawHilite(SGraphicsContext* context, const SRect& rect);
const SDragFlavorRow* FindFlavorType(Uint32 type);

// Another program's drag over one of our windows (from the window layer).
void HandleDesktopDrag(const platform::display::Event& event);

} // namespace UDragAndDrop
