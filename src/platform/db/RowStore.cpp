/*
 * Keeps fetched rows as 8-byte words in blocks of 4096 rows, with a null bit per cell. Numbers,
 * dates and booleans sit in the word itself; a text's word packs where its bytes lie in a chunk,
 * and a blob's word is an index into a separate list. Reset sets the columns, AppendRow adds a row
 * of nulls, and the setters then write the word and clear its null bit. Replaced texts and blobs
 * keep their storage until the next Reset.
 */
#include "platform/db/RowStore.h"

#include "platform/db/TextChecks.h"

#include <QDate>

#include <algorithm>
#include <cstring>

namespace ovintra::db {

namespace {

// A text cell: chunk (24 bits) | offset in chunk (20 bits) | length (20 bits).
// A text too long for the length bits owns a chunk and is marked by the largest length.
constexpr std::size_t ChunkSize = std::size_t{1} << 20;
// Serves both as the 20-bit mask and as the marker, so the longest text stored with its own length
// has 1048574 bytes.
constexpr std::uint64_t LongText = (std::uint64_t{1} << 20) - 1;

// Chunk 2, offset 100, length 5 becomes (2 << 40) | (100 << 20) | 5. Offset and length must each
// fit 20 bits or they would spill into the neighbouring field.
std::uint64_t packText(std::size_t chunk, std::size_t offset, std::uint64_t length) {
    return (static_cast<std::uint64_t>(chunk) << 40) | (static_cast<std::uint64_t>(offset) << 20) | length;
}

const QByteArray& emptyBlob() {
    static const QByteArray empty;
    return empty;
}

}  // namespace

// Blocks and chunks hold bare pointers into memory_, so they are dropped together with it. Views
// returned by Text end here too.
void RowStore::Reset(std::vector<Kind> kinds) {
    kinds_ = std::move(kinds);
    blocks_.clear();
    rows_ = 0;
    chunks_.clear();
    blobs_.clear();
    memory_.Clear();
}

int RowStore::AppendRow() {
    // True at rows 0, 4096, 8192 and so on, when the previous block is full or none exists yet.
    if ((rows_ & (BlockRows - 1)) == 0) {
        const std::size_t cells = static_cast<std::size_t>(BlockRows) * std::max<std::size_t>(kinds_.size(), 1);
        const std::size_t words = (cells + 63) / 64;
        Block block;
        // A cell is read only where its null bit is clear, after it was written:
        // no zero-filling (a page fault and a write per cell for nothing).
        block.cells = static_cast<std::uint64_t*>(memory_.Take(cells * sizeof(std::uint64_t)));
        block.nulls = static_cast<std::uint64_t*>(memory_.Take(words * sizeof(std::uint64_t)));
        // Marks the whole block null at once, so the following 4095 calls only have to count up.
        std::memset(block.nulls, 0xFF, words * sizeof(std::uint64_t));
        blocks_.push_back(block);
    }
    return rows_++;
}

double RowStore::Real(int column, int row) const {
    const std::uint64_t raw = cell(column, row);
    double value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

void RowStore::SetReal(int column, int row, double value) {
    std::uint64_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    put(column, row, raw);
}

bool RowStore::IsBlankText(int column, int row) const { return IsNull(column, row) || IsBlankUtf8(Text(column, row)); }

// The cell must not be null: its word may never have been written, and nothing here checks. The
// view stays valid until Reset, even if the cell is set again, because chunk bytes are not reused.
std::string_view RowStore::Text(int column, int row) const {
    const std::uint64_t raw = cell(column, row);
    const Chunk& chunk = chunks_[static_cast<std::size_t>(raw >> 40)];
    const std::size_t offset = static_cast<std::size_t>((raw >> 20) & LongText);
    const std::uint64_t length = raw & LongText;
    if (length == LongText) return {chunk.bytes, chunk.size};
    return {chunk.bytes + offset, static_cast<std::size_t>(length)};
}

void RowStore::SetText(int column, int row, std::string_view utf8) {
    if (utf8.size() >= LongText) {
        Chunk own;
        own.bytes = static_cast<char*>(memory_.Take(utf8.size()));
        std::memcpy(own.bytes, utf8.data(), utf8.size());
        own.size = own.used = utf8.size();
        chunks_.push_back(std::move(own));
        put(column, row, packText(chunks_.size() - 1, 0, LongText));
        return;
    }
    // The comparison is <= so that a chunk is never filled completely and the next offset still
    // fits 20 bits. With 6 bytes left, a 5-byte text fits but a 6-byte one opens a new chunk. A
    // long text's chunk is not shared, so the next short text after it also opens one.
    if (chunks_.empty() || !chunks_.back().shared || ChunkSize - chunks_.back().used <= utf8.size()) {
        Chunk fresh;
        fresh.bytes = static_cast<char*>(memory_.Take(ChunkSize));
        fresh.size = ChunkSize;
        fresh.shared = true;
        chunks_.push_back(std::move(fresh));
    }
    Chunk& chunk = chunks_.back();
    // An empty view may have a null pointer, which memcpy does not allow even for zero bytes.
    if (!utf8.empty()) std::memcpy(chunk.bytes + chunk.used, utf8.data(), utf8.size());
    put(column, row, packText(chunks_.size() - 1, chunk.used, utf8.size()));
    chunk.used += utf8.size();
}

// A later SetBlob may grow blobs_ and move its elements, so the reference should not be held
// across one.
const QByteArray& RowStore::Blob(int column, int row) const {
    if (IsNull(column, row)) return emptyBlob();
    return blobs_[static_cast<std::size_t>(cell(column, row))];
}

void RowStore::SetBlob(int column, int row, const QByteArray& value) {
    blobs_.push_back(value);
    put(column, row, blobs_.size() - 1);
}

QVariant RowStore::Value(int column, int row) const {
    if (IsNull(column, row)) return {};
    switch (ColumnKind(column)) {
    case Kind::Int: return QVariant(static_cast<qlonglong>(Int(column, row)));
    case Kind::Real: return QVariant(Real(column, row));
    case Kind::Date: return QVariant(QDate::fromJulianDay(Int(column, row)));
    case Kind::Bool: return QVariant(Int(column, row) != 0);
    case Kind::Text: {
        const std::string_view text = Text(column, row);
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case Kind::Blob: return Blob(column, row);
    }
    return {};
}

// A non-null value that does not convert is stored as the conversion's fallback, not as null: the
// text "abc" in an Int column becomes 0.
void RowStore::SetValue(int column, int row, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        SetNull(column, row);
        return;
    }
    switch (ColumnKind(column)) {
    case Kind::Int: SetInt(column, row, value.toLongLong()); break;
    case Kind::Real: SetReal(column, row, value.toDouble()); break;
    // Dates are kept as Julian day numbers, so comparing the integers compares the dates.
    case Kind::Date: SetInt(column, row, value.toDate().toJulianDay()); break;
    case Kind::Bool: SetInt(column, row, value.toBool() ? 1 : 0); break;
    case Kind::Text: {
        const QByteArray utf8 = value.toString().toUtf8();
        SetText(column, row, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
        break;
    }
    case Kind::Blob: SetBlob(column, row, value.toByteArray()); break;
    }
}

}  // namespace ovintra::db
