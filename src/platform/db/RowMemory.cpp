#include "platform/db/RowMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace ovintra::db {

namespace {

constexpr std::size_t Align = 64;
constexpr std::size_t HugePage = std::size_t{2} << 20;
// Below this a store is small (a pick list, one record): plain heap pieces, no
// region of which a 2 MB page would be resident for a few rows.
constexpr std::size_t SmallStore = std::size_t{32} << 20;
constexpr std::size_t RegionSize = std::size_t{32} << 20;

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

char* allocate(std::size_t size, std::size_t alignment) {
    void* p = std::aligned_alloc(alignment, size);
    if (!p) throw std::bad_alloc();
    return static_cast<char*>(p);
}

}  // namespace

void* RowMemory::Take(std::size_t bytes) {
    bytes = roundUp(bytes == 0 ? 1 : bytes, Align);
    if (taken_ < SmallStore) {
        char* p = allocate(bytes, Align);
        regions_.push_back({p, bytes, bytes});
        taken_ += bytes;
        return p;
    }
    // The last two regions: a piece that did not fit the one before may leave
    // room there for smaller ones, so little of a touched page stays unused.
    const std::size_t n = regions_.size();
    for (std::size_t i = n >= 2 ? n - 2 : 0; i < n; ++i) {
        Region& r = regions_[i];
        if (r.size - r.used >= bytes) {
            char* p = r.base + r.used;
            r.used += bytes;
            taken_ += bytes;
            return p;
        }
    }
    const std::size_t size = roundUp(std::max(bytes, RegionSize), HugePage);
    char* base = allocate(size, HugePage);
    // Only advice: where huge pages are off, the region has normal pages.
    madvise(base, size, MADV_HUGEPAGE);
    regions_.push_back({base, size, bytes});
    taken_ += bytes;
    return base;
}

void RowMemory::Clear() {
    for (const Region& r : regions_) std::free(r.base);
    regions_.clear();
    taken_ = 0;
}

}  // namespace ovintra::db
