#pragma once

// Bringing a host database made by an older program to this program's schema
// version, one step per version. Each step runs in a transaction where the
// engine allows (SQLite); on MySQL, whose DDL commits by itself, each step is
// written so that running it again after an interruption finishes it, and the
// version moves only once the step is complete.

#include "platform/Export.h"
#include "platform/db/TZConnection.h"

#include <QString>

#include <functional>
#include <vector>

namespace ovintra::hostdb {

// What brings a database from version `to` - 1 to version `to`.
struct SchemaStep {
    int to;
    const char* summary;  // one line, in the system's voice
    void (*apply)(db::TZConnection& conn);
};

// Every step, in order; the last one's `to` is kSchemaVersion.
OV_EXPORT const std::vector<SchemaStep>& SchemaSteps();

struct UpgradeOutcome {
    int from = 0;
    int to = 0;
    std::vector<QString> steps;  // the summaries of the steps that ran
};

// Told before each step runs.
using StepNotice = std::function<void(const SchemaStep& step)>;

// Runs the steps from the database's version to kSchemaVersion. A database at
// this version is left as it is (from == to). Refuses with SchemaError, saying
// what was found, a database without the host schema, one made by a newer
// program, and a step whose preconditions do not hold (the message names the
// rows in the way; the database stays at the last completed version).
OV_EXPORT UpgradeOutcome UpgradeSchema(db::TZConnection& conn, const StepNotice& notice = {});

}  // namespace ovintra::hostdb
