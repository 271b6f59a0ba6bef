#include "hresources/import/EmployeeImport.h"

#include "host/CsvField.h"
#include "host/FieldTests.h"
#include "host/HostTexts.h"
#include "host/TValidator.h"
#include "hostdb/BatchInsert.h"
#include "hresources/data/EmployeeCodes.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "platform/db/ChangeRecorder.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/TextCollation.h"
#include "platform/rtl/NumberFormat.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

namespace ovintra::hresources {

namespace {

// How often the caller hears of the progress, and how often the clock is read.
constexpr qint64 kProgressMs = 100;
constexpr int kRowsPerClockRead = 64;

struct THolder {
    std::int64_t id = 0;
    QString name;  // "Petrović Marko (001)"
};

QString CursorText(const db::Cursor& cursor, int column) {
    if (cursor.IsNull(column)) return {};
    const std::string_view text = cursor.Text(column);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The value as the tables store it: Booleans as their letters.
QVariant Stored(const db::TField& field, const QVariant& value) {
    if (field.DataType() == db::TFieldType::ftBoolean && value.isValid())
        return value.toBool() ? QStringLiteral("Y") : QStringLiteral("N");
    return value;
}

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

// One pass over the file: stages every row, collects the problems, writes the
// good rows in the real run.
class TEmployeeImport::TRun {
public:
    TRun(TEmployeeImport& import, bool dryRun, const TImportProgress& progress)
        : FImport(import), FDM(*import.FDM), FConn(import.FConnection), FProgress(progress) {
        FSummary.dryRun = dryRun;
    }

    TImportSummary Execute() {
        const host::TCsvTable& table = FImport.FTable;
        if (!FImport.FReadError.isEmpty()) return Refuse(FImport.FReadError);
        if (table.header.isEmpty() || (table.header.size() == 1 && table.header.first().trimmed().isEmpty()))
            return Refuse(QStringLiteral("Datoteka je prazna: nema zaglavlja sa nazivima kolona."));
        FSummary.rows = static_cast<int>(table.rows.size());
        FTimer.start();
        CheckHeader();
        // Each of these reads or goes through every employee or row once.
        ReadHolders();
        if (!Report(/*always=*/true)) return Stopped();
        ScanFile();
        if (!Report(/*always=*/true)) return Stopped();
        FDM.SetZConnection(&FConn);
        // Nobody is asked row by row: the file's identity numbers are stored as given.
        FDM.SetWarningAnswer([](const host::TValidationProblems&) { return true; });
        // The file's values are stored as they are: a postal code does not fill in the place here.
        FDM.EmployeeZQzip->OnChange = nullptr;
        FDM.EmployeeZQcity->OnChange = nullptr;
        OpenEmployees();
        MakeValidator();
        if (!Report(/*always=*/true)) return Stopped();

        if (!FSummary.dryRun) {
            FConn.StartTransaction();
            FKeyBefore = GreatestKey();
        }
        try {
            RunRows();
            if (!FSummary.dryRun) Finish();
        } catch (const std::exception& error) {
            FDM.EmployeeZQ->Cancel();
            if (FConn.InTransaction()) FConn.Rollback();
            if (!IsDuplicateKey(error)) throw;
            // Another clerk stored the same code or number after this run read the table.
            FSummary.problems.push_back(
                {0, QString(), QString(),
                 QStringLiteral("Drugi korisnik je u međuvremenu upisao zaposlenog sa istim kodom ili JMBG; "
                                "ništa nije uvezeno. Pokrenite uvoz ponovo.")});
        }
        FDM.EmployeeZQ->Cancel();
        std::stable_sort(FSummary.problems.begin(), FSummary.problems.end(),
                         [](const TImportProblem& a, const TImportProblem& b) { return a.row < b.row; });
        return FSummary;
    }

private:
    TImportSummary Stopped() {
        FSummary.cancelled = true;
        return FSummary;
    }

    TImportSummary Refuse(const QString& message) {
        FSummary.problems.push_back({0, QString(), QString(), message});
        return FSummary;
    }

    void CheckHeader() {
        for (const TImportColumn& column : FImport.FColumns) {
            if (column.kind == TImportColumnKind::Imported) {
                FImported.push_back(column);
                if (column.field == FDM.EmployeeZQcode) FCodeColumn = column.index;
                if (column.field == FDM.EmployeeZQpersonalidentificator) FIdColumn = column.index;
            } else if (column.kind == TImportColumnKind::Unknown || column.kind == TImportColumnKind::Repeated) {
                QString note = ImportColumnNote(column, FImport.FColumns) + QLatin1Char('.');
                note[0] = note[0].toUpper();
                FSummary.problems.push_back({1, column.title, QString(), note});
            }
        }
    }

    // Who holds each code and identity number now: one read of the table.
    void ReadHolders() {
        auto cursor = FConn.OpenCursor(QStringLiteral(
            "SELECT employeeid, code, personalidentificator, lastname, firstname FROM employee ORDER BY employeeid"));
        while (cursor->Next()) {
            THolder holder{cursor->Int64(0), QString()};
            QString name =
                (CursorText(*cursor, 3).trimmed() + QLatin1Char(' ') + CursorText(*cursor, 4).trimmed()).trimmed();
            const QString code = CursorText(*cursor, 1);
            if (!code.trimmed().isEmpty()) name += QStringLiteral(" (%1)").arg(code.trimmed());
            holder.name = name;
            if (const QString key = db::cp1250Key(code); !key.isNull() && !FCodeHolders.contains(key))
                FCodeHolders.insert(key, holder);
            if (const QString key = db::cp1250Key(CursorText(*cursor, 2)); !key.isNull() && !FIdHolders.contains(key))
                FIdHolders.insert(key, holder);
        }
    }

    QString Cell(const host::TCsvRow& row, int column) const {
        return column >= 0 && column < row.cells.size() ? row.cells.at(column) : QString();
    }

    // The first row of the file holding each code and identity number, and which
    // rows update an employee.
    void ScanFile() {
        const auto& rows = FImport.FTable.rows;
        FTarget.assign(rows.size(), 0);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const host::TCsvRow& row = rows[i];
            if (const QString key = db::cp1250Key(Cell(row, FCodeColumn)); !key.isNull()) {
                if (!FFileCodes.contains(key)) FFileCodes.insert(key, row.number);
                if (const auto holder = FCodeHolders.constFind(key); holder != FCodeHolders.cend())
                    FTarget[i] = holder->id;
            }
            if (const QString key = db::cp1250Key(Cell(row, FIdColumn)); !key.isNull() && !FFileIds.contains(key))
                FFileIds.insert(key, row.number);
        }
    }

    // The employees the file updates are edited in place; new ones are staged on
    // one row appended after them.
    void OpenEmployees() {
        db::TZQuery& employees = *FDM.EmployeeZQ;
        employees.Close();
        QStringList sql{QString::fromLatin1(EmployeeDesignSQL[0]), QString::fromLatin1(EmployeeDesignSQL[1])};
        if (std::none_of(FTarget.begin(), FTarget.end(), [](std::int64_t id) { return id != 0; }))
            sql << QString::fromLatin1(EmployeeDesignSQL[2]);
        employees.SetSQL(sql);
        employees.Open();
        for (int row = 0; row < employees.RowCount(); ++row)
            FRowOf.insert(employees.CellValue(row, *FDM.EmployeeZQemployeeid).toLongLong(), row);
    }

    // The data module's rules; the two uniqueness tests answer from the holders
    // read once and from the file's own rows instead of one query a row.
    void MakeValidator() {
        host::TFieldValidations rules = FDM.FieldValidations();
        for (host::TFieldValidation& rule : rules) {
            if (rule.Field == FDM.EmployeeZQcode)
                rule.Test = [this](db::TField& field) { return Unique(field, FCodeHolders, FFileCodes); };
            else if (rule.Field == FDM.EmployeeZQpersonalidentificator)
                rule.Test = [this](db::TField& field) { return Unique(field, FIdHolders, FFileIds); };
        }
        FValidator = std::make_unique<host::TValidator>(std::move(rules));
    }

    bool Unique(db::TField& field, const QHash<QString, THolder>& holders, const QHash<QString, int>& fileRows) {
        if (!host::TestZeroLength(field)) return false;
        const QString key = db::cp1250Key(field.AsString());
        if (key.isNull()) return false;
        if (const auto first = fileRows.constFind(key); first != fileRows.cend() && *first != FRowNumber)
            throw db::ValidationError(
                QStringLiteral("%1 se ponavlja u datoteci: isti je u redu %2").arg(field.DisplayLabel()).arg(*first));
        if (const auto holder = holders.constFind(key); holder != holders.cend() && holder->id != FEmployeeId)
            RefuseHeldValue(field, holder->name);
        return true;
    }

    void RunRows() {
        const auto& rows = FImport.FTable.rows;
        // Employees the file updates first, on their own rows; then the new ones.
        for (int pass = 0; pass < 2 && !FSummary.cancelled; ++pass) {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const bool update = FTarget[i] != 0;
                if (update != (pass == 0)) continue;
                if (update)
                    UpdateRow(rows[i], FTarget[i]);
                else
                    AddRow(rows[i]);
                if (++FDone % kRowsPerClockRead == 0 && !Report()) {
                    FSummary.cancelled = true;
                    break;
                }
            }
        }
        if (!FSummary.cancelled && !Report(/*always=*/true)) FSummary.cancelled = true;
    }

