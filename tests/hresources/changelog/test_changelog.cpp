// The change history on every path that writes the module's tables: the detail
// form, the list editors, the working-years pass, the password, the card
// binding, the photo, the CSV import and the delete with everything of the
// employee. Each
// leaves its entries (who, the server's clock, what, field by field) in the
// transaction of its change; a refused write leaves no entry and a refused
// entry no change.

#include "DetailFormFixture.h"

#include "host/ChangeLog.h"
#include "host/ProtectedData.h"
#include "host/TActionList.h"
#include "host/UserRights.h"
#include "hostdb/HostRoles.h"
#include "hostdb/HostSchema.h"
#include "hostdb/RoleGrants.h"
#include "hresources/data/EmployeeDelete.h"
#include "hresources/detail/EmployeePhoto.h"
#include "hresources/identity/EmployeeLogin.h"
#include "hresources/import/EmployeeImport.h"
#include "hresources/service/LengthOfService.h"
#include "platform/db/ChangeRecorder.h"
#include "platform/db/TZQuery.h"
#include "platform/widgets/TDBComboBox.h"
#include "platform/widgets/TDBEdit.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <thread>

using namespace ovintra;
using namespace ovintra::hresources;
using namespace ovintra::hresources::hrtest;

namespace {

// One row of the changelog table as EntriesAfter reads it. The QVariant fields are those where
// NULL has a meaning of its own: a null employeeId says that the entry belongs to no employee,
// which a plain 0 could not tell from a key.
struct TEntry {
    qint64 id = 0;
    // Null on the first entry of a transaction; the later ones hold the id of that first entry.
    // Three entries 41, 42 and 43 of one transaction carry null, 41 and 41.
    QVariant changeSet;
    QString changedAt;
    QVariant userId;
    QString userName;
    QString table;
    qint64 rowKey = 0;
    QVariant employeeId;
    QString kind;
    // A JSON array with one object per column: "c" names the column, "o" is the old value and "n"
    // the new one. Numbers and dates are written as strings, a NULL as JSON null. Binary data
    // shows sizes, and the password shows just that it changed.
    QString changes;
};

// What one entry must be; columns are JSON objects its changes hold.
struct TExpected {
    const char* table;
    char kind;
    qint64 employee;  // 0: none
    // A subset: columns of the entry that are not listed here are not checked. Each string must
    // still be the whole object, because it is compared as one. An update's object without its "o"
    // would not be found.
    std::vector<QString> columns;
};

// One step of the walk through the write paths. The steps share one database and run in the order
// of the list, so a step may rely on the rows that an earlier one left.
struct TWritePath {
    const char* name;
    // An ASSERT inside this lambda leaves the lambda, not the test. The loop then goes on to
    // compare the entries, and the failure is already on record.
    std::function<void()> write;
    // Evaluated after the write, so keys made by it can be named.
    std::function<std::vector<TExpected>()> entries;
};

// Text that does not parse is reported as a failure and gives an empty array, so the caller's
// lookups fail as well instead of working on half-read data.
QJsonArray Changes(const TEntry& entry) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(entry.changes.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << entry.changes.toStdString();
    EXPECT_TRUE(doc.isArray()) << entry.changes.toStdString();
    return doc.array();
}

class ChangeLogTest : public DetailFormTest {
protected:
    void SetUp() override {
        DetailFormTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone. Without
        // this check the inserts below would run on a fixture that is not set up.
        if (IsSkipped() || HasFatalFailure()) return;
        // The first employee gets a row in each dependent table, for the change and delete steps.
        // The second gets none, so that a first password and a first photo can be inserted for it.
        employee = AddEmployee("001", QStringLiteral("Petrović"), "0101990710018");
        other = AddEmployee("002", QStringLiteral("Jović"), "0101990710026");
        Conn().ExecSQL(
            "INSERT INTO employeepreviousworking (employeeid, employer, workingstartdate, workingenddate, "
            "relatedcompany, contribution4) VALUES (:e, 'Alfa', :s, :t, 'N', 'N')",
            {{"e", employee}, {"s", QDate(2001, 1, 1)}, {"t", QDate(2001, 12, 31)}});
        // With a related company: the working-years pass counts it.
        Conn().ExecSQL(
            "INSERT INTO employeepreviousworking (employeeid, employer, workingstartdate, workingenddate, "
            "relatedcompany, contribution4) VALUES (:e, 'Beta', :s, :t, 'Y', 'N')",
            {{"e", employee}, {"s", QDate(2003, 1, 1)}, {"t", QDate(2004, 12, 31)}});
        // The year 2018 keeps this row apart from the 2019 row that the earnings step adds; the
        // delete step expects both, in this order.
        Conn().ExecSQL(
            "INSERT INTO employeepreviousaveragevalue (employeeid, year, month, workinghours, workingvalue, "
            "workinghourprice) VALUES (:e, 2018, 3, 100, 1000, 10)",
            {{"e", employee}});
        Conn().ExecSQL("INSERT INTO employeecard (employeeid, cardcode, name, active) VALUES (:e, 4711, 'K1', 'Y')",
                       {{"e", employee}});
        // The text "hes" is a marker. The hashes saved in the first test carry it too, so a single
        // LIKE pattern can search the history for all of them.
        Conn().ExecSQL("INSERT INTO employeelogin (employeeid, `password`) VALUES (:e, 'stari-hes')",
                       {{"e", employee}});
        // The length is given explicitly, and the four bytes come back in the delete step as
        // o_size 4 and as the base64 text /9j/2Q==. Other bytes here need another text there.
        InsertEmployeePhoto(Conn(), employee, QByteArray("\xFF\xD8\xFF\xD9", 4));
        // From here on the writes are recorded as the console records them.
        host::RecordChanges(Conn(), 7, QStringLiteral("marko"));
    }

    // A mark to take before a write and pass to EntriesAfter. MAX over an empty table is NULL,
    // which COALESCE turns into 0, so the mark also works before the first entry.
    qint64 LastEntry() { return Count("SELECT COALESCE(MAX(changelogid), 0) FROM changelog"); }

