#pragma once
#include <cstddef>

// Copies source with its terminator when it is shorter than capacity; otherwise
// leaves target empty. A text that does not fit is never cut: a cut SIP address
// or password would silently mean something else. Returns true when copied.
bool SafeStrCopy(char* target, const char* source, size_t capacity);