    bool Report(bool always = false) { return Report(TImportStage::Rows, FDone, FSummary.rows, always); }

    bool Report(TImportStage stage, int done, int total, bool always = false) {
        if (!FProgress) return true;
        const qint64 now = FTimer.elapsed();
        if (!always && now - FLastReport < kProgressMs) return true;
        FLastReport = now;
        return FProgress(stage, done, total);
    }

    void Problem(const host::TCsvRow& row, const QString& column, const QString& value, const QString& message) {
        FSummary.problems.push_back({row.number, column, value, message});
        FRowRefused = true;
    }

    QString TitleOf(const db::TField* field) const {
        for (const TImportColumn& column : FImported)
            if (column.field == field) return column.title;
        return field->DisplayLabel();
    }

    // Sets the field from the cell's text as an editor would; a coded value must be
    // one of the words its hook shows, not whatever the hook makes of a stray text.
    void SetCell(const host::TCsvRow& row, const TImportColumn& column, const QString& text) {
        db::TField& field = *column.field;
        try {
            field.SetText(text);
            if (field.OnSetText && !text.isEmpty() && !SameText(field.DisplayText(), text))
                throw db::ValidationError(
                    QStringLiteral("%1: '%2' nije jedna od ponuđenih vrednosti").arg(field.DisplayLabel(), text));
        } catch (const OvintraError& refused) {
            Problem(row, column.title, text, refused.message());
            FRefusedFields.push_back(&field);
        }
    }

