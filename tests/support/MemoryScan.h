#pragma once

// Looks through this process's writable memory (heap, stacks, libraries' data)
// for a secret, as someone reading a core image would. Keep the needle itself
// in read-only data (a constexpr array), or it finds itself.

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace ovintra::test {

// A sanitizer poisons freed and guard memory and reports every read of it,
// which is all this scan does; such a build cannot look.
#if defined(__SANITIZE_ADDRESS__)
#define OVINTRA_MEMORY_SCAN_POSSIBLE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OVINTRA_MEMORY_SCAN_POSSIBLE 0
#endif
#endif
#ifndef OVINTRA_MEMORY_SCAN_POSSIBLE
#define OVINTRA_MEMORY_SCAN_POSSIBLE 1
#endif

// Calls `region` for every readable and writable mapping; a mapping of more
// than a gigabyte is address space reserved, not data.
inline void ForEachWritableRegion(const std::function<void(const char* begin, const char* end)>& region) {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long begin = 0, end = 0;
        char perms[5] = {};
        if (std::sscanf(line, "%lx-%lx %4s", &begin, &end, perms) != 3 || perms[0] != 'r' || perms[1] != 'w') continue;
        if (std::strstr(line, "[vvar") || std::strstr(line, "[vsyscall]")) continue;
        if (end - begin > (1ul << 30)) continue;
        region(reinterpret_cast<const char*>(begin), reinterpret_cast<const char*>(end));
    }
    std::fclose(maps);
}

// The addresses where the bytes lie, `except` left out.
inline std::vector<const void*> WritableCopies(const void* bytes, std::size_t length, const void* except = nullptr) {
    std::vector<const void*> found;
    ForEachWritableRegion([&](const char* from, const char* last) {
        while (const void* hit = memmem(from, static_cast<std::size_t>(last - from), bytes, length)) {
            if (hit != except) found.push_back(hit);
            from = static_cast<const char*>(hit) + 1;
        }
    });
    return found;
}

// Whether the first `n` UTF-16 characters lie one every few characters apart
// (2 to 16): how a list of small records, such as an undo history, holds
// typed characters.
inline bool SpreadOut(const char16_t* text, std::size_t n) {
    bool found = false;
    ForEachWritableRegion([&](const char* begin, const char* end) {
        const auto* last = reinterpret_cast<const char16_t*>(end);
        for (const auto* at = reinterpret_cast<const char16_t*>(begin); !found && at < last; ++at) {
            if (*at != text[0]) continue;
            for (std::ptrdiff_t stride = 2; !found && stride <= 16; ++stride) {
                if (at + static_cast<std::ptrdiff_t>(n - 1) * stride >= last) break;
                std::size_t k = 1;
                while (k < n && at[static_cast<std::ptrdiff_t>(k) * stride] == text[k]) ++k;
                found = k == n;
            }
        }
    });
    return found;
}

}  // namespace ovintra::test
