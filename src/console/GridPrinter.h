#pragma once

// Paints what a grid shows onto a printer (paper, PDF or preview): the visible
// columns in their on-screen order and the visible rows in the view's order,
// read through the grid's model, under a title and an optional header line.

#include "console/PrintParams.h"

#include <QFont>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVector>

class QPaintDevice;
class QPrinter;
class QTableView;

namespace ovintra::console {

class GridPrinter {
public:
    GridPrinter(const QTableView& grid, PrintParams params);

    int ColumnCount() const { return int(columns_.size()); }
    int RowCount() const { return int(rows_.size()); }
    // Paints every page; false when the printer could not be opened (e.g. an
    // output file that cannot be written).
    bool Print(QPrinter& printer) const;
    // How the columns fit the paper. Each column first gets the width its widest text
    // needs; when they do not fit a portrait page the page turns to landscape, then
    // texts wrap onto two lines, then the font shrinks to a readable minimum, and
    // only then are texts elided (the columns that lost text are named in cut).
    struct Layout {
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        qreal pointSize = 0;
        bool wrap = false;
        QVector<qreal> widths;  // device pixels at the printer's resolution
        QStringList cut;
    };
    // mayTurn: the orientation is chosen too; otherwise the printer's is kept.
    Layout Plan(const QPrinter& printer, bool mayTurn = true) const;
    // Sets the orientation Plan chose.
    void ChooseOrientation(QPrinter& printer) const;

private:
    struct Fonts {
        QFont body, bold, title;
    };
    static Fonts MakeFonts(qreal pointSize);
    // What each column needs at the largest font: on one line, and on two lines at
    // the best break between words (a text without spaces cannot wrap).
    struct Needs {
        QVector<qreal> oneLine, twoLines;
    };
    Needs Measure(const QPaintDevice& device) const;

    struct Column {
        int logical;
        QString caption;
    };
    const QTableView& grid_;
    PrintParams params_;
    QVector<Column> columns_;
    QVector<int> rows_;
};

}  // namespace ovintra::console
