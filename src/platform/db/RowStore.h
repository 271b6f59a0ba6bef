#pragma once

// The dataset's own storage of fetched rows: fixed-size values inline, 8 bytes a
// cell and a null bit in blocks of rows, text as UTF-8 bytes in a shared arena,
// blobs aside.
// Rows are never moved or freed while the store lives; a dataset orders them
// through its own index.

#include "platform/db/RowMemory.h"

#include <QByteArray>
#include <QVariant>

#include <cstdint>
#include <string_view>
#include <vector>

namespace ovintra::db {

class RowStore {
public:
    enum class Kind : std::uint8_t { Int, Real, Date, Bool, Text, Blob };

    // Empties the store and gives it these columns.
    void Reset(std::vector<Kind> kinds);
    int ColumnCount() const { return static_cast<int>(kinds_.size()); }
    Kind ColumnKind(int column) const { return kinds_[static_cast<std::size_t>(column)]; }
    int RowCount() const { return rows_; }
    // A new row with every cell null; returns its index.
    int AppendRow();

    bool IsNull(int column, int row) const {
        const std::size_t s = slot(column, row);
        return (block(row).nulls[s >> 6] >> (s & 63)) & 1;
    }
    std::int64_t Int(int column, int row) const { return static_cast<std::int64_t>(cell(column, row)); }
    double Real(int column, int row) const;
    std::string_view Text(int column, int row) const;
    const QByteArray& Blob(int column, int row) const;
    // Whether a text cell is null or holds only blanks (IsBlankUtf8), read in place.
    bool IsBlankText(int column, int row) const;

    void SetNull(int column, int row) {
        const std::size_t s = slot(column, row);
        block(row).nulls[s >> 6] |= std::uint64_t{1} << (s & 63);
    }
    void SetInt(int column, int row, std::int64_t value) { put(column, row, static_cast<std::uint64_t>(value)); }
    void SetReal(int column, int row, double value);
    void SetText(int column, int row, std::string_view utf8);
    void SetBlob(int column, int row, const QByteArray& value);

    // A cell as a value: a null QVariant for null, else qlonglong, double, QDate,
    // bool, QString or QByteArray by the column's kind; and back.
    QVariant Value(int column, int row) const;
    void SetValue(int column, int row, const QVariant& value);

private:
    static constexpr int BlockShift = 12;
    static constexpr int BlockRows = 1 << BlockShift;
    struct Block {
        std::uint64_t* cells;
        std::uint64_t* nulls;  // a bit a cell, set for null
    };
    struct Chunk {
        char* bytes = nullptr;
        std::size_t size = 0;
        std::size_t used = 0;
        bool shared = false;  // holds many short texts
    };

    std::size_t slot(int column, int row) const {
        return static_cast<std::size_t>(row & (BlockRows - 1)) * kinds_.size() + static_cast<std::size_t>(column);
    }
    const Block& block(int row) const { return blocks_[static_cast<std::size_t>(row >> BlockShift)]; }
    std::uint64_t cell(int column, int row) const { return block(row).cells[slot(column, row)]; }
    void put(int column, int row, std::uint64_t raw) {
        const Block& b = block(row);
        const std::size_t s = slot(column, row);
        b.cells[s] = raw;
        b.nulls[s >> 6] &= ~(std::uint64_t{1} << (s & 63));
    }

    std::vector<Kind> kinds_;
    RowMemory memory_;  // the blocks' and the chunks' bytes
    std::vector<Block> blocks_;
    int rows_ = 0;
    std::vector<Chunk> chunks_;
    std::vector<QByteArray> blobs_;
};

}  // namespace ovintra::db
