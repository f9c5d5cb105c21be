// Search texts against rows of any bytes: the filter's test and the test of
// an arriving row agree, and neither reads outside the texts.
#include "client/windows/servers/CMyServerList.h"
#include "client/windows/servers/MyServerSearch.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Takes one length byte and up to that many bytes from p, moves p past them, and returns them with
// the count in front. A length of 200 with 3 bytes left gives {3, a, b, c}; at the end of the
// input the result is {0}.
std::vector<Uint8> Text(const uint8_t*& p, const uint8_t* end)
{
    size_t n = p < end ? *p++ : 0;
    if (n > size_t(end - p))
        n = size_t(end - p);
    // Sized to the text exactly, so a read past its length leaves the allocation.
    std::vector<Uint8> t(1 + n);
    t[0] = Uint8(n);
    for (size_t i = 0; i < n; i++)
        t[1 + i] = p[i];
    p += n;
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    const std::vector<Uint8> search = Text(p, end);
    if (search[0] == 0)
        return 0;
    FuzzReached();
    MyServerSearch::SWords words;
    MyServerSearch::Prepare(search.data(), words);
    // Each pass takes at least the name's length byte, so the loop ends; a description the input
    // has no bytes for is empty.
    while (p < end) {
        std::vector<Uint8> name = Text(p, end);
        std::vector<Uint8> description = Text(p, end);
        // Starts at 1 because a length of 65 to 90 would otherwise be changed as if it were a
        // capital letter.
        for (std::vector<Uint8>* t : {&name, &description})
            for (size_t i = 1; i < t->size(); i++)
                if ((*t)[i] >= 'A' && (*t)[i] <= 'Z')
                    (*t)[i] = Uint8((*t)[i] + 32);
        SMyServerInfo row;
        row.lowerName = name.data();
        row.lowerDescription = description.data();
        const bool filtered = MyServerSearch::Matches(words, name.data(), description.data());
        const bool arriving = CMyServerList::MatchesSearch(search.data(), &row);
        // The row only borrows the vectors' bytes, so its pointers are cleared before it is
        // destroyed.
        row.lowerName = row.lowerDescription = nullptr;
        if (filtered != arriving)
            __builtin_trap();
    }
    return 0;
}
