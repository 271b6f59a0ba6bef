#pragma once

// Statement texts and their values: ":name" placeholders turned into the
// engines' positional "?", parameter values sorted into the kinds the engines
// bind, and the small per-connection cache of prepared statements.

#include "platform/Export.h"
#include "platform/db/TZConnection.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace ovintra::db {

// How an engine reads a statement's text, as far as finding its placeholders needs.
struct SqlLexicon {
    bool backslashEscapes = false;       // a backslash escapes the next character inside a string
    bool bracketNames = false;           // [name] quotes an identifier
    bool dashCommentNeedsBlank = false;  // "--" starts a comment only before a blank
    bool hashComments = false;           // "#" starts a comment
};

struct ParsedSql {
    QByteArray text;             // UTF-8, every ":name" replaced by "?"
    std::vector<QString> names;  // the name of each "?" in order; a name may repeat
};

// Placeholders inside string literals, quoted identifiers and comments are left
// alone, as is "::"; the engine's lexicon tells what else quotes or comments.
OV_EXPORT ParsedSql parseNamedParams(const QString& sql, const SqlLexicon& lexicon);

// For each placeholder, the index of its value in params (names match without
// regard to case). Throws DatabaseError naming the first parameter without a value.
std::vector<std::size_t> bindOrder(const ParsedSql& parsed, const Params& params);

// A parameter value as the engines bind it.
struct BoundValue {
    enum class Kind { Null, Integer, Double, Text, Blob, Date, DateTime, Time };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    QByteArray bytes;  // UTF-8 text or blob bytes
    QDate date;
    QTime time;
};

// A null or invalid QVariant, and a null QString, QByteArray or QDate, bind NULL.
// Throws DatabaseError for values of no bindable kind.
BoundValue toBoundValue(const QVariant& value, const QString& name);

// "YYYY-MM-DD" at the start of a text (a date or a date and time); QDate() otherwise.
QDate parseDateText(std::string_view text);

// Prepared statements by text, least recently used thrown out first. A statement
// that a cursor still reads is shared with it and lives until the cursor ends.
template <class Statement>
class StatementCache {
public:
    explicit StatementCache(std::size_t capacity = 32) : capacity_(capacity) {}

    std::shared_ptr<Statement> find(const QString& sql) {
        for (auto& e : entries_)
            if (e.sql == sql) {
                e.lastUse = ++clock_;
                return e.statement;
            }
        return nullptr;
    }

    void insert(const QString& sql, std::shared_ptr<Statement> statement) {
        if (entries_.size() >= capacity_) {
            auto oldest = entries_.begin();
            for (auto it = entries_.begin(); it != entries_.end(); ++it)
                if (it->lastUse < oldest->lastUse) oldest = it;
            entries_.erase(oldest);
        }
        entries_.push_back({sql, std::move(statement), ++clock_});
    }

    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        QString sql;
        std::shared_ptr<Statement> statement;
        std::uint64_t lastUse;
    };
    std::vector<Entry> entries_;
    std::size_t capacity_;
    std::uint64_t clock_ = 0;
};

}  // namespace ovintra::db
