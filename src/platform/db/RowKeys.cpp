/*
 * Orders stored rows by turning their sort columns into byte strings that compare bytewise in the
 * wanted order. Add splits each key into 24 inline bytes and a remainder in one shared string;
 * Sort then orders the entries and copies out their row numbers. Place builds keys afresh for a
 * binary search and leaves the added entries alone. Both paths build keys in the same scratch
 * buffer, so each key must be used or copied before the next is made.
 */
#include "platform/db/RowKeys.h"

#include "platform/db/SortKey.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace ovintra::db {

void RowKeys::Reserve(std::size_t rows) {
    entries_.reserve(rows);
    tails_.reserve(rows + 1);
}

void RowKeys::MakeKey(const RowStore& store, std::uint32_t row) {
    const int r = static_cast<int>(row);
    key_.clear();
    for (const Part& part : parts_) {
        const std::size_t start = key_.size();
        const int c = part.column;
        if (store.IsNull(c, r)) {
            sortkey::AppendNull(key_);
        } else {
            switch (store.ColumnKind(c)) {
            case RowStore::Kind::Text: sortkey::AppendText(key_, store.Text(c, r)); break;
            case RowStore::Kind::Real: sortkey::AppendReal(key_, store.Real(c, r)); break;
            // Non-null blobs all get the same key part, so they tie and later parts or the row
            // number decide.
            case RowStore::Kind::Blob: sortkey::AppendInt(key_, 0); break;
            default: sortkey::AppendInt(key_, store.Int(c, r)); break;
            }
        }
        // Flips only this part's bytes, its null marker included, so nulls come first ascending
        // and last descending.
        if (part.descending) sortkey::Invert(key_, start);
    }
}

void RowKeys::FillEntry(Entry& entry, std::uint32_t row) {
    // Keys delimit their parts, so a short key padded with zeros keeps its order.
    key_.resize(std::max(key_.size(), Inline), '\0');
    // Read as big-endian, the words compare as numbers just as their bytes would in sequence.
    for (std::size_t w = 0; w < Inline / 8; ++w) entry.word[w] = qFromBigEndian<std::uint64_t>(key_.data() + w * 8);
    entry.row = row;
}

bool RowKeys::Less(const Entry& x, Rest xr, const Entry& y, Rest yr) {
    for (std::size_t w = 0; w < Inline / 8; ++w)
        if (x.word[w] != y.word[w]) return x.word[w] < y.word[w];
    if (xr.size | yr.size) {
        if (const int c = std::memcmp(xr.bytes, yr.bytes, std::min(xr.size, yr.size))) return c < 0;
        if (xr.size != yr.size) return xr.size < yr.size;
    }
    // The row number breaks ties, so std::sort, which is not stable, still gives one definite
    // order.
    return x.row < y.row;
}

void RowKeys::Add(const RowStore& store, std::uint32_t row) {
    MakeKey(store, row);
    // Three integer parts make 27 bytes (9 each): 24 stay inline and 3 go to rest_.
    if (key_.size() > Inline) rest_.append(key_, Inline, std::string::npos);
    tails_.push_back(static_cast<std::uint32_t>(rest_.size()));
    Entry& entry = entries_.emplace_back();
    FillEntry(entry, row);
    // Sorting moves entries but not tails_, so each entry carries its own position to find its
    // remainder.
    entry.index = static_cast<std::uint32_t>(entries_.size() - 1);
}

void RowKeys::Sort(std::vector<std::uint32_t>& order) {
    const char* rest = rest_.data();
    const std::uint32_t* tails = tails_.data();
    std::sort(entries_.begin(), entries_.end(), [rest, tails](const Entry& x, const Entry& y) {
        const Rest xr{rest + tails[x.index], tails[x.index + 1] - tails[x.index]};
        const Rest yr{rest + tails[y.index], tails[y.index + 1] - tails[y.index]};
        return Less(x, xr, y, yr);
    });
    order.resize(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) order[i] = entries_[i].row;
}

std::size_t RowKeys::Place(const RowStore& store, const std::vector<std::uint32_t>& order, std::uint32_t row) {
    MakeKey(store, row);
    // Copied because the probes below overwrite key_.
    const std::string rowRest = key_.size() > Inline ? key_.substr(Inline) : std::string();
    Entry target{};
    FillEntry(target, row);
    const Rest targetRest{rowRest.data(), rowRest.size()};
    // The first row of `order` that sorts after `row`.
    std::size_t low = 0, high = order.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        MakeKey(store, order[mid]);
        const std::size_t restSize = key_.size() > Inline ? key_.size() - Inline : 0;
        Entry probe{};
        FillEntry(probe, order[mid]);
        // Taken after FillEntry, whose padding may reallocate key_ and makes sure that 24 bytes
        // exist to point past.
        const Rest midRest{key_.data() + Inline, restSize};
        if (Less(probe, midRest, target, targetRest))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

}  // namespace ovintra::db
