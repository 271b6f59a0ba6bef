#pragma once

// The failures of the data layer. All derive from the system's OvintraError and
// are exported, so a catch in another library matches them.

#include "platform/Export.h"
#include "platform/rtl/OvintraError.h"

#include <QString>

namespace ovintra::db {

// The database refused a statement or the connection failed.
class OV_EXPORT DatabaseError : public OvintraError {
public:
    // Why a statement was refused, where the caller may try it again.
    enum class Cause { Other, LockWait, Conflict };
    DatabaseError(const QString& message, int code = 0, bool connectionLost = false);
    DatabaseError(const QString& message, int code, Cause cause);
    int code() const { return code_; }
    // The server went away; the next use of the connection reconnects.
    bool connectionLost() const { return connectionLost_; }
    // The statement waited for a lock longer than the session allows and was
    // rolled back (MySQL 1205, SQLite busy); it may be tried again.
    bool lockWait() const { return cause_ == Cause::LockWait; }
    // A deadlock or a cluster certification conflict rolled the transaction back (MySQL 1213).
    bool conflict() const { return cause_ == Cause::Conflict; }

private:
    int code_;
    bool connectionLost_;
    Cause cause_ = Cause::Other;
};

// The connection broke after a statement was sent: it may or may not have run.
// It is never sent again blindly; whoever sent it finds out what the database
// holds before writing again.
class OV_EXPORT OutcomeUnknownError : public DatabaseError {
public:
    OutcomeUnknownError(const QString& message, int code);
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

class TZConnection;

// The connection, or a DatabaseError "no connection" when there is none.
OV_EXPORT TZConnection& RequireConnection(TZConnection* connection);

}  // namespace ovintra::db
