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

void RowKeys::Add(const RowStore& store, std::uint32_t row) {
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
            case RowStore::Kind::Blob: sortkey::AppendInt(key_, 0); break;
            default: sortkey::AppendInt(key_, store.Int(c, r)); break;
            }
        }
        if (part.descending) sortkey::Invert(key_, start);
    }
    if (key_.size() > Inline) rest_.append(key_, Inline, std::string::npos);
    tails_.push_back(static_cast<std::uint32_t>(rest_.size()));
    // Keys delimit their parts, so a short key padded with zeros keeps its order.
    key_.resize(std::max(key_.size(), Inline), '\0');
    Entry& entry = entries_.emplace_back();
    for (std::size_t w = 0; w < Inline / 8; ++w) entry.word[w] = qFromBigEndian<std::uint64_t>(key_.data() + w * 8);
    entry.row = row;
    entry.index = static_cast<std::uint32_t>(entries_.size() - 1);
}

void RowKeys::Sort(std::vector<std::uint32_t>& order) {
    const char* rest = rest_.data();
    const std::uint32_t* tails = tails_.data();
    std::sort(entries_.begin(), entries_.end(), [rest, tails](const Entry& x, const Entry& y) {
        for (std::size_t w = 0; w < Inline / 8; ++w)
            if (x.word[w] != y.word[w]) return x.word[w] < y.word[w];
        const std::size_t a = tails[x.index], la = tails[x.index + 1] - a;
        const std::size_t b = tails[y.index], lb = tails[y.index + 1] - b;
        if (la | lb) {
            if (const int c = std::memcmp(rest + a, rest + b, std::min(la, lb))) return c < 0;
            if (la != lb) return la < lb;
        }
        return x.row < y.row;
    });
    order.resize(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) order[i] = entries_[i].row;
}

}  // namespace ovintra::db
