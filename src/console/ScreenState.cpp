/*
 * Reads live widgets into JSON objects and writes a finished object to a file. DescribeGrid and
 * DescribeDialog only query the widgets and change nothing, so they can run while the window is
 * up. WriteScreenState knows nothing of widgets and takes whatever object the caller has put
 * together from their results.
 */
#include "console/ScreenState.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLineEdit>
#include <QSaveFile>
#include <QTableView>

namespace ovintra::console {

namespace {

// Qt's own inner entries (a spin box's or a combo box's editor) have names of Qt's.
bool Named(const QObject& widget) {
    return !widget.objectName().isEmpty() && !widget.objectName().startsWith(QLatin1String("qt_"));
}

// The placeholder stands in only when nothing is displayed; displayText, unlike text, has the mask
// and the password echo already applied.
QString Shown(const QLineEdit& line) {
    return line.displayText().isEmpty() ? line.placeholderText() : line.displayText();
}

}  // namespace

QJsonObject DescribeGrid(const QTableView* grid) {
    if (!grid || !grid->model()) return {};
    const QAbstractItemModel& model = *grid->model();
    const QHeaderView& header = *grid->horizontalHeader();
    QJsonArray columns;
    // Walks the positions on screen, not the model's order: if the user dragged model column 2 to
    // the front, position 0 yields logical index 2 and its title comes first.
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (header.isSectionHidden(logical) || header.sectionSize(logical) == 0) continue;
        columns.append(model.headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    return {{"rows", model.rowCount()}, {"columns", columns}};
}

QJsonObject DescribeDialog(const QDialog& dialog, const QStringList& pages) {
    QJsonObject entries;
    for (const QLineEdit* line : dialog.findChildren<QLineEdit*>())
        if (Named(*line)) entries.insert(line->objectName(), Shown(*line));
    for (const QComboBox* combo : dialog.findChildren<QComboBox*>()) {
        if (!Named(*combo)) continue;
        // An editable combo with no text falls back to its editor's placeholder, as a plain entry
        // does.
        entries.insert(combo->objectName(), combo->lineEdit() && combo->currentText().isEmpty()
                                                ? Shown(*combo->lineEdit())
                                                : combo->currentText());
    }
    return {{"title", dialog.windowTitle()}, {"pages", QJsonArray::fromStringList(pages)}, {"entries", entries}};
}

bool WriteScreenState(const QString& file, const QJsonObject& state) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(QJsonDocument(state).toJson(QJsonDocument::Indented));
    // QSaveFile replaces the target only here, and commit also fails after a failed write, so the
    // result of write needs no check of its own.
    return out.commit();
}

}  // namespace ovintra::console
