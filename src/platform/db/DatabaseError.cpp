/*
 * Builds the data layer's exceptions and turns a null connection pointer into one of them.
 */
#include "platform/db/DatabaseError.h"

namespace ovintra::db {

DatabaseError::DatabaseError(const QString& message, int code, bool connectionLost)
    : OvintraError(message), code_(code), connectionLost_(connectionLost) {}

// For a refused statement on a live connection, so connectionLost() is false.
DatabaseError::DatabaseError(const QString& message, int code, Cause cause)
    : OvintraError(message), code_(code), connectionLost_(false), cause_(cause) {}

// Marks the connection as lost and leaves the cause at Other, so neither lockWait() nor conflict()
// invites a retry.
OutcomeUnknownError::OutcomeUnknownError(const QString& message, int code) : DatabaseError(message, code, true) {}

TZConnection& RequireConnection(TZConnection* connection) {
    if (!connection) throw DatabaseError(QStringLiteral("Nema veze sa bazom podataka."));
    return *connection;
}

}  // namespace ovintra::db
