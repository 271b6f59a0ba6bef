// The DDL text of each dialect against the schema description it is made from
// (the description itself is checked against the data module's fields).

#include "hostdb/HostSchema.h"
#include "hostdb/SchemaDdl.h"
#include "platform/db/SqlDialect.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace ovintra;
using namespace ovintra::hostdb;

namespace {

// The expected names go through the dialect's own quoting; the last test of this suite pins that
// quoting to literal results.
QString QuoteName(const QString& name, db::Engine engine) { return db::SqlDialect::Of(engine).QuoteName(name); }

// The declared type a column of this kind must show in each dialect.
QString expectedType(const Column& c, db::Engine engine) {
    const bool my = engine == db::Engine::MySQL;
    // Keys are settled before the switch. SQLite allows AUTOINCREMENT only on a column declared
    // exactly INTEGER PRIMARY KEY, so an Int64 key is INTEGER there, while MySQL keeps BIGINT or
    // INT.
    if (c.key) return my ? (c.kind == Kind::Int32 ? "INT" : "BIGINT") : "INTEGER";
    switch (c.kind) {
    case Kind::Int64: return "BIGINT";
    case Kind::Int32: return "INT";
    case Kind::Int16: return "SMALLINT";
    case Kind::Text: return QString("VARCHAR(%1)").arg(c.width);
    case Kind::Double: return "DOUBLE";
    case Kind::Date: return "DATE";
    // SQLite has no ENUM. It keeps the declared word YESNO as it stands, which leaves the column
    // recognisable by its type.
    case Kind::Boolean: return my ? "ENUM('Y','N')" : "YESNO";
    case Kind::Blob: return my ? "LONGBLOB" : "BLOB";
    case Kind::DateTime: return "DATETIME";
    case Kind::Memo: return my ? "MEDIUMTEXT" : "TEXT";
    }
    return {};
}

QString createStatement(const QString& table, db::Engine engine) {
    // The head takes in the closing quote and the bracket, so looking for employee does not find
    // employeecard.
    const QString head = "CREATE TABLE " + QuoteName(table, engine) + " (";
    for (const QString& s : SchemaDdl(engine))
        if (s.startsWith(head)) return s;
    return {};
}

}  // namespace

TEST(HostSchema, DdlDeclaresEveryColumnWithItsKindInBothDialects) {
    for (const db::Engine engine : {db::Engine::MySQL, db::Engine::SQLite}) {
        for (const Table& design : HostTables()) {
            SCOPED_TRACE(design.name.toStdString() + (engine == db::Engine::MySQL ? " mysql" : " sqlite"));
            const QString create = createStatement(design.name, engine);
            // An empty string means that no statement creates this table.
            ASSERT_FALSE(create.isEmpty());
            QStringList lines = create.split('\n');
            // The virtual columns MySQL indexes derived values over come last; SELECT * does not show them.
            lines.removeIf([](const QString& line) {
                return line.endsWith("VIRTUAL INVISIBLE,") || line.endsWith("VIRTUAL INVISIBLE");
            });
            // Header, one line per column, closing line.
            ASSERT_EQ(lines.size(), static_cast<qsizetype>(design.columns.size() + 2));
            if (engine == db::Engine::MySQL) {
                EXPECT_EQ(lines.last(), ") ENGINE=InnoDB DEFAULT CHARSET=cp1250");
            }
            for (std::size_t i = 0; i < design.columns.size(); ++i) {
                const auto& c = design.columns[i];
                const QString line = lines[static_cast<qsizetype>(i + 1)].trimmed();
                SCOPED_TRACE(line.toStdString());
                EXPECT_TRUE(line.startsWith(QuoteName(c.name, engine) + ' ' + expectedType(c, engine)));
                if (c.key) {
                    EXPECT_TRUE(line.contains(engine == db::Engine::MySQL ? "AUTO_INCREMENT PRIMARY KEY"
                                                                          : "PRIMARY KEY AUTOINCREMENT"));
                } else {
                    // NOT NULL is compared in both directions: a required column must have it and
                    // an optional one must not. Keys are left out because PRIMARY KEY speaks for
                    // them.
                    EXPECT_EQ(line.contains("NOT NULL"), c.required);
                }
                if (c.kind == Kind::Boolean && engine == db::Engine::SQLite) {
                    // With this collation a filter on 'y' finds a stored 'Y', which SQLite's
                    // default comparison would not do.
                    EXPECT_TRUE(line.contains("COLLATE NOCASE"));
                }
            }
        }
    }
}

TEST(HostSchema, IndexesTheLookupAndReferenceColumns) {
    struct Case {
        const char* table;
        const char* column;
        bool unique;
    };
    // The flag says whether the index itself is declared UNIQUE. The plain ones on code and
    // personalidentificator serve lookups; that these values are unique as text is tested on the
    // engines.
    const Case cases[] = {
        {"employee", "code", false},
        {"employee", "personalidentificator", false},
        {"employeepreviousworking", "employeeid", false},
        {"employeepreviousaveragevalue", "employeeid", false},
        {"employeecard", "employeeid", false},
        {"employeelogin", "employeeid", true},
        {"employeelogin", "idstring", true},
        {"binarydata", "externaltable", false},
        {"hostsettings", "section", true},
        {"hostuser", "login", true},
    };
    for (const db::Engine engine : {db::Engine::MySQL, db::Engine::SQLite}) {
        const QStringList ddl = [&] {
            QStringList all;
            for (const QString& s : SchemaDdl(engine)) all << s;
            return all;
        }();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.table) + "." + c.column);
            // The column must come first in the index, followed by a comma or the closing bracket,
            // so an index over section and further columns also matches. Names are escaped because
            // their quotes and letters go into a regular expression.
            const QString pattern =
                QString("^CREATE %1INDEX \\S+ ON %2 \\(%3[,)]")
                    .arg(c.unique ? "UNIQUE " : "", QRegularExpression::escape(QuoteName(c.table, engine)),
                         QRegularExpression::escape(QuoteName(c.column, engine)));
            // Exactly one match is wanted, so a missing index and a doubled one both fail.
            EXPECT_EQ(ddl.filter(QRegularExpression(pattern)).size(), 1);
        }
    }
}

TEST(HostSchema, QuotesNamesSoThatAnyNameIsSafe) {
    EXPECT_EQ(QuoteName("year", db::Engine::MySQL), "`year`");
    // A quote character inside the name is doubled, so it cannot end the name early.
    EXPECT_EQ(QuoteName("a`b", db::Engine::MySQL), "`a``b`");
    EXPECT_EQ(QuoteName("a\"b", db::Engine::SQLite), "\"a\"\"b\"");
}
