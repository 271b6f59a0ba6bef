/*
 * Collects rows and writes them as multi-row INSERT statements with named placeholders. The
 * constructor fixes the rows per statement and prepares the names and the full statement's text;
 * add writes whenever that many rows are buffered. The caller must end with finish, or the last
 * partial batch is lost. The connection is held by reference and must outlive the object.
 */
#include "hostdb/BatchInsert.h"

#include "platform/db/SqlDialect.h"

#include <QStringList>

#include <algorithm>

namespace ovintra::hostdb {

namespace {

// Binding looks each placeholder up among the values, so a statement's cost
// grows with the square of its placeholders; about 200 placeholders balance
// that against a round trip to the server. An engine without one has none to save.
int rowsFor(const db::SqlDialect& sql, std::size_t columns) {
    if (!sql.StatementIsRoundTrip() || columns == 0) return 1;
    // 7 columns give 28 rows; 1 column gives 200, capped at 100; 300 columns give 0, raised to 1.
    return std::clamp(static_cast<int>(200 / columns), 1, 100);
}

}  // namespace

BatchInsert::BatchInsert(db::TZConnection& conn, const QString& table, std::vector<QString> columns,
                         std::vector<Computed> computed)
    : conn_(conn),
      table_(table),
      columns_(std::move(columns)),
      computed_(std::move(computed)),
      rowsPerStatement_(rowsFor(conn.Dialect(), columns_.size())) {
    for (int r = 0; r < rowsPerStatement_; ++r)
        for (std::size_t c = 0; c < columns_.size(); ++c) names_.push_back(QString("r%1c%2").arg(r).arg(c));
    fullText_ = statement(rowsPerStatement_);
    params_.reserve(names_.size());
}

BatchInsert::~BatchInsert() = default;

QString BatchInsert::statement(int rows) const {
    const db::SqlDialect& sql = conn_.Dialect();
    QStringList cols;
    for (const QString& c : columns_) cols << sql.QuoteName(c);
    for (const Computed& c : computed_) cols << sql.QuoteName(c.column);
    QStringList tuples;
    for (int r = 0; r < rows; ++r) {
        QStringList marks;
        // Names lie row after row: with 3 columns, row 2 column 1 is index 7, "r2c1".
        for (std::size_t c = 0; c < columns_.size(); ++c) marks << ':' + names_[r * columns_.size() + c];
        for (const Computed& c : computed_) marks << c.expression;
        tuples << '(' + marks.join(',') + ')';
    }
    return "INSERT INTO " + sql.QuoteName(table_) + " (" + cols.join(',') + ") VALUES " + tuples.join(',');
}

void BatchInsert::add(std::vector<QVariant> row) {
    const std::size_t base = static_cast<std::size_t>(buffered_) * columns_.size();
    // A row shorter than the column list is filled up with null values, and surplus values are
    // ignored.
    for (std::size_t c = 0; c < columns_.size(); ++c)
        params_.emplace_back(names_[base + c], c < row.size() ? std::move(row[c]) : QVariant());
    if (++buffered_ == rowsPerStatement_) write(buffered_);
}

void BatchInsert::finish() {
    if (buffered_ > 0) write(buffered_);
}

void BatchInsert::write(int rows) {
    conn_.ExecSQL(rows == rowsPerStatement_ ? fullText_ : statement(rows), params_);
    // Counted only after ExecSQL returns, so a statement that throws adds nothing to written_.
    written_ += rows;
    params_.clear();
    buffered_ = 0;
}

}  // namespace ovintra::hostdb