    void Validate(const host::TCsvRow& row) {
        // A cell already refused is not reported again for the value it left behind.
        // A warning (an identity number that is no citizen's) does not refuse an imported row.
        for (const host::TValidationProblem& problem : FValidator->Check(*FDM.EmployeeZQ))
            if (!problem.Warning &&
                std::find(FRefusedFields.begin(), FRefusedFields.end(), problem.Field) == FRefusedFields.end())
                Problem(row, TitleOf(problem.Field), problem.Field->Text(), problem.Message);
    }

    void UpdateRow(const host::TCsvRow& row, std::int64_t id) {
        db::TZQuery& employees = *FDM.EmployeeZQ;
        Begin(row, id);
        const int at = FRowOf.value(id, -1);
        if (at < 0) {
            Problem(row, TitleOf(FDM.EmployeeZQcode), Cell(row, FCodeColumn),
                    QStringLiteral("Zaposlenog sa ovim kodom je u međuvremenu obrisao drugi korisnik."));
            ++FSummary.refused;
            return;
        }
        employees.SetRecNo(at + 1);
        employees.Edit();
        bool changed = false;
        for (const TImportColumn& column : FImported) {
            const QString text = Cell(row, column.index);
            // What the list shows for the stored value is no change: a file exported
            // from the list comes back without rounding its numbers anew.
            const QString shown = employees.CellText(at, *column.field);
            if (text == shown || text == host::CsvSpreadsheetText(shown)) continue;
            changed = true;
            SetCell(row, column, text);
        }
        Validate(row);
        if (FRowRefused) {
            ++FSummary.refused;
            employees.Cancel();
            return;
        }
        if (!changed) {
            ++FSummary.unchanged;
            employees.Cancel();
            return;
        }
        ++FSummary.updated;
        if (FSummary.dryRun || !FSummary.problems.empty()) {
            employees.Cancel();
            return;
        }
        try {
            // The dataset's own update: only the changed columns, only while they
            // still hold what was read; the data module's rules run once more.
            employees.Post();
        } catch (const OvintraError& refused) {
            employees.Cancel();
            Problem(row, QString(), QString(), refused.message());
            --FSummary.updated;
            ++FSummary.refused;
        }
    }

