// A movie's bytes read through a data handler instance, as the player asks
// for them on its own thread: sizes by selectors 18 and 38, reads by 14
// without a completion procedure (the read waits for the download).
#pragma once

#include "platform/movie_source.h"
#include "streaming/datahandler/ComponentTable.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CDataHandlerSource final : public platform::movie::ByteSource {
public:
    // Finds a registered 'url ' data handler that accepts the reference,
    // sets it and opens it for reading; null when none does (so no other
    // URL ever opens), with the handler's result in outResult.
    static std::unique_ptr<CDataHandlerSource> Open(const Orvix::SDataRefHandle& dataRef,
                                                    Orvix::ComponentResult& outResult);
    ~CDataHandlerSource() override;

    std::int64_t Size() override;
    long ReadAt(std::int64_t offset, void* buffer, std::size_t size) override;
    void Cancel() override;

    // The temporary file the handler serves, length-prefixed (empty when the
    // reference names none).
    const std::vector<std::uint8_t>& TempName() const { return mTempName; }
    // Bytes there over the whole size, 0 to 1 (0 while the size is unknown).
    double LoadedFraction();

private:
    CDataHandlerSource(Orvix::ComponentInstance instance, std::vector<std::uint8_t> tempName)
        : mInstance(instance), mTempName(std::move(tempName)) {}
    std::int64_t Available();

    Orvix::ComponentInstance mInstance;
    std::vector<std::uint8_t> mTempName;
    std::atomic<bool> mCancelled{false};
};
