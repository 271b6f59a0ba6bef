#include "platform/db/DatabaseError.h"

namespace ovintra::db {

OvintraError::OvintraError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

DatabaseError::DatabaseError(const QString& message, int code, bool connectionLost)
    : OvintraError(message), code_(code), connectionLost_(connectionLost) {}

DatabaseError::DatabaseError(const QString& message, int code, Cause cause)
    : OvintraError(message), code_(code), connectionLost_(false), cause_(cause) {}

OutcomeUnknownError::OutcomeUnknownError(const QString& message, int code) : DatabaseError(message, code, true) {}

}  // namespace ovintra::db
