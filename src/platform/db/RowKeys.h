#pragma once

// The sort keys (SortKey) of a dataset's stored rows and the order they give. A
// key can be made as its row is loaded, while the row's cells are still in the
// cache; each key keeps its first bytes inline beside its row, so that nearly all
// comparisons are of three words.

#include "platform/db/RowStore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ovintra::db {

class RowKeys {
public:
    struct Part {
        int column;  // in the store
        bool descending;
    };

    explicit RowKeys(std::vector<Part> parts) : parts_(std::move(parts)) {}

    void Reserve(std::size_t rows);
    // Adds the key of a stored row.
    void Add(const RowStore& store, std::uint32_t row);
    std::size_t Count() const { return entries_.size(); }
    // The rows added, in the order of their keys; equal keys in the order of the
    // stored rows. `order` gets one slot per row added.
    void Sort(std::vector<std::uint32_t>& order);
    // Where a stored row belongs in `order` (rows sorted by these parts, itself
    // left out): the index the full sort would give it, equal keys included.
    // Makes the keys of the rows it compares with, about log2(rows) of them, and
    // none of the others; adds nothing to this set.
    std::size_t Place(const RowStore& store, const std::vector<std::uint32_t>& order, std::uint32_t row);

private:
    static constexpr std::size_t Inline = 24;
    struct Entry {
        std::uint64_t word[Inline / 8];
        std::uint32_t row;
        std::uint32_t index;  // the rest of the key: rest_ from tails_[index] to tails_[index + 1]
    };
    // A key's bytes past its inline ones.
    struct Rest {
        const char* bytes;
        std::size_t size;
    };

    // The whole key of a stored row, into key_; then its inline words into `entry`.
    void MakeKey(const RowStore& store, std::uint32_t row);
    void FillEntry(Entry& entry, std::uint32_t row);
    // The order Sort gives: by key, equal keys by stored row.
    static bool Less(const Entry& x, Rest xr, const Entry& y, Rest yr);

    std::vector<Part> parts_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> tails_{0};
    std::string rest_;
    std::string key_;  // scratch
};

}  // namespace ovintra::db