    void AddRow(const host::TCsvRow& row) {
        db::TZQuery& employees = *FDM.EmployeeZQ;
        Begin(row, 0);
        if (employees.State() != db::TDataSetState::dsInsert) StartNewRows();
        FDM.EmployeeZQcode->Clear();
        for (const TImportColumn& column : FImported) {
            const QString text = Cell(row, column.index);
            // An empty cell leaves a new employee's starting value.
            const QVariant& start = FStartValues[static_cast<std::size_t>(column.field->Index())];
            if (column.field->Value() != start) column.field->SetValue(start);
            if (!text.isEmpty()) SetCell(row, column, text);
        }
        if (host::FieldIsEmpty(*FDM.EmployeeZQcode)) FDM.EmployeeZQcode->SetAsString(NextCode());
        Validate(row);
        if (FRowRefused) {
            ++FSummary.refused;
            return;
        }
        ++FSummary.added;
        if (FSummary.dryRun || !FSummary.problems.empty()) return;
        Insert();
    }

    void Begin(const host::TCsvRow& row, std::int64_t id) {
        FRowNumber = row.number;
        FEmployeeId = id;
        FRowRefused = false;
        FRefusedFields.clear();
        // A value beyond the header's columns belongs to no column: said, not dropped.
        const int width = static_cast<int>(FImport.FTable.header.size());
        for (int c = width; c < row.cells.size(); ++c)
            if (!row.cells.at(c).isEmpty())
                Problem(row, QString(), row.cells.at(c),
                        QStringLiteral("Vrednost u %1. koloni, a zaglavlje ima %2.")
                            .arg(c + 1)
                            .arg(host::CountOf(width, "kolonu", "kolone", "kolona")));
    }

    // The staging row takes a new employee's starting values once; the first code it
    // proposes is where the numbering of generated codes starts.
    void StartNewRows() {
        db::TZQuery& employees = *FDM.EmployeeZQ;
        employees.Cancel();
        employees.Append();
        FStartValues.clear();
        for (const db::TField* field : employees.Fields()) FStartValues.push_back(field->Value());
        if (FNextCode < 0) {
            const QString first = FDM.EmployeeZQcode->AsString();
            FCodeWidth = std::min<int>(static_cast<int>(first.size()), 4);
            FNextCode = first.toLongLong();
        }
        FStartValues[static_cast<std::size_t>(FDM.EmployeeZQcode->Index())] = QVariant();
        FDM.EmployeeZQcode->Clear();
    }

    // The module's numbering continued past the codes the table and the file hold.
    QString NextCode() {
        for (;;) {
            const QString code = rtl::FormatZeroPattern(FCodeWidth, static_cast<double>(FNextCode++));
            const QString key = db::cp1250Key(code);
            if (!FCodeHolders.contains(key) && !FFileCodes.contains(key)) return code;
        }
    }

