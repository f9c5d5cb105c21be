// The flag array under operations the input picks, checked after every step
// against a plain vector of flags.
#include "framework/base/UError.h"
#include "framework/views/CBoolArray.h"
#include "fuzz/FuzzReached.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Inserting, removing and moving inside the array shift its bits.
const FuzzMustRun kMustRun{"UMemory::MoveBits"};

// Positions count from 1, so item i is model[i - 1]. With no flag set, first and last both stay 0,
// and the positions just outside, 0 and count + 1, must read false.
void Check(const CBoolArray& a, const std::vector<bool>& model)
{
    if (a.GetCount() != model.size())
        std::abort();
    Uint32 first = 0, last = 0;
    for (Uint32 i = 1; i <= model.size(); i++) {
        if (a.GetItem(i) != model[i - 1])
            std::abort();
        if (model[i - 1]) {
            last = i;
            first = first ? first : i;
        }
    }
    if (a.GetFirstSet() != first || a.GetLastSet() != last || a.GetItem(0) ||
        a.GetItem(Uint32(model.size()) + 1))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CBoolArray a;
    std::vector<bool> model;
    // Four bytes make one step; a shorter tail is ignored.
    for (std::size_t at = 0; at + 4 <= size; at += 4) {
        const Uint32 count = Uint32(model.size());
        const Uint8 op = data[at] % 6;
        const Uint32 x = data[at + 1], y = data[at + 2], n = data[at + 3] % 40;
        // The top bit also feeds the operation: 0x80 is 128, 128 % 6 = 2, so it sets item x to
        // true.
        const bool v = data[at] & 0x80;
        switch (op) {
        case 0: {
            // With 5 flags, x = 0 inserts at 1 and x = 200 at 6, the end.
            const Uint32 pos = x > count ? count + 1 : std::max<Uint32>(x, 1);
            if (a.InsertItems(x, n, v) != pos)
                std::abort();
            model.insert(model.begin() + (pos - 1), n, v);
            break;
        }
        case 1: {
            a.RemoveItems(x, n);
            const Uint32 pos = std::max<Uint32>(x, 1);
            // With 5 flags, x = 4 and n = 10 erase up to min(5, 13), so items 4 and 5 go.
            if (pos <= count)
                model.erase(model.begin() + (pos - 1), model.begin() + std::min(count, pos - 1 + n));
            break;
        }
        case 2:
            a.SetItem(x, v);
            if (x >= 1 && x <= count)
                model[x - 1] = v;
            break;
        case 3:
        case 4: {
            const bool inside = x >= 1 && x <= count && y >= 1 && y <= count;
            const Uint32 k = n % 3;
            bool failed = false;
            try {
                if (op == 3)
                    a.MoveItems(x, y, k);
                else
                    a.SwapItems(x, y, k);
            } catch (const SError&) {
                failed = true;
            }
            // A count of 2 must throw, except for a move that has nothing to do (x == y or a
            // position outside). A swap throws even then.
            const bool moves = op == 3 ? inside && x != y && k != 0 : k != 0;
            if (failed != (moves && k != 1))
                std::abort();
            // This leaves only the switch, so Check still proves that a refused or empty operation
            // changed nothing.
            if (!moves || k != 1)
                break;
            if (op == 3) {
                // The flag goes from y to x, taken out first: 1,0,0 with y = 1, x = 3 becomes
                // 0,0,1.
                const bool f = model[y - 1];
                model.erase(model.begin() + (y - 1));
                model.insert(model.begin() + (x - 1), f);
            } else {
                // Both are read before either is written. A position outside reads false, so
                // swapping with it clears the one inside.
                const bool fx = x >= 1 && x <= count && model[x - 1];
                const bool fy = y >= 1 && y <= count && model[y - 1];
                if (x >= 1 && x <= count)
                    model[x - 1] = fy;
                if (y >= 1 && y <= count)
                    model[y - 1] = fx;
            }
            break;
        }
        case 5:
            a.Clear();
            model.clear();
            break;
        }
        Check(a, model);
        FuzzReached();
    }
    return 0;
}
