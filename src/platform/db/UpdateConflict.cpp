/*
 * Words an update conflict for the user, in Serbian, and keeps its details for the caller. The
 * constructor has describe write a headline and one line per column, with the user's own value
 * added only for a post.
 */
#include "platform/db/UpdateConflict.h"

#include <QStringList>

namespace ovintra::db {

namespace {

QString shown(const QString& text) {
    return text.isEmpty() ? QStringLiteral("(prazno)") : QStringLiteral("„%1“").arg(text);
}

QString describe(TConflictAction action, const std::vector<TFieldConflict>& conflicts) {
    QStringList lines;
    for (const TFieldConflict& c : conflicts) {
        // Both values go in with one arg call, so a %2 inside a label is not taken for a
        // placeholder.
        QString line = QStringLiteral("%1: drugi korisnik je upisao %2").arg(c.displayLabel, shown(c.theirsText));
        if (action == TConflictAction::Post) line += QStringLiteral(", vi ste uneli %1").arg(shown(c.mineText));
        lines << line;
    }
    const QString head =
        action == TConflictAction::Post
            ? QStringLiteral("Zapis je u međuvremenu izmenio drugi korisnik. Vaše izmene nisu upisane.")
            : QStringLiteral("Zapis je u međuvremenu izmenio drugi korisnik. Zapis nije obrisan.");
    return head + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

}  // namespace

// The base is initialised before the members, so describe reads the conflicts before they are
// moved away.
UpdateConflictError::UpdateConflictError(TDataSet& dataSet, TConflictAction action,
                                         std::vector<TFieldConflict> conflicts)
    : DataSetError(describe(action, conflicts)),
      dataSet_(&dataSet),
      action_(action),
      conflicts_(std::move(conflicts)) {}

}  // namespace ovintra::db
