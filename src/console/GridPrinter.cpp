#include "console/GridPrinter.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QTableView>

#include <algorithm>

namespace ovintra::console {

namespace {

// Column widths come from the header and this many rows: measuring every row of
// a large grid would cost more than the printing itself.
constexpr int kMeasuredRows = 500;

QString CellText(const QAbstractItemModel& model, int row, int column) {
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

}  // namespace

GridPrinter::GridPrinter(const QTableView& grid, PrintParams params) : grid_(grid), params_(std::move(params)) {
    const QAbstractItemModel* model = grid.model();
    if (!model) return;
    const QHeaderView* header = grid.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || grid.isColumnHidden(logical)) continue;
        columns_.push_back({logical, model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString()});
    }
    const QHeaderView* vertical = grid.verticalHeader();
    const int rowCount = model->rowCount();
    rows_.reserve(rowCount);
    for (int visual = 0; visual < rowCount; ++visual) {
        const int logical = vertical->count() == rowCount ? vertical->logicalIndex(visual) : visual;
        if (logical < 0 || grid.isRowHidden(logical)) continue;
        rows_.push_back(logical);
    }
}

GridPrinter::Fonts GridPrinter::MakeFonts() {
    Fonts fonts;
    fonts.body = QFont("DejaVu Sans");
    fonts.body.setPointSizeF(8.5);
    fonts.bold = fonts.body;
    fonts.bold.setBold(true);
    fonts.title = fonts.body;
    fonts.title.setPointSizeF(14);
    fonts.title.setBold(true);
    return fonts;
}

QVector<qreal> GridPrinter::NaturalWidths(QPaintDevice& device) const {
    const Fonts fonts = MakeFonts();
    const QFontMetricsF body(fonts.body, &device);
    const QFontMetricsF bold(fonts.bold, &device);
    const QAbstractItemModel* model = grid_.model();
    const qreal pad = body.averageCharWidth() * 0.8;
    QVector<qreal> widths;
    const int measured = std::min<int>(int(rows_.size()), kMeasuredRows);
    for (const Column& column : columns_) {
        qreal width = bold.horizontalAdvance(column.caption);
        for (int i = 0; i < measured; ++i)
            width = std::max(width, body.horizontalAdvance(CellText(*model, rows_[i], column.logical)));
        widths.push_back(width + 2 * pad);
    }
    return widths;
}

void GridPrinter::ChooseOrientation(QPrinter& printer) const {
    printer.setPageOrientation(QPageLayout::Portrait);
    qreal total = 0;
    for (qreal width : NaturalWidths(printer)) total += width;
    const qreal portraitWidth = printer.pageLayout().paintRectPixels(printer.resolution()).width();
    if (total > portraitWidth) printer.setPageOrientation(QPageLayout::Landscape);
}

bool GridPrinter::Print(QPrinter& printer) const {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QAbstractItemModel* model = grid_.model();

    const QRectF page(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const Fonts fonts = MakeFonts();
    const QFont& bodyFont = fonts.body;
    const QFont& boldFont = fonts.bold;
    const QFont& titleFont = fonts.title;
    const QFontMetricsF body(bodyFont, &printer);
    const QFontMetricsF bold(boldFont, &printer);
    const QFontMetricsF title(titleFont, &printer);

    const qreal pad = body.averageCharWidth() * 0.8;
    const qreal rowHeight = body.height() * 1.5;

    QVector<qreal> widths = NaturalWidths(printer);
    qreal total = 0;
    for (qreal width : widths) total += width;
    // Too wide for the paper: every column gives up the same share, texts are elided.
    if (total > page.width())
        for (qreal& width : widths) width *= page.width() / total;

    const qreal titleHeight = title.height() * 1.6 + (params_.header.isEmpty() ? 0 : body.height() * 1.6);
    const qreal footerHeight = body.height() * 2;
    const int rowsFirst = std::max(1, int((page.height() - titleHeight - footerHeight) / rowHeight) - 1);
    const int rowsNext = std::max(1, int((page.height() - footerHeight) / rowHeight) - 1);
    const int rowCount = int(rows_.size());
    const int pages = rowCount <= rowsFirst ? 1 : 1 + (rowCount - rowsFirst + rowsNext - 1) / rowsNext;

    auto drawRow = [&](qreal y, const QFont& font, const QFontMetricsF& metrics, auto textOf, auto alignOf) {
        painter.setFont(font);
        qreal x = 0;
        for (int c = 0; c < columns_.size(); ++c) {
            const QRectF cell(x + pad, y, widths[c] - 2 * pad, rowHeight);
            painter.drawText(cell, alignOf(c) | Qt::AlignVCenter,
                             metrics.elidedText(textOf(c), Qt::ElideRight, cell.width()));
            x += widths[c];
        }
    };

    int next = 0;
    for (int p = 0; p < pages; ++p) {
        if (p > 0) printer.newPage();
        qreal y = 0;
        if (p == 0) {
            painter.setFont(titleFont);
            painter.drawText(QRectF(0, y, page.width(), title.height() * 1.4), Qt::AlignLeft | Qt::AlignVCenter,
                             params_.title);
            y += title.height() * 1.6;
            if (!params_.header.isEmpty()) {
                painter.setFont(bodyFont);
                painter.drawText(QRectF(0, y, page.width(), body.height() * 1.4), Qt::AlignLeft | Qt::AlignVCenter,
                                 params_.header);
                y += body.height() * 1.6;
            }
        }
        drawRow(y, boldFont, bold, [&](int c) { return columns_[c].caption; }, [](int) { return Qt::AlignLeft; });
        y += rowHeight;
        painter.drawLine(QPointF(0, y), QPointF(std::min(page.width(), total), y));
        const int last = std::min(rowCount, next + (p == 0 ? rowsFirst : rowsNext));
        for (; next < last; ++next) {
            const int row = rows_[next];
            drawRow(y, bodyFont, body, [&](int c) { return CellText(*model, row, columns_[c].logical); },
                    [&](int c) {
                        const QVariant align = model->data(model->index(row, columns_[c].logical), Qt::TextAlignmentRole);
                        return align.isValid() ? Qt::Alignment(align.toInt()) & Qt::AlignHorizontal_Mask
                                               : Qt::Alignment(Qt::AlignLeft);
                    });
            y += rowHeight;
        }
        painter.setFont(bodyFont);
        painter.drawText(QRectF(0, page.height() - footerHeight, page.width(), footerHeight),
                         Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Strana %1 od %2").arg(p + 1).arg(pages));
    }
    return painter.end();
}

}  // namespace ovintra::console
