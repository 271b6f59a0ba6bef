#pragma once

// Importing employees from a CSV file on the module's own rules. Each row is
// put into the data module's employee dataset as the detail form would put it
// (starting values of a new employee, the text hooks of coded values, the
// field's width and code page) and checked by the data module's validation
// rules; uniqueness is checked against the database and the file's other rows.
// A row whose code an employee has updates that employee's columns the file
// holds; any other row is a new employee, its code generated when empty.
// A dry run writes nothing; a real run stores every row or none, in one transaction.

#include "host/CsvReader.h"
#include "hresources/import/ImportColumns.h"
#include "platform/Export.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace ovintra::db {
class TZConnection;
}

namespace ovintra::hresources {

class THResourcesDM;

struct TImportProblem {
    int row = 0;  // as a spreadsheet numbers it, the header is 1; 0 for the file as a whole
    QString column;
    QString value;
    QString message;
};

struct TImportSummary {
    bool dryRun = true;
    int rows = 0;  // rows of the file with anything in them
    int added = 0;
    int updated = 0;
    int unchanged = 0;
    int refused = 0;  // rows with at least one problem
    bool cancelled = false;
    bool stored = false;  // the real run committed
    std::vector<TImportProblem> problems;
};

// What a run is doing when it reports its progress.
enum class TImportStage {
    Rows,       // checking the file's rows (and in the real run writing them): rows done of the file's
    Recording,  // recording the new employees in the change history: employees done of the new ones
    Saving,     // committing: from here on the import is stored, whatever the answer
};

// Called now and then (several times a second); false stops the run, storing
// nothing, in any stage but Saving.
using TImportProgress = std::function<bool(TImportStage stage, int done, int total)>;

class OV_EXPORT TEmployeeImport {
public:
    // Reads the file and matches its columns; a file that cannot be read leaves
    // that as the first problem of every run.
    TEmployeeImport(db::TZConnection& connection, const QByteArray& file);
    ~TEmployeeImport();
    TEmployeeImport(const TEmployeeImport&) = delete;
    TEmployeeImport& operator=(const TEmployeeImport&) = delete;

    const host::TCsvTable& Table() const { return FTable; }
    const std::vector<TImportColumn>& Columns() const { return FColumns; }
    // Leaves an unknown column out instead of refusing the file for it.
    void IgnoreColumn(int index);

    TImportSummary Run(bool dryRun, const TImportProgress& progress = {});

private:
    class TRun;
    db::TZConnection& FConnection;
    std::unique_ptr<THResourcesDM> FDM;
    host::TCsvTable FTable;
    QString FReadError;
    std::vector<TImportColumn> FColumns;
};

// The problems as a CSV file (row, column, value, message) for a spreadsheet.
OV_EXPORT QByteArray ImportProblemsCsv(const std::vector<TImportProblem>& problems);
// A few lines saying what the run found and did.
OV_EXPORT QString ImportSummaryText(const TImportSummary& summary);

}  // namespace ovintra::hresources
