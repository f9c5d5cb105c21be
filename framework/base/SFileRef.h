// A file or folder the program touches: its full host path (UTF-8, '/' as
// separator) and, while in use, its open descriptor and the state of a
// flattened transfer. Made and freed only through UFileSys.
#pragma once

#include "framework/base/UTypes.h"

struct SFlattenState;
struct SUnflattenState;

struct SFileRef {
    int file = -1;                       // host descriptor, -1 when not open
    Uint32 length = 0;                   // bytes of path, without the terminating zero
    char* path = nullptr;                // owned, zero-terminated
    SFlattenState* flatten = nullptr;    // owned; only while a flattened send runs
    SUnflattenState* unflatten = nullptr; // owned; only while a flattened receive runs
    // Names from a server are confined: the first `confined` bytes of the path
    // are a trusted folder, and everything after it is opened one component at
    // a time without following links. 0 for an ordinary reference.
    Uint32 confined = 0;
};