    // Returns the entries written after the mark, in the order of their ids. Check compares by
    // position, so the ORDER BY is part of what the tests rely on.
    std::vector<TEntry> EntriesAfter(qint64 id) {
        auto c = Conn().OpenCursor(
            "SELECT changelogid, changeset, changedat, userid, username, tablename, rowkey, employeeid, kind, "
            "changes FROM changelog WHERE changelogid > :id ORDER BY changelogid",
            {{"id", id}});
        const auto text = [&](int i) {
            return c->IsNull(i) ? QString() : QString::fromUtf8(c->Text(i).data(), qsizetype(c->Text(i).size()));
        };
        // A NULL stays a null QVariant. Other values are stored as qlonglong, the type the
        // expected values are wrapped in, so that the comparisons are between like types.
        const auto number = [&](int i) { return c->IsNull(i) ? QVariant() : QVariant(qlonglong(c->Int64(i))); };
        std::vector<TEntry> entries;
        // The values are matched to the fields of TEntry by position, so the SELECT list, this
        // initialiser and the struct must keep the same order.
        while (c->Next())
            entries.push_back({c->Int64(0), number(1), text(2), number(3), text(4), text(5), c->Int64(6), number(7),
                               text(8), text(9)});
        return entries;
    }

    // Every entry names the user and the server's clock (not the host's, fixed in 2024),
    // and one transaction's entries name its first entry.
    void CheckCommon(const std::vector<TEntry>& entries) {
        // This is the real clock of the machine. It is compared as local time, so the server has
        // to write changedat in the same time zone; the 120 seconds allowed below leave room for a
        // slow run.
        const QDateTime now = QDateTime::currentDateTime();
        for (const TEntry& e : entries) {
            EXPECT_EQ(e.userId, QVariant(qlonglong(7)));
            EXPECT_EQ(e.userName, "marko");
            // The first 19 characters are the date and time down to the second, as in "2024-05-06
            // 07:08:09"; a fraction after them would not fit the format.
            const QDateTime at = QDateTime::fromString(e.changedAt.left(19), "yyyy-MM-dd HH:mm:ss");
            EXPECT_TRUE(at.isValid()) << e.changedAt.toStdString();
            EXPECT_LT(std::abs(at.secsTo(now)), 120) << e.changedAt.toStdString();
            if (!e.changeSet.isNull()) {
                // The first entry of the set is looked for among the entries passed in, so the
                // caller must hand over all entries of a write and not a part of them. The entry
                // found must itself have no set, which rules out chains.
                const auto first = std::find_if(entries.begin(), entries.end(),
                                                [&](const TEntry& f) { return f.id == e.changeSet.toLongLong(); });
                ASSERT_NE(first, entries.end()) << "the set's first entry is of the same write";
                EXPECT_TRUE(first->changeSet.isNull());
            }
        }
    }

    // Compares entries with expectations one by one, in order. A different count ends the check at
    // once, since the loop indexes both lists with the same i.
    void Check(const std::vector<TEntry>& entries, const std::vector<TExpected>& expected) {
        CheckCommon(entries);
        ASSERT_EQ(entries.size(), expected.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const TEntry& e = entries[i];
            const TExpected& x = expected[i];
            // Puts the entry's whole JSON into the message of each failure below, so a missing
            // column can be seen next to what was recorded.
            SCOPED_TRACE(e.changes.toStdString());
            EXPECT_EQ(e.table, x.table);
            EXPECT_EQ(e.kind, QString(QChar::fromLatin1(x.kind)));
            // An expected employee of 0 stands for NULL in the table, not for a key of 0.
            EXPECT_EQ(e.employeeId, x.employee ? QVariant(qlonglong(x.employee)) : QVariant());
            const QJsonArray changes = Changes(e);
            for (const QString& column : x.columns) {
                const QJsonObject want = QJsonDocument::fromJson(column.toUtf8()).object();
                // A typing mistake in an expected string parses to an empty object. This reports
                // it as a bad expectation rather than as a column missing from the history.
                ASSERT_FALSE(want.isEmpty()) << column.toStdString();
                EXPECT_TRUE(changes.contains(want)) << column.toStdString();
            }
        }
    }

