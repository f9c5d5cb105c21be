// The memory stream buffer's chunk chain against a plain queue: the input is
// a list of operations {op, size high, size low}; every count the buffer
// gives must match the model's.
#include "FuzzReached.h"

#include "streaming/library/CMemoryStreamBuffer.h"
#include "streaming/library/CStreamException.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    Orvix::CMemoryStreamBuffer buffer;
    std::deque<std::uint8_t> model;
    std::uint8_t next = 0;
    std::vector<std::uint8_t> scratch;
    for (std::size_t i = 0; i + 3 <= size; i += 3) {
        std::uint32_t n = (std::uint32_t(data[i + 1]) << 8 | data[i + 2]) % 20000;
        switch (data[i] % 6) {
        case 0: { // write n bytes
            scratch.resize(n);
            for (auto& b : scratch)
                b = next++;
            Check(buffer.Write(scratch.data(), n) == n);
            model.insert(model.end(), scratch.begin(), scratch.end());
            break;
        }
        case 1: { // read up to n bytes
            scratch.assign(n, 0);
            std::uint32_t got = buffer.Read(scratch.data(), n);
            Check(got == (n < model.size() ? n : model.size()));
            if (got > 0)
                FuzzReached(); // bytes came back through the chain
            for (std::uint32_t k = 0; k < got; k++) {
                Check(scratch[k] == model.front());
                model.pop_front();
            }
            break;
        }
        case 2:
            Check(buffer.Available() == model.size());
            break;
        case 3: { // a value of 1..8 bytes, swapped on the way out
            std::uint32_t s = 1 + n % 8;
            std::uint8_t v[8];
            if (model.size() < s) {
                try {
                    buffer.ReadValue(v, s);
                    Check(false);
                } catch (const Orvix::CStreamException& e) {
                    Check(e.Code() == 3 && e.Operation() == 1);
                }
                model.clear(); // the short read took what there was
                break;
            }
            buffer.ReadValue(v, s);
            for (std::uint32_t k = 0; k < s; k++) {
                Check(v[s - 1 - k] == model.front());
                model.pop_front();
            }
            break;
        }
        case 4: { // write a value of 1..8 bytes
            std::uint32_t s = 1 + n % 8;
            std::uint8_t v[8];
            for (std::uint32_t k = 0; k < s; k++)
                v[k] = next++;
            buffer.WriteValue(v, s);
            for (std::uint32_t k = 0; k < s; k++)
                model.push_back(v[s - 1 - k]);
            break;
        }
        case 5:
            Check(buffer.CanWrite() == (model.size() < 0x10000));
            buffer.SetReadThreshold(n);
            break;
        }
        Check(buffer.IsEOF() == false);
    }
    std::uint32_t total = 0;
    for (std::uint32_t c : buffer.ChunkCapacities())
        total += c;
    Check(total >= model.size());
    return 0;
}
