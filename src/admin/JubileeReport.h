#pragma once

// report jubilee --from DATE --to DATE: the jubilee awards of the period as CSV
// (hresources/service/Jubilee.h), by the day each is reached.

#include "AdminCommand.h"
#include "AdminDatabase.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace ovintra::admin {

struct JubileeReportOptions {
    QCommandLineOption from{"from", "jubilee: prvi dan perioda, GGGG-MM-DD.", "datum"};
    QCommandLineOption to{"to", "jubilee: poslednji dan perioda, GGGG-MM-DD.", "datum"};
    // The report's paragraph of the command's description.
    static QString Description();
    bool AnySet(const QCommandLineParser& parser) const { return parser.isSet(from) || parser.isSet(to); }
};

int RunJubileeReport(const QCommandLineParser& parser, const JubileeReportOptions& options,
                     const DatabaseOption& database, CommandIo& io);

}  // namespace ovintra::admin
