/*
 * Prints the employees whose length of service at the employer reaches a jubilee within a period,
 * as CSV. The required options and both dates are checked before the database is touched, so a
 * mistyped command ends with a usage error and opens no connection. After that one read-only
 * connection supplies the employees, from which the rows are worked out and then written.
 */
#include "JubileeReport.h"

#include "hresources/service/Jubilee.h"
#include "hresources/service/ServiceReport.h"

#include <QDate>

#include <optional>

namespace ovintra::admin {

QString JubileeReportOptions::Description() {
    return QString(
        "\"jubilee\": jubilarne nagrade, zaposleni čije godine kod poslodavca dostižu 10, 20, 30, 35 ili 40 od "
        "--from do --to (oba dana uključena), kao CSV (code, lastname, firstname, workingfromdate, years, reached), "
        "po danu.");
}

int RunJubileeReport(const QCommandLineParser& parser, const JubileeReportOptions& options,
                     const DatabaseOption& database, CommandIo& io) {
    const QString command = "report";
    auto usage = [&](const QString& message) { return Report(io, command, message, ExitUsage); };
    const auto day = [&](const QCommandLineOption& option) {
        const QString text = parser.value(option);
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        // Besides being a date that exists, the text must be exactly ten characters: 2024-05-31
        // passes, 2024-02-30 gives nullopt.
        return date.isValid() && text.size() == 10 ? std::optional<QDate>(date) : std::nullopt;
    };
    if (!parser.isSet(options.from) || !parser.isSet(options.to))
        return usage("jubilee traži --from DATUM i --to DATUM");
    const std::optional<QDate> first = day(options.from);
    const std::optional<QDate> last = day(options.to);
    if (!first) return usage("--from prima GGGG-MM-DD, ne " + parser.value(options.from));
    if (!last) return usage("--to prima GGGG-MM-DD, ne " + parser.value(options.to));
    // Equal days are accepted, since both ends belong to the period: --from and --to 2024-05-31
    // ask for that one day.
    if (*last < *first) return usage("--to je pre --from");

    const std::optional<db::ConnectionSettings> settings = database.Settings(parser, command, io);
    if (!settings) return ExitUsage;
    return RunReported(io, command, [&]() -> int {
        const auto connection = OpenDatabase(*settings, Access::ReadOnly);
        const auto rows = hresources::JubileeReport(hresources::ReadServiceEmployees(*connection), *first, *last);
        io.out << QString::fromUtf8(hresources::JubileeReportCsv(rows));
        return ExitOk;
    });
}

}  // namespace ovintra::admin
