/*
 * Loads the reference tables alone, or a whole set of demo employees on top of them. Parents go in
 * before children: once zones and employees are written, their keys are read back in order, and
 * the generator's positions are turned into those keys for the rows that refer to them. The work
 * runs in one transaction, the caller's if one is open, so a failure part way can be undone as a
 * whole. Refreshing the table statistics comes last, outside it.
 */
#include "hostdb/DemoData.h"

#include "hostdb/BatchInsert.h"
#include "hostdb/DemoCatalog.h"
#include "hostdb/DemoGenerator.h"
#include "hostdb/SchemaInstall.h"
#include "platform/db/SqlDialect.h"

#include <QStringList>

namespace ovintra::hostdb {

namespace {

using namespace demo;

std::int64_t rowCount(db::TZConnection& conn, const QString& table) {
    auto cursor = conn.OpenCursor("SELECT COUNT(*) FROM " + table);
    return cursor->Next() ? cursor->Int64(0) : 0;
}

// The keys of a table that was empty before, in insertion order.
std::vector<std::int64_t> keysInOrder(db::TZConnection& conn, const QString& table, const QString& key) {
    std::vector<std::int64_t> keys;
    // Position i of the result is the key of the row inserted as number i, counted from 0; this
    // holds only while keys grow with each insert and no other rows are in the table.
    auto cursor = conn.OpenCursor("SELECT " + key + " FROM " + table + " ORDER BY " + key);
    while (cursor->Next()) keys.push_back(cursor->Int64(0));
    return keys;
}

template <class Transaction>
auto inTransaction(db::TZConnection& conn, Transaction body) {
    // Inside a caller's transaction nothing is committed or rolled back here: the result or the
    // exception goes to the caller, who decides.
    if (conn.InTransaction()) return body();
    conn.StartTransaction();
    try {
        auto result = body();
        conn.Commit();
        return result;
    } catch (...) {
        conn.Rollback();
        throw;
    }
}

// Each table is filled only when it has no rows, so a repeated call adds nothing, and a table with
// even one row is left as it is.
void fillReference(db::TZConnection& conn, DemoSummary& summary) {
    if (rowCount(conn, "workingstate") == 0) {
        BatchInsert states(conn, "workingstate", {"code", "description"});
        for (const WorkingState& s : WorkingStates())
            states.add({QString::fromUtf8(s.code), QString::fromUtf8(s.description)});
        // The destructor does not flush, so without finish the rows still buffered would be lost;
        // the count is read after it for the same reason.
        states.finish();
        summary.workingStates = states.written();
    }
    if (rowCount(conn, "zipcityframe") == 0) {
        BatchInsert places(conn, "zipcityframe", {"city", "zip"});
        for (const Place& p : Places()) places.add({QString::fromUtf8(p.city), QString::fromUtf8(p.zip)});
        places.finish();
        summary.places = places.written();
    }
}

void refuseUnlessEmpty(db::TZConnection& conn) {
    if (!IsHostSchema(conn)) throw SchemaError("Baza nema šemu Ovintra konzole; napravite je pre demo podataka.");
    QStringList filled;
    for (const char* table : {"employee", "employeepreviousworking", "employeepreviousaveragevalue", "employeecard",
                              "employeetransportzone"})
        if (rowCount(conn, table) > 0) filled << table;
    if (!filled.isEmpty())
        throw SchemaError(
            "Demo podaci se unose samo u bazu bez kadrovskih podataka, a ove tabele već imaju "
            "redove: " +
            filled.join(", ") + ". Ništa nije dodato.");
}

}  // namespace

DemoSummary FillReferenceData(db::TZConnection& conn) {
    return inTransaction(conn, [&] {
        DemoSummary summary;
        fillReference(conn, summary);
        return summary;
    });
}

DemoSummary FillDemoData(db::TZConnection& conn, int employees, std::uint64_t seed) {
    // Both ends of the range are allowed, and the check comes before any query.
    if (employees < 0 || employees > kMaxDemoEmployees)
        throw db::ValidationError(QString("Broj demo zaposlenih mora biti od 0 do %1.").arg(kMaxDemoEmployees));
    refuseUnlessEmpty(conn);

    // Noted now because inTransaction commits its own transaction before returning; afterwards the
    // connection could not tell whose it was.
    const bool ownTransaction = !conn.InTransaction();
    const DemoSummary filled = inTransaction(conn, [&] {
        DemoSummary summary;
        fillReference(conn, summary);

        BatchInsert zones(conn, "employeetransportzone", {"name", "price"});
        for (const Zone& z : Zones()) zones.add({QString::fromUtf8(z.name), z.price});
        zones.finish();
        summary.zones = zones.written();
        const auto zoneKeys = keysInOrder(conn, "employeetransportzone", "employeetransportzoneid");

        DemoGenerator generator(employees, seed);
        BatchInsert staff(conn, "employee", DemoGenerator::EmployeeColumns());
        const int zoneColumn = DemoGenerator::ZoneColumn();
        std::vector<QVariant> row;
        while (generator.next(row)) {
            QVariant& zone = row[static_cast<std::size_t>(zoneColumn)];
            // The generator gives a zone as a position in the inserted list, from 0, while the row
            // needs its key: with keys 11, 12 and 13, position 2 becomes 13. Null stays null, and
            // a position past the end throws, which abandons the whole fill.
            if (!zone.isNull()) zone = QVariant::fromValue<qint64>(zoneKeys.at(zone.toUInt()));
            staff.add(std::move(row));
        }
        staff.finish();
        summary.employees = staff.written();
        // Read only after finish, when all the employees are in the table; the generator's
        // employee numbers below are positions in this list.
        const auto staffKeys = keysInOrder(conn, "employee", "employeeid");
        auto owner = [&](int index) {
            return QVariant::fromValue<qint64>(staffKeys.at(static_cast<std::size_t>(index)));
        };
        const QString yes = "Y", no = "N";

        // From here on the rows belong to employees, so each gets its key through owner. The
        // batches share the transaction, so a failure in a later one can take back the earlier
        // ones too.
        BatchInsert periods(conn, "employeepreviousworking",
                            {"employeeid", "employer", "workingstartdate", "workingenddate", "relatedcompany",
                             "contribution4", "contribution4months"});
        for (const PreviousWorking& w : generator.previousWorking())
            periods.add({owner(w.employee), w.employer, w.start, w.end, w.related ? yes : no,
                         w.contribution4 ? yes : no, w.contribution4months});
        periods.finish();
        summary.previousWorking = periods.written();

        BatchInsert earnings(conn, "employeepreviousaveragevalue",
                             {"employeeid", "year", "month", "workinghours", "workingvalue", "workinghourprice"});
        for (const AverageValue& a : generator.averageValues())
            earnings.add({owner(a.employee), a.year, a.month, a.hours, a.value, a.hourPrice});
        earnings.finish();
        summary.averageValues = earnings.written();

        BatchInsert cards(conn, "employeecard", {"employeeid", "cardcode", "name", "active"});
        for (const Card& c : generator.cards())
            cards.add({owner(c.employee), QVariant::fromValue<qint64>(c.cardCode), c.name, c.active ? yes : no});
        cards.finish();
        summary.cards = cards.written();

        // The operator is added only when the login is missing, so an existing row keeps its names
        // and its active flag.
        auto found =
            conn.OpenCursor("SELECT COUNT(*) FROM hostuser WHERE login = :login", {{"login", QString(kOperatorLogin)}});
        if (found->Next() && found->Int64(0) == 0) {
            conn.ExecSQL(
                "INSERT INTO hostuser (login, firstname, lastname, active) "
                "VALUES (:login, :firstname, :lastname, 'Y')",
                {{"login", QString(kOperatorLogin)},
                 {"firstname", QString("Sistem")},
                 {"lastname", QString("Operater")}});
            summary.users = 1;
        }
        return summary;
    });
    // MariaDB's statistics lag behind a large load for a while, and its plans
    // with them (a whole index read where a loose scan answers). ANALYZE ends a
    // transaction, so only after the one this function committed itself.
    if (ownTransaction && filled.employees > 0)
        if (const QString analyze = conn.Dialect().RefreshStatistics(
                {"employee", "employeepreviousworking", "employeepreviousaveragevalue", "employeecard"});
            !analyze.isEmpty())
            conn.ExecSQL(analyze);
    return filled;
}

}  // namespace ovintra::hostdb
