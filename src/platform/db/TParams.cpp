/*
 * Keeps a query's parameters in step with its text: ParseNames rebuilds the list from the text,
 * FindParam and ParamByName reach single entries, and Bound copies names and values out for the
 * connection.
 */
#include "platform/db/TParams.h"

#include "platform/db/NamedParams.h"
#include "platform/db/SqlDialect.h"

#include <algorithm>

namespace ovintra::db {

TParam* TParams::FindParam(const QString& name) {
    for (TParam& p : items_)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

TParam& TParams::ParamByName(const QString& name) {
    if (TParam* p = FindParam(name)) return *p;
    throw DataSetError(QStringLiteral("Parametar '%1' ne postoji u upitu").arg(name));
}

void TParams::ParseNames(const QString& sql) {
    std::vector<QString> names;
    try {
        names = parseNamedParams(sql, SqlDialect::Of(Engine::MySQL).Lexicon()).names;
    } catch (const DatabaseError&) {
        // A malformed text fails with its own message when it runs.
    }
    // Built aside because FindParam below still searches the old items_. Replacing items_ at the
    // end invalidates every TParam pointer or reference handed out before.
    std::vector<TParam> next;
    for (const QString& name : names) {
        // Compared without case, as FindParam does, so a text using :Id and :id gets one entry.
        const bool seen = std::any_of(next.begin(), next.end(), [&](const TParam& p) {
            return p.Name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (seen) continue;
        if (TParam* old = FindParam(name))
            next.push_back(*old);
        else
            next.emplace_back(name);
    }
    items_ = std::move(next);
}

Params TParams::Bound() const {
    Params bound;
    bound.reserve(items_.size());
    for (const TParam& p : items_) bound.emplace_back(p.Name(), p.Value());
    return bound;
}

}  // namespace ovintra::db
