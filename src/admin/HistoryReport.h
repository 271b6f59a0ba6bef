#pragma once

// report history [--employee CODE] [--since DATE] [--until DATE]: the change
// history as CSV, one line per changed column of each entry, oldest first.

#include "AdminCommand.h"
#include "AdminDatabase.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace ovintra::admin {

struct HistoryReportOptions {
    QCommandLineOption employee{"employee", "history: samo zaposleni sa tim kodom (i obrisani).", "kod"};
    QCommandLineOption since{"since", "history: izmene od tog trenutka: GGGG-MM-DD ili GGGG-MM-DDTHH:MM.", "datum"};
    QCommandLineOption until{"until", "history: izmene do tog dana zaključno, ili pre tog trenutka (sa vremenom).",
                             "datum"};
    // The report's paragraph of the command's description.
    static QString Description();
    bool AnySet(const QCommandLineParser& parser) const;
};

int RunHistoryReport(const QCommandLineParser& parser, const HistoryReportOptions& options,
                     const DatabaseOption& database, CommandIo& io);

}  // namespace ovintra::admin
