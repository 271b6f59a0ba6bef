#pragma once

// The memory of a row store's blocks and text chunks, all given back at once. A
// small store takes each piece from the heap; a big one carves them from regions
// the kernel may back with 2 MB pages, so loading a large result costs one page
// fault per 2 MB instead of one per 4 KB.

#include <cstddef>
#include <vector>

namespace ovintra::db {

class RowMemory {
public:
    RowMemory() = default;
    RowMemory(const RowMemory&) = delete;
    RowMemory& operator=(const RowMemory&) = delete;
    ~RowMemory() { Clear(); }

    // Uninitialised bytes, aligned for any cell; valid until Clear.
    void* Take(std::size_t bytes);
    void Clear();

private:
    struct Region {
        char* base;
        std::size_t size;
        std::size_t used;
    };
    std::vector<Region> regions_;
    std::size_t taken_ = 0;
};

}  // namespace ovintra::db
