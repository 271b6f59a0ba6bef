#pragma once

// Paints what a grid shows onto a printer (paper, PDF or preview): the visible
// columns in their on-screen order and the visible rows in the view's order,
// read through the grid's model, under a title and an optional header line.

#include "console/PrintParams.h"

#include <QFont>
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
    // Landscape when the columns do not fit the width of a portrait page.
    void ChooseOrientation(QPrinter& printer) const;

private:
    struct Fonts {
        QFont body, bold, title;
    };
    static Fonts MakeFonts();
    // Each column's width for its header and the first rows, in device pixels.
    QVector<qreal> NaturalWidths(QPaintDevice& device) const;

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
