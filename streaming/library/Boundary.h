// Translation at a module's boundary: the module's own exception passes, any
// other library exception keeps its code and OS error under the module's class
// and the operation's number, anything else becomes code 3.
#pragma once

#include "streaming/library/CException.h"

#include <cstdint>
#include <new>

namespace Orvix {

template <class E, class Body, class... Extra>
decltype(auto) AtBoundary(std::uint8_t operation, Body&& body, const Extra&... extra)
{
    try {
        return body();
    } catch (const E&) {
        throw;
    } catch (const CException& e) {
        throw E(e, operation, extra...);
    } catch (...) {
        throw E(3, 0, operation, extra...);
    }
}

} // namespace Orvix
