#include "platform/db/DatabaseError.h"

namespace ovintra::db {

OvintraError::OvintraError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

DatabaseError::DatabaseError(const QString& message, int code, bool connectionLost)
    : OvintraError(message), code_(code), connectionLost_(connectionLost) {}

}  // namespace ovintra::db
