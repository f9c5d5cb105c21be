// The peer's reader of a flattened stream as an uploading client sends it:
// "FILP" header, fork headers, the INFO fork kept, the DATA fork written to a
// file at the resume offset (or only counted), other forks skipped. Fed in
// pieces of any size; whatever does not fit the format is a fault, reported
// once and then everything is dropped. Written apart from the client's code.
#pragma once

#include "tests/peer/PeerBytes.h"

#include <cstdint>
#include <string>

namespace peer {

class FlatReceiver {
public:
    // fd: the file the DATA fork goes to (-1: bytes are only counted);
    // dataOffset: where in it the fork's first byte belongs.
    FlatReceiver(int fd, std::uint64_t dataOffset);

    // Takes the next bytes; false once the stream is faulty.
    bool Feed(const std::uint8_t* p, std::size_t n);
    // Every announced fork is in.
    bool Complete() const { return step_ == Step::Done && fault_.empty(); }
    const std::string& Fault() const { return fault_; }
    // The INFO fork's file name and the DATA fork's announced size.
    const std::string& Name() const { return name_; }
    std::uint64_t DataSize() const { return dataSize_; }
    std::uint64_t DataWritten() const { return dataWritten_; }

private:
    enum class Step { FileHeader, ForkHeader, ForkData, Done };
    bool Fail(std::string why);
    bool EndFork();

    int fd_;
    std::uint64_t dataOffset_;
    Step step_ = Step::FileHeader;
    Bytes collect_;
    std::uint32_t forks_ = 0, forksDone_ = 0;
    std::uint32_t forkType_ = 0;
    std::uint64_t forkSize_ = 0, forkDone_ = 0;
    Bytes info_;
    std::string name_;
    std::uint64_t dataSize_ = 0, dataWritten_ = 0;
    bool dataSeen_ = false;
    std::string fault_;
};

} // namespace peer