    // Closes the modal window the next step opens, as its close box does.
    static void CloseNextModal() {
        // The timer fires at the next turn of an event loop, which is the modal window's own loop
        // once that is running. The call must therefore come right before the one that opens the
        // window. If no window is open by then, nothing happens.
        QTimer::singleShot(0, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
    }

    // ReopenPreviousWorking gets nothing but the data module, so the employee has to be opened in
    // it first.
    void OpenPeriods() {
        OpenEmployee(employee);
        ReopenPreviousWorking(*dm);
    }

    // An import the history cannot take: the import fails or says it stored nothing.
    void ImportStoresNothing(const char* row) {
        // The header uses the column names, while the other imports here use the program's titles.
        // The rows carry a schoolname because the snapshot of the refused writes reads that
        // column, so a change that got through would show.
        const QByteArray file =
            (QStringLiteral("code;schoolname;lastname;firstname;personalidentificator;communitycode\r\n") +
             QString::fromUtf8(row) + QStringLiteral("\r\n"))
                .toUtf8();
        TEmployeeImport import(Conn(), file);
        bool stored = false;
        // Both ways of failing count: an exception leaves stored at false, and a normal return
        // must report false by itself. Whether the tables really stayed as they were is checked by
        // the caller's snapshot.
        try {
            stored = import.Run(false).stored;
        } catch (const std::exception&) {
        }
        EXPECT_FALSE(stored);
    }

    int employee = 0, other = 0;
};

// The steps build on each other: Alfa becomes Omega and is then deleted, the photo goes from 3
// bytes to 5 and is then removed, and the card id is bound and released. The last step expects
// what the others left of the employee, so moving or adding a step can change its list.
TEST_P(ChangeLogTest, EveryWritePathLeavesItsEntriesInTheTransactionOfItsChange) {
    int newEmployee = 0, newPhoto = 0, imported1 = 0, imported2 = 0;
    const QString e = QString::number(employee), o = QString::number(other);
    const std::vector<TWritePath> paths = {
        {"detail form: a new employee",
         [&] {
             AppendEmployee();
             ShowForm();
             Type(form->LastnameDBE, QStringLiteral("Ilić"));
             Type(form->FirstnameDBE, "Mila");
             Type(form->PIDDBE, "0101990710034");
             Type(form->CommunityCodeDBCB->lineEdit(), "101");
             QTest::mouseClick(form->OKButton, Qt::LeftButton);
             ProcessDeletes();
             // The database assigns the key, so it is looked up by the first name typed above. The
             // variable is captured by reference, and the expectation reads it after this line has
             // run.
             newEmployee = Count("SELECT employeeid FROM employee WHERE firstname = 'Mila'");
         },
         [&] {
             return std::vector<TExpected>{{"employee",
                                            'I',
                                            newEmployee,
                                            {R"({"c":"lastname","n":"Ilić"})", R"({"c":"firstname","n":"Mila"})",
                                             // the table's defaults too: the entry is the stored row
                                             R"({"c":"maritalstatus","n":"s"})",
                                             QStringLiteral(R"({"c":"employeeid","n":"%1"})").arg(newEmployee)}}};
         }},
        {"detail form: a changed employee",
         [&] {
             OpenEmployee(employee);
             ShowForm();
             Type(form->DBEdit33, "Gimnazija");
             // Brings the state of the actions up to date after the typing, because a click on a
             // button that is still disabled would do nothing.
             form->ActionList->UpdateActions();
             QTest::mouseClick(form->ApplyButton, Qt::LeftButton);
             CloseForm();
         },
         [&] {
             // An update holds both values. The school was empty before, and that appears as JSON
             // null, not as an empty string or a missing "o"; an insert has no "o" at all.
             return std::vector<TExpected>{
                 {"employee", 'U', employee, {R"({"c":"schoolname","o":null,"n":"Gimnazija"})"}}};
         }},
        {"previous employment: a new row",
         [&] {
             OpenPeriods();
             db::TZQuery& periods = *dm->EmployeePreviousWorkingZQ;
             periods.Append();
             dm->EmployeePreviousWorkingZQemployer->SetAsString("Delta");
             dm->EmployeePreviousWorkingZQworkingstartdate->SetAsDate(QDate(2005, 1, 1));
             dm->EmployeePreviousWorkingZQworkingenddate->SetAsDate(QDate(2005, 12, 31));
             periods.Post();
         },
         [&] {
             // The step never sets contribution4, yet its N is expected. The entry has to show the
             // row as it was stored and not just the fields that were filled in here.
             return std::vector<TExpected>{
                 {"employeepreviousworking",
                  'I',
                  employee,
                  {R"({"c":"employer","n":"Delta"})", R"({"c":"workingstartdate","n":"2005-01-01"})",
                   R"({"c":"contribution4","n":"N"})"}}};
         }},
        {"previous employment: a changed row",
         [&] {
             OpenPeriods();
             db::TZQuery& periods = *dm->EmployeePreviousWorkingZQ;
             ASSERT_TRUE(periods.Locate("employer", "Alfa"));
             periods.Edit();
             dm->EmployeePreviousWorkingZQemployer->SetAsString("Omega");
             periods.Post();
         },
         [&] {
             return std::vector<TExpected>{
                 {"employeepreviousworking", 'U', employee, {R"({"c":"employer","o":"Alfa","n":"Omega"})"}}};
         }},
        {"previous employment: a deleted row",
         [&] {
             OpenPeriods();
             db::TZQuery& periods = *dm->EmployeePreviousWorkingZQ;
             // Finds the row under the name given by the step before; without that step there is
             // no Omega to delete.
             ASSERT_TRUE(periods.Locate("employer", "Omega"));
             periods.Delete();
         },
         [&] {
             // A delete keeps the old values, among them the columns that were NULL, such as
             // contribution4months, so the removed row can be read from its entry.
             return std::vector<TExpected>{
                 {"employeepreviousworking",
                  'D',
                  employee,
                  {R"({"c":"employer","o":"Omega"})", R"({"c":"contribution4months","o":null})",
                   R"({"c":"workingenddate","o":"2001-12-31"})",
                   QStringLiteral(R"({"c":"employeeid","o":"%1"})").arg(e)}}};
         }},
        {"previous earnings: a new row",
         [&] {
             db::TZQuery& values = *dm->EmployeePreviousAverageValueZQ;
             // The query takes its employee from a parameter, so it is closed, given the key and
             // opened again before a row is appended.
             values.Close();
             values.ParamByName("idemployee").SetAsInteger(employee);
             values.Open();
             values.Append();
             values.FieldByName("year").SetAsInteger(2019);
             values.FieldByName("month").SetAsInteger(5);
             values.FieldByName("workinghours").SetAsInteger(160);
             // 1600.5 has an exact binary form, so the text expected in the entry is free of
             // rounding; the price of 12.5 in the zone step is chosen alike.
             values.FieldByName("workingvalue").SetAsFloat(1600.5);
             values.Post();
         },
         [&] {
             return std::vector<TExpected>{{"employeepreviousaveragevalue",
                                            'I',
                                            employee,
                                            {R"({"c":"year","n":"2019"})", R"({"c":"workingvalue","n":"1600.5"})"}}};
         }},
        {"transport zones: a new zone belongs to no employee",
         [&] {
             db::TZQuery& zones = *dm->EmployeeTransportZoneZQ;
             zones.Close();
             zones.Open();
             zones.Append();
             dm->EmployeeTransportZoneZQname->SetAsString("Zona D");
             dm->EmployeeTransportZoneZQprice->SetAsFloat(12.5);
             zones.Post();
         },
         [&] {
             return std::vector<TExpected>{
                 {"employeetransportzone", 'I', 0, {R"({"c":"name","n":"Zona D"})", R"({"c":"price","n":"12.5"})"}}};
         }},
        {"working-years pass: the previous service summed into the employee",
         [&] {
             OpenEmployee(employee);
             // Has to be armed before the pass, which would otherwise wait for somebody to close
             // its window.
             CloseNextModal();
             UpdatePreviousServiceFromHistory(*dm, nullptr, {});
         },
         [&] {
             // The new number is read back from the employee instead of being fixed here. The step
             // thus checks that the history agrees with the stored row, not that the years were
             // added up correctly. Alfa is already gone by now; Beta and Delta remain.
             return std::vector<TExpected>{
                 {"employee",
                  'U',
                  employee,
                  {QStringLiteral(R"({"c":"previousworkingyears","o":"0","n":"%1"})")
                       .arg(Count("SELECT previousworkingyears FROM employee WHERE employeeid = " + e))}}};
         }},
        {"password: a new one into the login row",
         [&] { SaveEmployeePassword(Conn(), employee, QStringLiteral("$argon2id$novi-hes")); },
         [&] {
             // The entry says that the password changed and gives neither the old nor the new
             // hash. The same object is expected when the login row is inserted and when it is
             // deleted.
             return std::vector<TExpected>{{"employeelogin", 'U', employee, {R"({"c":"password","changed":true})"}}};
         }},
        {"password: the first one makes the login row",
         [&] { SaveEmployeePassword(Conn(), other, QStringLiteral("$argon2id$prvi-hes")); },
         [&] {
             // The same call as in the step before, but this employee has no login row yet, so the
             // entry is an insert and names the employee's key.
             return std::vector<TExpected>{
                 {"employeelogin",
                  'I',
                  other,
                  {R"({"c":"password","changed":true})", QStringLiteral(R"({"c":"employeeid","n":"%1"})").arg(o)}}};
         }},
        {"card binding: bound",
         [&] {
             // The third argument is the new card id and the fourth the one the row is expected to
             // hold; a null QVariant means no card. Binding goes from null to 04A1B2, and the
             // release below swaps the two.
             EXPECT_EQ(WriteEmployeeCardIdIfUnchanged(Conn(), employee, QStringLiteral("04A1B2"), QVariant()),
                       TCardWrite::Written);
         },
         [&] {
             return std::vector<TExpected>{
                 {"employeelogin", 'U', employee, {R"({"c":"idstring","o":null,"n":"04A1B2"})"}}};
         }},
        {"card binding: released",
         [&] {
             EXPECT_EQ(WriteEmployeeCardIdIfUnchanged(Conn(), employee, QVariant(), QStringLiteral("04A1B2")),
                       TCardWrite::Written);
         },
         [&] {
             return std::vector<TExpected>{
                 {"employeelogin", 'U', employee, {R"({"c":"idstring","o":"04A1B2","n":null})"}}};
         }},
        {"photo: stored", [&] { newPhoto = InsertEmployeePhoto(Conn(), other, QByteArray("abc")); },
         [&] {
             // The entry gives the length of the picture, 3 for "abc", and not its bytes. The
             // photo's row points to its owner through externaltable and externalid, and the entry
             // still has to name that employee.
             return std::vector<TExpected>{{"binarydata",
                                            'I',
                                            other,
                                            {R"({"c":"data","n_size":3})", R"({"c":"externaltable","n":"employee"})",
                                             QStringLiteral(R"({"c":"binarydataid","n":"%1"})").arg(newPhoto)}}};
         }},
        {"photo: replaced", [&] { UpdateEmployeePhoto(Conn(), other, QByteArray("abcde")); },
         [&] {
             return std::vector<TExpected>{{"binarydata", 'U', other, {R"({"c":"data","o_size":3,"n_size":5})"}}};
         }},
        {"photo: removed", [&] { DeleteEmployeePhoto(Conn(), other); },
         [&] {
             return std::vector<TExpected>{
                 {"binarydata",
                  'D',
                  other,
                  {R"({"c":"data","o_size":5})", QStringLiteral(R"({"c":"externalid","o":"%1"})").arg(o)}}};
         }},
        {"CSV import: two employees changed, two new",
         [&] {
             // The first two rows carry the codes and personal numbers of the seeded employees and
             // so become updates; I-1 and I-2 match nobody and become inserts.
             const QByteArray file = QStringLiteral(
                                         "Kod;Telefon;Prezime;Ime;JMBG;Šifra opš.\r\n"
                                         "001;064-1;Petrović;Ana;0101990710018;101\r\n"
                                         "002;064-2;Jović;Ana;0101990710026;101\r\n"
                                         "I-1;065-1;Lukić;Vera;0101990710042;101\r\n"
                                         "I-2;065-2;Simić;Zora;0101990710050;101\r\n")
                                         .toUtf8();
             TEmployeeImport import(Conn(), file);
             const TImportSummary summary = import.Run(false);
             EXPECT_TRUE(summary.problems.empty()) << ImportSummaryText(summary).toStdString();
             EXPECT_TRUE(summary.stored);
             EXPECT_EQ(summary.updated, 2);
             EXPECT_EQ(summary.added, 2);
             imported1 = Count("SELECT employeeid FROM employee WHERE code = 'I-1'");
             imported2 = Count("SELECT employeeid FROM employee WHERE code = 'I-2'");
         },
         [&] {
             const auto added = [](int key, const char* code, const char* lastname, const char* phone) {
                 return TExpected{
                     "employee",
                     'I',
                     key,
                     {QStringLiteral(R"({"c":"code","n":"%1"})").arg(code),
                      QStringLiteral(R"({"c":"lastname","n":"%1"})").arg(QString::fromUtf8(lastname)),
                      QStringLiteral(R"({"c":"phone","n":"%1"})").arg(phone),
                      // the table's defaults too: the entry is the stored row
                      R"({"c":"maritalstatus","n":"s"})", QStringLiteral(R"({"c":"employeeid","n":"%1"})").arg(key)}};
             };
             // The entries follow the rows of the file. Neither seeded employee had a phone, hence
             // the null old values.
             return std::vector<TExpected>{{"employee", 'U', employee, {R"({"c":"phone","o":null,"n":"064-1"})"}},
                                           {"employee", 'U', other, {R"({"c":"phone","o":null,"n":"064-2"})"}},
                                           added(imported1, "I-1", "Lukić", "065-1"),
                                           added(imported2, "I-2", "Simić", "065-2")};
         }},
        {"employee deleted with everything of it",
         [&] {
             OpenEmployee(employee);
             DeleteEmployee(*dm);
         },
         [&] {
             // Eight entries, with the dependent rows before the employee they belong to. Omega
             // was deleted earlier and is absent, and idstring is null because the card was
             // released. The photo's object holds its bytes in o_data here, unlike the step that
             // removes a photo, where the size stands alone.
             return std::vector<TExpected>{
                 {"employeepreviousworking", 'D', employee, {R"({"c":"employer","o":"Beta"})"}},
                 {"employeepreviousworking", 'D', employee, {R"({"c":"employer","o":"Delta"})"}},
                 {"employeepreviousaveragevalue", 'D', employee, {R"({"c":"year","o":"2018"})"}},
                 {"employeepreviousaveragevalue", 'D', employee, {R"({"c":"year","o":"2019"})"}},
                 {"employeecard",
                  'D',
                  employee,
                  {R"({"c":"cardcode","o":"4711"})", R"({"c":"active","o":"Y"})", R"({"c":"comment","o":null})"}},
                 {"employeelogin",
                  'D',
                  employee,
                  {R"({"c":"password","changed":true})", R"({"c":"idstring","o":null})"}},
                 {"binarydata", 'D', employee, {R"({"c":"data","o_size":4,"o_data":"/9j/2Q=="})"}},
                 {"employee",
                  'D',
                  employee,
                  {R"({"c":"code","o":"001"})", R"({"c":"lastname","o":"Petrović"})",
                   R"({"c":"schoolname","o":"Gimnazija"})", R"({"c":"graduationdate","o":null})"}},
             };
         }},
    };
    for (const TWritePath& path : paths) {
        SCOPED_TRACE(path.name);
        const qint64 before = LastEntry();
        // Boxes collects the message boxes of the program. It is emptied for each step, so that a
        // box other than a confirmation is reported under the step that raised it.
        Boxes.clear();
        path.write();
        for (const host::TMessageBoxRequest& box : Boxes)
            EXPECT_EQ(box.type, host::TMsgDlgType::Confirmation) << box.text.toStdString();
        Check(EntriesAfter(before), path.entries());
    }

    // The delete went in one transaction, and holds the employee whole.
    const std::vector<TEntry> all = EntriesAfter(0);
    const TEntry& deleted = all.back();
    // The last eight entries are those of the delete step. Each is reduced to the id of its set's
    // first entry: with ids 21 to 28, the first gives its own 21 and the others give 21 from
    // changeSet. A further dependent row in that step changes both eights.
    for (auto it = all.end() - 8; it != all.end(); ++it)
        EXPECT_EQ(QVariant(it->changeSet.isNull() ? it->id : it->changeSet.toLongLong()),
                  QVariant(all[all.size() - 8].id));
    // One object per column of the table's definition, so columns that were NULL must be listed
    // too. The employee is the last entry because its row is deleted after the dependent ones.
    EXPECT_EQ(Changes(deleted).size(), static_cast<qsizetype>(hostdb::HostTable("employee").columns.size()));
    // Neither hash ever reaches the history.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM changelog WHERE changes LIKE '%hes%'"), 0);
}

TEST_P(ChangeLogTest, ARefusedWriteLeavesNoEntryAndARefusedEntryNoChange) {
    const qint64 before = LastEntry();
    // Refused by the database: a zone without its required name, another employee's card.
    db::TZQuery& zones = *dm->EmployeeTransportZoneZQ;
    zones.Open();
    zones.Append();
    dm->EmployeeTransportZoneZQprice->SetAsFloat(3);
    EXPECT_ANY_THROW(zones.Post());
    // The refused row is still pending after the failed post; cancelling it returns the dataset to
    // a usable state.
    zones.Cancel();
    SaveEmployeePassword(Conn(), other, QStringLiteral("h"));
    // Plain SQL through ExecSQL adds no entry, so the other employee's card is put in place
    // without one. That is why the count below is 1, for the password alone.
    Conn().ExecSQL("UPDATE employeelogin SET idstring = 'TUDJA' WHERE employeeid = :o", {{"o", other}});
    // No write from here to the end of the test may get past this mark; it is compared once more
    // after the table has its name back.
    const qint64 afterSetup = LastEntry();
    EXPECT_ANY_THROW(WriteEmployeeCardIdIfUnchanged(Conn(), employee, QStringLiteral("TUDJA"), QVariant()));
    EXPECT_EQ(LastEntry(), afterSetup);
    EXPECT_EQ(EntriesAfter(before).size(), 1u) << "only the password";

    // An import with a refused row stores none of its rows, so none of their entries.
    {
        // The third row has no last name. The two rows before it are valid, which shows that one
        // bad row holds back the whole file.
        const QByteArray file = QStringLiteral(
                                    "Kod;Telefon;Prezime;Ime;JMBG;Šifra opš.\r\n"
                                    "001;064-1;Petrović;Ana;0101990710018;101\r\n"
                                    "I-1;065-1;Lukić;Vera;0101990710042;101\r\n"
                                    "I-2;065-2;;Zora;0101990710050;101\r\n")
                                    .toUtf8();
        TEmployeeImport import(Conn(), file);
        const TImportSummary summary = import.Run(false);
        EXPECT_FALSE(summary.problems.empty());
        EXPECT_FALSE(summary.stored);
        EXPECT_EQ(LastEntry(), afterSetup);
        // Nobody has a phone at the start, so the first condition would catch the update of 001
        // and the second the insert of I-1.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM employee WHERE phone IS NOT NULL OR code = 'I-1'"), 0);
    }

    // The history cannot take the entry: nothing of the change stays either.
    Conn().ExecSQL("ALTER TABLE changelog RENAME TO changelog_away");
    // Each of these would succeed if the history took its entry. They run one after another on the
    // same form and data module, so each cancels what it left pending.
    const std::vector<std::pair<const char*, std::function<void()>>> refused = {
        {"detail form",
         [&] {
             OpenEmployee(employee);
             ShowForm();
             Type(form->DBEdit33, "Gimnazija");
             form->ActionList->UpdateActions();
             QTest::mouseClick(form->ApplyButton, Qt::LeftButton);
             // The form does not let the exception out; it shows a box. The dataset stays in edit
             // state with the typed text, so the user loses nothing and can try again.
             EXPECT_FALSE(Boxes.empty()) << "the failure is shown";
             EXPECT_EQ(dm->EmployeeZQ->State(), db::TDataSetState::dsEdit);
             EXPECT_EQ(form->DBEdit33->text(), "Gimnazija");
             dm->EmployeeZQ->Cancel();
             CloseForm();
         }},
        {"list editor",
         [&] {
             OpenPeriods();
             db::TZQuery& periods = *dm->EmployeePreviousWorkingZQ;
             periods.Append();
             dm->EmployeePreviousWorkingZQworkingstartdate->SetAsDate(QDate(2005, 1, 1));
             dm->EmployeePreviousWorkingZQworkingenddate->SetAsDate(QDate(2005, 12, 31));
             EXPECT_ANY_THROW(periods.Post());
             // The new row is still pending after the failure, not dropped, so a later post could
             // send it again.
             EXPECT_EQ(periods.State(), db::TDataSetState::dsInsert);
             periods.Cancel();
         }},
        {"password", [&] { EXPECT_ANY_THROW(SaveEmployeePassword(Conn(), employee, QStringLiteral("x"))); }},
        {"card", [&] { EXPECT_ANY_THROW(SaveEmployeeCardId(Conn(), employee, QStringLiteral("CARD"))); }},
        {"photo", [&] { EXPECT_ANY_THROW(InsertEmployeePhoto(Conn(), other, QByteArray("abc"))); }},
        {"delete with everything",
         [&] {
             OpenEmployee(employee);
             EXPECT_ANY_THROW(DeleteEmployee(*dm));
         }},
        {"CSV import: a changed employee", [&] { ImportStoresNothing("001;Tehnička;Petrović;Ana;0101990710018;101"); }},
        {"CSV import: a new employee", [&] { ImportStoresNothing("I-1;Tehnička;Lukić;Vera;0101990710042;101"); }},
    };
    // Puts the state the refused writes could alter into one string. The school covers the form
    // and the import, the counts cover inserts and the delete, and the last two values cover the
    // password and the card. A write path added to the list needs its value added here if none of
    // these would show it.
    const auto snapshot = [&] {
        return QStringList{
            Text("SELECT schoolname FROM employee WHERE employeeid = " + QString::number(employee)),
            QString::number(Count("SELECT COUNT(*) FROM employee")),
            QString::number(Count("SELECT COUNT(*) FROM employeepreviousworking")),
            QString::number(Count("SELECT COUNT(*) FROM employeepreviousaveragevalue")),
            QString::number(Count("SELECT COUNT(*) FROM employeecard")),
            QString::number(Count("SELECT COUNT(*) FROM binarydata")),
            Text("SELECT `password` FROM employeelogin WHERE employeeid = " + QString::number(employee)),
            Text("SELECT COALESCE(idstring, '-') FROM employeelogin WHERE employeeid = " + QString::number(employee))}
            .join('|');
    };
    const QString stored = snapshot();
    for (const auto& [name, write] : refused) {
        SCOPED_TRACE(name);
        Boxes.clear();
        write();
        EXPECT_EQ(snapshot(), stored);
        // A failed write must also have ended its transaction; otherwise the next one would run
        // inside what was left open.
        EXPECT_FALSE(Conn().InTransaction());
    }
    Conn().ExecSQL("ALTER TABLE changelog_away RENAME TO changelog");
    EXPECT_EQ(LastEntry(), afterSetup);
}

// On a server the reply to a statement can be lost. Inside the write's
// transaction, before its commit, that drops the whole transaction: neither the
// row nor its entry is stored, and the next post stores both, once.
class ChangeLogOnServer : public ChangeLogTest {
protected:
    // A session that gives up after 3 s, its writes recorded; the trigger makes
    // the server take 4 s over a row of `slowTable` while slowdown has a row.
    std::unique_ptr<db::TZConnection> ImpatientClerk(const char* slowTable) {
        // The trigger sleeps while this table has a row, so a test switches the delay on with an
        // INSERT and off with a DELETE and leaves the trigger in place.
        Conn().ExecSQL("CREATE TABLE IF NOT EXISTS slowdown (n INT)");
        Conn().ExecSQL("INSERT INTO slowdown VALUES (1)");
        // A trigger may not return a result set, so the value goes into a user variable. IF
        // evaluates SLEEP(4) just when slowdown has a row. Being a BEFORE INSERT trigger, it
        // delays the statement before its row is written.
        Conn().ExecSQL(QStringLiteral("CREATE TRIGGER %1_slow BEFORE INSERT ON %1 FOR EACH ROW "
                                      "SET @slept = IF((SELECT COUNT(*) FROM slowdown) > 0, SLEEP(4), 0)")
                           .arg(QLatin1String(slowTable)));
        db::ConnectionSettings settings = db::ConnectionSettings::Parse(url());
        // Must stay below the 4 seconds of the trigger: the client gives up at 3 while the server
        // is still working on the statement.
        settings.timeoutSeconds = 3;
        auto clerk = std::make_unique<db::TZConnection>(settings);
        host::RecordChanges(*clerk, 7, QStringLiteral("marko"));
        return clerk;
    }