    // New employees go in batches by the columns they fill; a column left empty
    // takes the table's default, as the dataset's own insert leaves it.
    void Insert() {
        std::vector<QString> columns;
        std::vector<QVariant> values;
        QByteArray signature;
        for (const db::TField* field : FDM.EmployeeZQ->Fields()) {
            if (field->Calculated() || field == FDM.EmployeeZQemployeeid) {
                signature += '0';
                continue;
            }
            const QVariant value = field->Value();
            const bool filled = value.isValid() && !value.isNull();
            signature += filled ? '1' : '0';
            if (!filled) continue;
            columns.push_back(field->FieldName());
            values.push_back(Stored(*field, value));
        }
        FInsertedCodes.insert(db::cp1250Key(FDM.EmployeeZQcode->AsString()));
        auto& batch = FBatches[signature];
        if (!batch) batch = std::make_unique<hostdb::BatchInsert>(FConn, QStringLiteral("employee"), columns);
        batch->add(std::move(values));
    }

    void Finish() {
        if (FSummary.cancelled || !FSummary.problems.empty()) {
            FDM.EmployeeZQ->Cancel();
            FConn.Rollback();
            return;
        }
        for (auto& [signature, batch] : FBatches) batch->finish();
        if (!RecordInserts()) {
            FSummary.cancelled = true;
            FDM.EmployeeZQ->Cancel();
            FConn.Rollback();
            return;
        }
        FDM.EmployeeZQ->Cancel();
        // A stop is no longer heard: a commit cannot be taken back once it has begun.
        const int rows = FSummary.rows;
        Report(TImportStage::Saving, rows, rows, /*always=*/true);
        FConn.Commit([this, rows] { Report(TImportStage::Saving, rows, rows, /*always=*/true); });
        FSummary.stored = true;
    }

    std::int64_t GreatestKey() {
        auto cursor = FConn.OpenCursor(QStringLiteral("SELECT COALESCE(MAX(employeeid), 0) FROM employee"));
        return cursor->Next() ? cursor->Int64(0) : 0;
    }

    // The batches bypass the dataset's post, so their rows are read back and
    // recorded here, in the import's transaction: a stored import leaves one
    // insert entry per new employee, a rolled-back one none. Another clerk's
    // employee stored meanwhile may hold a key above the old greatest one; the
    // codes (unique) tell this import's rows from theirs. In slices of keys, so
    // the progress is still heard and a stop still honoured; false when stopped.
    bool RecordInserts() {
        if (FInsertedCodes.isEmpty()) return true;
        db::RecordedWrite write(FConn, QStringLiteral("employee"));
        if (!write.Recording()) return true;
        constexpr std::int64_t kSlice = 2000;
        const std::int64_t last = GreatestKey();
        const int total = static_cast<int>(FInsertedCodes.size());
        int recorded = 0;
        for (std::int64_t from = FKeyBefore; from < last; from += kSlice) {
            for (const db::StoredRow& row : ReadNewRows(from, std::min(from + kSlice, last))) {
                const auto code = std::find_if(row.values.begin(), row.values.end(), [](const db::ColumnValue& v) {
                    return v.column.compare(QLatin1String("code"), Qt::CaseInsensitive) == 0;
                });
                if (code == row.values.end() || !FInsertedCodes.contains(db::cp1250Key(code->value.toString())))
                    continue;
                write.Add({QStringLiteral("employee"), row.key, write.InsertKind(), {}, row.values});
                ++recorded;
            }
            write.Commit();  // the slice's entries; the transaction stays the import's
            if (!Report(TImportStage::Recording, recorded, total, /*always=*/true)) return false;
        }
        return true;
    }

    // The keys (above, upto] of the table, whole. The import's new rows among them
    // are its own uncommitted inserts, which nobody else can change, so a plain
    // read returns them as stored. A locking read would also lock the gap above
    // the greatest key on MySQL until the import commits, keeping every clerk who
    // adds an employee meanwhile waiting; a plain one locks nothing.
    std::vector<db::StoredRow> ReadNewRows(std::int64_t above, std::int64_t upto) {
        auto cursor =
            FConn.OpenCursor(QStringLiteral("SELECT * FROM employee WHERE employeeid > :above AND employeeid <= :upto"),
                             {{QStringLiteral("above"), qint64(above)}, {QStringLiteral("upto"), qint64(upto)}});
        int key = 0;
        while (key < cursor->ColumnCount() &&
               cursor->Column(key).name.compare(QLatin1String("employeeid"), Qt::CaseInsensitive) != 0)
            ++key;
        std::vector<db::StoredRow> rows;
        while (cursor->Next()) rows.push_back({cursor->Int64(key), db::RowValues(*cursor)});
        return rows;
    }

