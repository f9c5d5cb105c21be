// The host's sockets need no starting or stopping; kept for the component's calls.
#pragma once

namespace Orvix {

inline int StartSockets() { return 0; }
inline int StopSockets() { return 0; }

} // namespace Orvix
