// Memory running out, for real, on the test's own thread: while an
// StRefuseNew lives, every operator new of that thread throws
// std::bad_alloc, as it does when the host has nothing left. The test
// program's operator new is its own (RefusingNew.cpp); other threads, and
// this one outside such a block, are served by malloc.
#pragma once

class StRefuseNew {
public:
    StRefuseNew();
    ~StRefuseNew();
    StRefuseNew(const StRefuseNew&) = delete;
    StRefuseNew& operator=(const StRefuseNew&) = delete;
    // Allocations refused since the block began.
    int Refused() const;
};
