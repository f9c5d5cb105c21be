// The client's glue to the movie player: starts it, registers the program's
// movie data handler for this process, opens, flushes and closes handler
// instances for the movie views, answers whether a temporary file is still
// read, and holds the application's two procedures that the streaming code
// calls back (progress and idle).
#pragma once

#include "streaming/datahandler/ComponentTable.h"

#include <cstdint>

namespace UQuickTime {

using TProgressProc = void (*)(const std::uint8_t* name, std::uint32_t total, std::uint32_t received);
using TIdleProc = void (*)();

// True once Init has succeeded.
extern bool sPresent;
// The player's version as a length-prefixed string; empty.
extern std::uint8_t sVersionText[256];

// Starts the player and registers the handler; false when there is none.
bool Init();
// Runs once, as a quit procedure while the application's loop still exists
// and again (doing nothing) at exit: cancels reads, stops and deletes the
// providers, clears both procedures, unregisters, stops the player.
void Cleanup();
bool RegisterDataHandler();
void UnregisterDataHandler();
Orvix::ComponentInstance OpenDataHandler(const Orvix::SDataRefHandle& dataRef);
void CloseDataHandler(Orvix::ComponentInstance instance);
Orvix::ComponentResult FlushDataHandler(Orvix::ComponentInstance instance);
bool IsDataRefBusy(const std::uint8_t* tempName);
void CancelDataRefReads(const std::uint8_t* tempName);

void SetProgressProc(TProgressProc proc);
// Any thread: keeps the newest {total, received} for the name and has the
// procedure called with them on the user-interface thread, through its loop.
void CallProgressProc(const std::uint8_t* name, std::uint32_t total, std::uint32_t received);
void SetIdleProc(TIdleProc proc);
void CallIdleProc();

} // namespace UQuickTime
