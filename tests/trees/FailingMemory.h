// The host allocator of this test program: plain malloc, except that it
// can be told to fail the n-th allocation from now (0: the next one).
#pragma once

namespace failing_memory {
void FailAfter(long n);
void Off();
bool Failed();
}
