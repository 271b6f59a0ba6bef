#pragma once

// What an off-screen run leaves on screen, as JSON (--state FILE beside the
// screenshot), for scripts and tests that start the console: the window's
// title, the logged-in user and role, the active module and its grid (rows and
// the visible columns' titles, in their order), and each dialog the run opened
// and saved (title, pages, the text its named entries show). It holds only what
// the screenshots show.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class QDialog;
class QTableView;

namespace ovintra::console {

// {"rows": N, "columns": [...]}; empty without a grid.
QJsonObject DescribeGrid(const QTableView* grid);
// {"title": ..., "pages": [...], "entries": {name: shown text}}: a masked entry
// shows its mask, a password entry its echo.
QJsonObject DescribeDialog(const QDialog& dialog, const QStringList& pages);
// Written whole or not at all; false when the file cannot be written.
bool WriteScreenState(const QString& file, const QJsonObject& state);

}  // namespace ovintra::console