    // The zone's inserts named `name`, or the updates of the zone with key `key`.
    qint64 ZoneEntries(const char* kind, const QString& name, qint64 key = 0) {
        // The entry of an update holds the changed columns, so a price going from 7 to 8 leaves no
        // name to search for; such entries are found by the row's key. A key of 0 means searching
        // by name.
        const QString which = key ? QStringLiteral("rowkey = %1").arg(key) : "changes LIKE '%" + name + "%'";
        return Count(QStringLiteral("SELECT COUNT(*) FROM changelog WHERE tablename = 'employeetransportzone' "
                                    "AND kind = '%1' AND %2")
                         .arg(QLatin1String(kind), which));
    }
};

TEST_P(ChangeLogOnServer, AnEntryWhoseReplyWasLostLeavesNeitherAndTheNextPostStoresBoth) {
    // The row's own insert loses its reply; its entry would come after it.
    const std::unique_ptr<db::TZConnection> clerk = ImpatientClerk("employeetransportzone");
    db::TZQuery zones(clerk.get());
    zones.SetSQL("SELECT * FROM employeetransportzone");
    zones.Open();
    zones.Append();
    zones.FieldByName("name").SetAsString(QStringLiteral("Zona Š"));
    zones.FieldByName("price").SetAsFloat(7);
    // The one accepted end is a DatabaseError that says the connection was lost. The row's insert
    // comes before the commit, so the outcome is known, and an OutcomeUnknownError would claim too
    // much doubt.
    try {
        zones.Post();
        ADD_FAILURE() << "the insert should have lost its reply";
    } catch (const db::OutcomeUnknownError& e) {
        ADD_FAILURE() << "nothing of the transaction was committed: " << e.message().toStdString();
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.connectionLost()) << e.message().toStdString();
    }
    EXPECT_EQ(zones.State(), db::TDataSetState::dsInsert);
    // The client gave up after 3 seconds, and 1.5 more reach past the 4 seconds of the trigger.
    // Counting earlier could look at the table before the server had dealt with the lost session.
    QTest::qWait(1500);  // the server finishes the statement, finds the session gone and rolls back
    const auto stored = [&] { return Count("SELECT COUNT(*) FROM employeetransportzone WHERE price = 7"); };
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(ZoneEntries("I", "Zona"), 0);

