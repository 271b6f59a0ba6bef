#pragma once

// The dataset's own storage of fetched rows: fixed-size values inline, 8 bytes a
// cell in blocks of rows, text as UTF-8 bytes in a shared arena, blobs aside.
// Rows are never moved or freed while the store lives; a dataset orders them
// through its own index.

#include <QByteArray>
#include <QVariant>

#include <cstdint>
#include <memory>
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

    bool IsNull(int column, int row) const { return nullCell(column, row) != 0; }
    std::int64_t Int(int column, int row) const { return static_cast<std::int64_t>(cell(column, row)); }
    double Real(int column, int row) const;
    std::string_view Text(int column, int row) const;
    const QByteArray& Blob(int column, int row) const;

    void SetNull(int column, int row) { nullCell(column, row) = 1; }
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
        std::unique_ptr<std::uint64_t[]> cells;
        std::unique_ptr<std::uint8_t[]> nulls;
    };
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        std::size_t used = 0;
        bool shared = false;  // holds many short texts
    };

    std::size_t slot(int column, int row) const {
        return static_cast<std::size_t>(row & (BlockRows - 1)) * kinds_.size() + static_cast<std::size_t>(column);
    }
    std::uint64_t cell(int column, int row) const {
        return blocks_[static_cast<std::size_t>(row >> BlockShift)].cells[slot(column, row)];
    }
    std::uint8_t& nullCell(int column, int row) const {
        return blocks_[static_cast<std::size_t>(row >> BlockShift)].nulls[slot(column, row)];
    }
    void put(int column, int row, std::uint64_t raw) {
        const Block& block = blocks_[static_cast<std::size_t>(row >> BlockShift)];
        block.cells[slot(column, row)] = raw;
        block.nulls[slot(column, row)] = 0;
    }

    std::vector<Kind> kinds_;
    std::vector<Block> blocks_;
    int rows_ = 0;
    std::vector<Chunk> chunks_;
    std::vector<QByteArray> blobs_;
};

}  // namespace ovintra::db