    TEmployeeImport& FImport;
    THResourcesDM& FDM;
    db::TZConnection& FConn;
    const TImportProgress& FProgress;
    TImportSummary FSummary;
    std::vector<TImportColumn> FImported;
    int FCodeColumn = -1;
    int FIdColumn = -1;
    QHash<QString, THolder> FCodeHolders, FIdHolders;
    QHash<QString, int> FFileCodes, FFileIds;
    std::vector<std::int64_t> FTarget;  // per file row: the employee it updates, 0 for a new one
    QHash<std::int64_t, int> FRowOf;
    std::unique_ptr<host::TValidator> FValidator;
    std::vector<QVariant> FStartValues;
    std::map<QByteArray, std::unique_ptr<hostdb::BatchInsert>> FBatches;
    std::int64_t FKeyBefore = 0;
    QSet<QString> FInsertedCodes;  // cp1250 keys of the new employees' codes
    int FCodeWidth = 3;
    long long FNextCode = -1;
    int FRowNumber = 0;
    std::int64_t FEmployeeId = 0;
    bool FRowRefused = false;
    std::vector<const db::TField*> FRefusedFields;
    int FDone = 0;
    QElapsedTimer FTimer;
    qint64 FLastReport = 0;
};

TEmployeeImport::TEmployeeImport(db::TZConnection& connection, const QByteArray& file)
    : FConnection(connection), FDM(std::make_unique<THResourcesDM>()) {
    try {
        FTable = host::ReadCsvTable(file);
    } catch (const OvintraError& error) {
        FReadError = error.message();
    }
    FColumns = MatchImportColumns(*FDM, FTable.header);
}

TEmployeeImport::~TEmployeeImport() = default;

void TEmployeeImport::IgnoreColumn(int index) {
    for (TImportColumn& column : FColumns)
        if (column.index == index && column.kind == TImportColumnKind::Unknown)
            column.kind = TImportColumnKind::Ignored;
}

TImportSummary TEmployeeImport::Run(bool dryRun, const TImportProgress& progress) {
    return TRun(*this, dryRun, progress).Execute();
}

QByteArray ImportProblemsCsv(const std::vector<TImportProblem>& problems) {
    auto field = [](const QString& text) { return host::CsvField(text, u';', host::TCsvReader::Spreadsheet); };
    QString text = QStringLiteral("Red;Kolona;Vrednost;Greška\r\n");
    for (const TImportProblem& problem : problems)
        text += QStringList{problem.row > 0 ? QString::number(problem.row) : QString(), field(problem.column),
                            field(problem.value), field(problem.message)}
                    .join(u';') +
                QStringLiteral("\r\n");
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString ImportSummaryText(const TImportSummary& summary) {
    QStringList lines;
    lines << (summary.dryRun ? QStringLiteral("Probni uvoz (ništa nije upisano).") : QStringLiteral("Uvoz."));
    lines << QStringLiteral("Redova: %1; novih: %2; izmenjenih: %3; bez izmena: %4; odbijenih: %5.")
                 .arg(summary.rows)
                 .arg(summary.added)
                 .arg(summary.updated)
                 .arg(summary.unchanged)
                 .arg(summary.refused);
    if (!summary.problems.empty()) lines << QStringLiteral("Problema: %1.").arg(summary.problems.size());
    if (summary.cancelled)
        lines << QStringLiteral("Uvoz je prekinut; ništa nije upisano.");
    else if (!summary.dryRun)
        lines << (summary.stored ? QStringLiteral("Svi redovi su upisani.")
                                 : QStringLiteral("Ništa nije upisano: uvoz se upisuje samo ceo, bez problema."));
    return lines.join(u'\n');
}

}  // namespace ovintra::hresources