    Conn().ExecSQL("DELETE FROM slowdown");
    // The dataset is still in insert state with its values, so the same row is posted again,
    // through the connection object that lost its session. With slowdown empty, the trigger no
    // longer delays it.
    zones.Post();
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(ZoneEntries("I", "Zona"), 1);
}

// The entry's statement carries the commit: when its reply is lost, the row and
// its entry were stored together or not at all, and the client cannot know
// which. The post says so; the next one finds out which before it sends
// anything again, and the row and its entry end up stored once.
TEST_P(ChangeLogOnServer, AWriteWhoseCommitLostItsReplyIsFoundOutBeforeAnythingIsSentAgain) {
    // The trigger sits on the history table here, so the row's own statement is answered in time
    // and the one that loses its reply is the insert of the entry.
    const std::unique_ptr<db::TZConnection> clerk = ImpatientClerk("changelog");
    db::TZQuery zones(clerk.get());
    zones.SetSQL("SELECT * FROM employeetransportzone ORDER BY employeetransportzoneid");
    struct TCase {
        const char* name;
        bool insert;
        bool killed;  // the server ends the session while it waits: nothing is committed
    };
    // Insert and update are each tried with both real outcomes. The client sees the same error in
    // all four cases, which is why it has to ask the database before it sends anything again.
    const TCase cases[] = {{"a new row, committed", true, false},
                           {"a new row, killed", true, true},
                           {"a changed row, committed", false, false},
                           {"a changed row, killed", false, true}};
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a zone name of its own, so the counts do not mix. ZoneEntries searches
        // with LIKE, so from a tenth case on "Zona 1" would match "Zona 10" as well.
        const QString name = QStringLiteral("Zona %1").arg(++n);
        // ImpatientClerk leaves the delay switched on. It must be off here, because the update
        // cases first post a row that has to go through normally.
        Conn().ExecSQL("DELETE FROM slowdown");
        zones.Close();
        zones.Open();
        zones.Append();
        zones.FieldByName("name").SetAsString(name);
        zones.FieldByName("price").SetAsFloat(7);
        qint64 key = 0;
        // An update needs a stored row, so the zone is first posted with price 7 and then edited
        // to 8. Its key is kept to find the entry of the update.
        if (!c.insert) {
            zones.Post();
            key = zones.FieldByName("employeetransportzoneid").AsInteger();
            zones.Edit();
            zones.FieldByName("price").SetAsFloat(8);
        }
        Conn().ExecSQL("INSERT INTO slowdown VALUES (1)");
        // Asked anew in each case, because the case before it lost its connection and the clerk
        // may be on a new session with another number.
        auto id = clerk->OpenCursor("SELECT CONNECTION_ID()");
        ASSERT_TRUE(id->Next());
        const qint64 clerkSession = id->Int64(0);
        // Closes the cursor before the post uses the same connection.
        id.reset();
        std::thread killer;
        if (c.killed)
            killer = std::thread([&, clerkSession] {
                // One second falls well inside the wait: the server sleeps for 4 seconds and the
                // client gives up after 3, so the session is ended before the entry is written and
                // committed.
                std::this_thread::sleep_for(std::chrono::milliseconds(1000));
                db::TZConnection admin(db::ConnectionSettings::Parse(url()));
                admin.ExecSQL(QStringLiteral("KILL %1").arg(clerkSession));
            });
        EXPECT_THROW(zones.Post(), db::OutcomeUnknownError);
        // Joined before anything could leave this scope, since destroying a thread that is still
        // joinable ends the program.
        if (killer.joinable()) killer.join();
        QTest::qWait(1500);  // the server has finished with the statement either way
        const char* kind = c.insert ? "I" : "U";
        // The price is part of the condition, so in an update case a row still at 7 counts as not
        // landed; for a killed update, 0 is expected although the zone itself exists.
        const QString rowWhere = QStringLiteral("name = '%1' AND price = %2").arg(name).arg(c.insert ? 7 : 8);
        const qint64 landed = c.killed ? 0 : 1;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM employeetransportzone WHERE " + rowWhere), landed);
        EXPECT_EQ(ZoneEntries(kind, name, key), landed);
        // Even if the server did commit, the dataset keeps the row pending, so the post can be
        // repeated in all four cases.
        EXPECT_NE(zones.State(), db::TDataSetState::dsBrowse);

        Conn().ExecSQL("DELETE FROM slowdown");
        // Where the write was committed, this post must recognise it and not store it twice; where
        // the session was killed, it must send it again. Both ways end with one row and one entry.
        zones.Post();
        EXPECT_EQ(zones.State(), db::TDataSetState::dsBrowse);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM employeetransportzone WHERE " + rowWhere), 1);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM employeetransportzone WHERE name = '" + name + "'"), 1);
        EXPECT_EQ(ZoneEntries(kind, name, key), 1);
        // In the committed insert case the reply that would have confirmed the write never came,
        // so the dataset must have got the key of the stored row by finding out, not by inserting
        // another.
        EXPECT_EQ(Text("SELECT employeetransportzoneid FROM employeetransportzone WHERE name = '" + name + "'"),
                  zones.FieldByName("employeetransportzoneid").AsString());
    }
}

