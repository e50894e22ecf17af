/*
 * Copies a NUL-terminated string whole or not at all: false leaves an existing target empty, and 4
 * characters need a capacity of 5.
 */
#include "util/safe_str.h"

#include <cstring>

bool SafeStrCopy(char* target, const char* source, size_t capacity) {
    if (!target || capacity == 0) return false;
    if (!source) {
        target[0] = '\0';
        return false;
    }
    const size_t length = strnlen(source, capacity);
    if (length >= capacity) {
        target[0] = '\0';
        return false;
    }
    std::memmove(target, source, length + 1);
    return true;
}
