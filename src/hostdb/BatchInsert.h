#pragma once

// Inserts many rows into one table through prepared statements with bound
// values, several rows per statement on MySQL to save round trips.

#include "platform/Export.h"
#include "platform/db/TZConnection.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace ovintra::hostdb {

class OV_EXPORT BatchInsert {
public:
    // A column and the SQL expression it takes in every row (the server's clock).
    struct Computed {
        QString column;
        QString expression;
    };
    BatchInsert(db::TZConnection& conn, const QString& table, std::vector<QString> columns,
                std::vector<Computed> computed = {});
    ~BatchInsert();  // does not flush: an unwinding exception must not write more
    BatchInsert(const BatchInsert&) = delete;
    BatchInsert& operator=(const BatchInsert&) = delete;

    void add(std::vector<QVariant> row);
    // Writes what is still buffered.
    void finish();
    std::int64_t written() const { return written_; }
    int rowsPerStatement() const { return rowsPerStatement_; }

private:
    QString statement(int rows) const;
    void write(int rows);

    db::TZConnection& conn_;
    QString table_;
    std::vector<QString> columns_;
    std::vector<Computed> computed_;
    int rowsPerStatement_;
    std::vector<QString> names_;  // placeholder names, row-major
    QString fullText_;
    db::Params params_;
    int buffered_ = 0;
    std::int64_t written_ = 0;
};

}  // namespace ovintra::hostdb