// A clerk's account with the Kadrovik role's grants works the module, and its
// entries stay as written: the server refuses it any UPDATE or DELETE of them.
TEST_P(ChangeLogOnServer, AClerksAccountAddsToTheHistoryButCannotChangeOrRemoveIt) {
    const db::ConnectionSettings root = db::ConnectionSettings::Parse(url());
    // At most 26 characters, 6 for the prefix and 20 from the end of the database name, which
    // keeps within MySQL's limit of 32 for user names.
    const QString user = QStringLiteral("clerk_") + root.database.right(20);
    Conn().ExecSQL(QStringLiteral("CREATE USER '%1'@'localhost' IDENTIFIED BY 'Lozinka-1'").arg(user));
    // Declared before the clerk's connection and therefore run after it is closed. On leaving the
    // test, the data module first gets its old connection back, then the clerk disconnects, then
    // the account is dropped.
    const auto dropUser =
        qScopeGuard([&] { Conn().ExecSQL(QStringLiteral("DROP USER IF EXISTS '%1'@'localhost'").arg(user)); });
    QStringList clerkRights;
    // The rights come from the role as the program ships it, so a change to that role is tested
    // here without a second list to maintain.
    for (const hostdb::ShippedRole& role : hostdb::ShippedRoles())
        if (role.name == std::string_view(hostdb::kClerkRole))
            for (const char* right : role.rights) clerkRights << QLatin1String(right);
    for (const QString& grant :
         hostdb::RoleGrantStatements(Conn(), root.database, QStringLiteral("'%1'@'localhost'").arg(user),
                                     host::EffectiveRights(clerkRights), host::IsProtectedEmployeeColumn))
        Conn().ExecSQL(grant);
    db::ConnectionSettings settings = root;
    settings.user = user;
    settings.password = QStringLiteral("Lozinka-1");
    db::TZConnection clerk(settings);
    host::RecordChanges(clerk, 7, QStringLiteral("marko"));
    // The list editor and the delete write through the data module, so it has to use the clerk's
    // account as well; otherwise they would run with the rights of the test's own connection.
    dm->SetZConnection(&clerk);
    const auto back = qScopeGuard([&] { dm->SetZConnection(&Conn()); });

    // The program's writes, each with its entry.
    const qint64 before = LastEntry();
    OpenPeriods();
    db::TZQuery& periods = *dm->EmployeePreviousWorkingZQ;
    periods.Append();
    dm->EmployeePreviousWorkingZQemployer->SetAsString("Delta");
    dm->EmployeePreviousWorkingZQworkingstartdate->SetAsDate(QDate(2005, 1, 1));
    dm->EmployeePreviousWorkingZQworkingenddate->SetAsDate(QDate(2005, 12, 31));
    periods.Post();
    SaveEmployeePassword(clerk, employee, QStringLiteral("$argon2id$hes"));
    EXPECT_EQ(WriteEmployeeCardIdIfUnchanged(clerk, employee, QStringLiteral("C1"), QVariant()), TCardWrite::Written);
    UpdateEmployeePhoto(clerk, employee, QByteArray("abc"));
    OpenEmployee(other);
    DeleteEmployee(*dm);
    EXPECT_TRUE(Boxes.size() == 1 && Boxes[0].type == host::TMsgDlgType::Confirmation) << BoxTexts().toStdString();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee WHERE employeeid = " + QString::number(other)), 0);
    const std::vector<TEntry> written = EntriesAfter(before);
    // One entry each for the period, the password, the card, the photo and the deleted employee.
    // The other employee has no dependent rows in this test, so its delete adds a single entry.
    EXPECT_EQ(written.size(), 5u);

    // Read through the test's own connection, not the clerk's. Joining the id, kind and changes of
    // each entry makes an altered, removed or added one visible in a single comparison.
    const auto history = [&] {
        QStringList rows;
        for (const TEntry& e : EntriesAfter(0)) rows << QString::number(e.id) + e.kind + e.changes;
        return rows.join('\n');
    };
    const QString kept = history();
    // Besides changing and deleting rows, the list tries statements that go around them: in MySQL,
    // TRUNCATE and DROP need the DROP privilege and ALTER needs its own, so refusing UPDATE and
    // DELETE alone would not be enough.
    for (const char* tamper : {"UPDATE changelog SET kind = 'I' WHERE kind = 'D'", "DELETE FROM changelog",
                               "DELETE FROM changelog WHERE tablename = 'employee'", "TRUNCATE TABLE changelog",
                               "DROP TABLE changelog", "ALTER TABLE changelog ADD COLUMN note INT"}) {
        SCOPED_TRACE(tamper);
        try {
            clerk.ExecSQL(QString::fromLatin1(tamper));
            ADD_FAILURE() << "the server let the clerk do it";
        } catch (const db::DatabaseError& e) {
            // The text matters: a statement that failed for another reason, such as a wrong column
            // name, would also throw but would prove nothing about the clerk's rights.
            EXPECT_THAT(e.message().toStdString(), ::testing::HasSubstr("denied"));
        }
    }
    EXPECT_EQ(history(), kept);
}

OVINTRA_INSTANTIATE_ENGINES(ChangeLogTest);
// These tests need a server: they use SLEEP in a trigger, KILL on a session, and accounts with
// grants. They are therefore run on MySQL alone.
INSTANTIATE_TEST_SUITE_P(Engines, ChangeLogOnServer, ::testing::Values(db::Engine::MySQL),
                         ::ovintra::test::EngineParamName);

}  // namespace
