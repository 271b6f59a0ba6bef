#pragma once

// The failures of the data layer. All derive from std::runtime_error and are
// exported, so a catch in another library matches them.

#include "platform/Export.h"

#include <QString>

#include <stdexcept>

namespace ovintra::db {

class OV_EXPORT OvintraError : public std::runtime_error {
public:
    explicit OvintraError(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The database refused a statement or the connection failed.
class OV_EXPORT DatabaseError : public OvintraError {
public:
    DatabaseError(const QString& message, int code = 0, bool connectionLost = false);
    int code() const { return code_; }
    // The server went away; the next use of the connection reconnects.
    bool connectionLost() const { return connectionLost_; }

private:
    int code_;
    bool connectionLost_;
};

// A value was refused before it reached the database (a field's width, code page,
// number or date), or a validation rule refused a post.
class OV_EXPORT ValidationError : public OvintraError {
public:
    using OvintraError::OvintraError;
};

// The dataset was used in a way its state does not allow (writing a field while
// browsing, posting an inactive dataset), or a row to update was not found.
class OV_EXPORT DataSetError : public OvintraError {
public:
    using OvintraError::OvintraError;
};

}  // namespace ovintra::db
