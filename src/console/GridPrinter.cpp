/*
 * Prints a table view by fixing its visible columns and rows at construction, planning widths and
 * font size for the paper, then painting page by page. Measure finds the text widths once at the
 * largest font, Plan scales them to try smaller sizes, and Print follows the resulting layout.
 * Cell texts are read from the model both when measuring and when painting, so the grid must
 * outlive the printer object and its model must not change in between. To have the orientation
 * chosen, call ChooseOrientation before Print, which keeps the one it finds.
 */
#include "console/GridPrinter.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QTableView>

#include <algorithm>
#include <numeric>

namespace ovintra::console {

namespace {

// Also the size at which Measure takes its widths; Plan scales from it.
constexpr qreal kBodyPoints = 8.5;
// The smallest body text still comfortable to read on paper.
constexpr qreal kMinimumPoints = 6.5;
constexpr qreal kPointStep = 0.5;
// Text advances scale with the point size up to hinting; a little room for that.
constexpr qreal kScaleSlack = 1.02;

QString CellText(const QAbstractItemModel& model, int row, int column) {
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

// The text broken at the space that makes its longer line shortest; the text
// itself when it has no space.
QStringList BestBreak(const QFontMetricsF& metrics, const QString& text) {
    QStringList best{text};
    qreal bestWidth = metrics.horizontalAdvance(text);
    // Counting each character as 1, "Date of birth" is 13 wide. The first space gives 4 and 8, the
    // second 7 and 5, so the best is 7; there the left part is the longer one and the search
    // stops.
    for (qsizetype at = text.indexOf(u' '); at >= 0; at = text.indexOf(u' ', at + 1)) {
        const QString left = text.left(at), right = text.mid(at + 1);
        const qreal l = metrics.horizontalAdvance(left), r = metrics.horizontalAdvance(right);
        if (std::max(l, r) < bestWidth) {
            bestWidth = std::max(l, r);
            best = {left, right};
        }
        if (l >= r) break;  // later breaks only lengthen the first line
    }
    return best;
}

qreal TwoLineWidth(const QFontMetricsF& metrics, const QString& text) {
    qreal width = 0;
    for (const QString& line : BestBreak(metrics, text)) width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

qreal Sum(const QVector<qreal>& values) { return std::accumulate(values.begin(), values.end(), qreal(0)); }

}  // namespace

GridPrinter::GridPrinter(const QTableView& grid, PrintParams params) : grid_(grid), params_(std::move(params)) {
    const QAbstractItemModel* model = grid.model();
    // Without a model both lists stay empty, and Print gives one page with the title and footer.
    if (!model) return;
    const QHeaderView* header = grid.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        // Users can drag columns, so the walk is by visual position, while the model is asked by
        // logical index.
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || grid.isColumnHidden(logical)) continue;
        columns_.push_back({logical, model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString()});
    }
    const QHeaderView* vertical = grid.verticalHeader();
    const int rowCount = model->rowCount();
    rows_.reserve(rowCount);
    for (int visual = 0; visual < rowCount; ++visual) {
        // The vertical header is trusted for the order only when it counts as many rows as the
        // model; otherwise the model's own order is used.
        const int logical = vertical->count() == rowCount ? vertical->logicalIndex(visual) : visual;
        if (logical < 0 || grid.isRowHidden(logical)) continue;
        rows_.push_back(logical);
    }
}

GridPrinter::Fonts GridPrinter::MakeFonts(qreal pointSize) {
    Fonts fonts;
    fonts.body = QFont("DejaVu Sans");
    fonts.body.setPointSizeF(pointSize);
    fonts.bold = fonts.body;
    fonts.bold.setBold(true);
    fonts.title = fonts.body;
    // The title keeps its size when the body font shrinks.
    fonts.title.setPointSizeF(14);
    fonts.title.setBold(true);
    return fonts;
}

// Every row is measured: a value wider than the rows looked at would be cut.
GridPrinter::Needs GridPrinter::Measure(const QPaintDevice& device) const {
    const Fonts fonts = MakeFonts(kBodyPoints);
    // Metrics are tied to the device, so widths come out in its pixels, not the screen's.
    const QFontMetricsF body(fonts.body, &device);
    const QFontMetricsF bold(fonts.bold, &device);
    const QAbstractItemModel* model = grid_.model();
    Needs needs;
    for (const Column& column : columns_) {
        qreal one = bold.horizontalAdvance(column.caption);
        // Stays at or below the one-line width, since breaking a text cannot make its longer line
        // wider than the whole. Plan relies on this when it computes the gain from wrapping.
        qreal two = TwoLineWidth(bold, column.caption);
        for (const int row : rows_) {
            const QString text = CellText(*model, row, column.logical);
            const qreal width = body.horizontalAdvance(text);
            one = std::max(one, width);
            // A text no wider than what the column needs on two lines anyway cannot widen it.
            if (width > two) two = std::max(two, TwoLineWidth(body, text));
        }
        needs.oneLine.push_back(one);
        needs.twoLines.push_back(two);
    }
    return needs;
}

GridPrinter::Layout GridPrinter::Plan(const QPrinter& printer, bool mayTurn) const {
    const Needs needs = Measure(printer);
    auto pageWidth = [&](QPageLayout::Orientation orientation) {
        // A copy is turned, so planning leaves the printer as it was.
        QPageLayout page = printer.pageLayout();
        page.setOrientation(orientation);
        return page.paintRectPixels(printer.resolution()).width();
    };
    // The widths at a font size: one line each, then, while too wide and wrapping
    // is allowed, two lines for the columns that gain the most from it.
    auto widthsAt = [&](qreal points, bool allowWrap, qreal available, bool& wrapped) {
        // At 6.5 points the factor is 6.5 / 8.5 * 1.02 = 0.78, so a text measured at 1000 pixels
        // is given 780.
        const qreal scale = points / kBodyPoints * kScaleSlack;
        // Room for both sides of a cell; Print takes off the same 0.8 of a character on each side,
        // so the two must change together.
        const qreal pad = 2 * QFontMetricsF(MakeFonts(points).body, &printer).averageCharWidth() * 0.8;
        QVector<qreal> widths;
        for (const qreal one : needs.oneLine) widths.push_back(one * scale + pad);
        wrapped = false;
        if (!allowWrap) return widths;
        QVector<int> order(widths.size());
        std::iota(order.begin(), order.end(), 0);
        // Largest gain first, so that few columns have to wrap.
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return needs.oneLine[a] - needs.twoLines[a] > needs.oneLine[b] - needs.twoLines[b];
        });
        for (const int c : order) {
            // Leaving scale and padding aside: columns of 100 and 300 exceed 350; wrapping the
            // second to 160 brings the sum to 260 and the loop ends. A column that gains nothing
            // also ends it, as those after it gain nothing either.
            if (Sum(widths) <= available || needs.twoLines[c] >= needs.oneLine[c]) break;
            widths[c] = needs.twoLines[c] * scale + pad;
            wrapped = true;
        }
        return widths;
    };

    Layout layout;
    if (mayTurn) {
        const qreal portrait = pageWidth(QPageLayout::Portrait);
        bool wrapped = false;
        // Portrait is accepted only at full size with every text on one line; wrapping and smaller
        // fonts are tried on landscape.
        layout.widths = widthsAt(kBodyPoints, false, portrait, wrapped);
        layout.pointSize = kBodyPoints;
        if (Sum(layout.widths) <= portrait) return layout;
        layout.orientation = QPageLayout::Landscape;
    } else {
        layout.orientation = printer.pageLayout().orientation();
    }
    const qreal available = pageWidth(layout.orientation);
    bool wrapped = false;
    // Tries 8.5, 8, 7.5, 7 and 6.5 points, wrapping afresh at each size. The small tolerance keeps
    // rounding from dropping the last step.
    for (qreal points = kBodyPoints; points >= kMinimumPoints - 1e-9; points -= kPointStep) {
        layout.pointSize = points;
        layout.widths = widthsAt(points, true, available, wrapped);
        layout.wrap = wrapped;
        if (Sum(layout.widths) <= available) return layout;
    }
    // Nothing else helps: every column gives up the same share and loses text.
    const qreal share = available / Sum(layout.widths);
    const qreal scale = layout.pointSize / kBodyPoints * kScaleSlack;
    for (int c = 0; c < layout.widths.size(); ++c) {
        // With 900 pixels available and 1000 wanted, each column keeps nine tenths, padding
        // included.
        layout.widths[c] *= share;
        const qreal need = (layout.wrap ? needs.twoLines[c] : needs.oneLine[c]) * scale;
        if (layout.widths[c] < need) layout.cut << columns_[c].caption;
    }
    return layout;
}

void GridPrinter::ChooseOrientation(QPrinter& printer) const { printer.setPageOrientation(Plan(printer).orientation); }

bool GridPrinter::Print(QPrinter& printer) const {
    // The orientation is the printer's: the user may have turned the page in the preview.
    const Layout layout = Plan(printer, false);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QAbstractItemModel* model = grid_.model();

    // The painter's origin is the corner of the printable area, so only its size is used.
    const QRectF page(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const Fonts fonts = MakeFonts(layout.pointSize);
    const QFontMetricsF body(fonts.body, &printer);
    const QFontMetricsF bold(fonts.bold, &printer);
    const QFontMetricsF title(fonts.title, &printer);

    const qreal pad = body.averageCharWidth() * 0.8;
    // All rows share one height, even those that do not wrap, so the rows per page can be computed
    // before painting.
    const qreal rowHeight = body.height() * (layout.wrap ? 2.4 : 1.5);
    const QVector<qreal>& widths = layout.widths;
    const qreal total = Sum(widths);

    const qreal titleHeight = title.height() * 1.6 + (params_.header.isEmpty() ? 0 : body.height() * 1.6);
    const qreal footerHeight = body.height() * 2;
    // The subtracted row is the caption line. With a page of 1000, title 60, footer 40 and rows of
    // 30, the first page takes 900 / 30 - 1 = 29 rows and later ones 31. The minimum of 1 keeps
    // the loop advancing on tiny paper and avoids a division by zero below.
    const int rowsFirst = std::max(1, int((page.height() - titleHeight - footerHeight) / rowHeight) - 1);
    const int rowsNext = std::max(1, int((page.height() - footerHeight) / rowHeight) - 1);
    const int rowCount = int(rows_.size());
    // Rounds up, and is needed early because each footer names the total. With 29 and 31 rows per
    // page, 100 rows leave 71 after the first page, which take 3 more, so 4 in all.
    const int pages = rowCount <= rowsFirst ? 1 : 1 + (rowCount - rowsFirst + rowsNext - 1) / rowsNext;

    // One line when the text fits, two at its best break when wrapping is on and
    // they fit, elided only past that.
    auto drawCell = [&](const QRectF& cell, const QString& text, Qt::Alignment align, const QFontMetricsF& metrics) {
        if (metrics.horizontalAdvance(text) <= cell.width() || !layout.wrap) {
            painter.drawText(cell, align | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, cell.width()));
            return;
        }
        const QStringList lines = BestBreak(metrics, text);
        // The first line sits at the bottom of the upper half and the second at the top of the
        // lower half, so they meet in the middle of the cell.
        const qreal half = cell.height() / 2;
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QRectF(cell.x(), cell.y() + i * half, cell.width(), half),
                             align | (i == 0 ? Qt::AlignBottom : Qt::AlignTop),
                             metrics.elidedText(lines[i], Qt::ElideRight, cell.width()));
    };
    auto drawRow = [&](qreal y, const QFont& font, const QFontMetricsF& metrics, auto textOf, auto alignOf) {
        painter.setFont(font);
        qreal x = 0;
        for (int c = 0; c < columns_.size(); ++c) {
            drawCell(QRectF(x + pad, y, widths[c] - 2 * pad, rowHeight), textOf(c), alignOf(c), metrics);
            x += widths[c];
        }
    };

    // Carries on across pages; each page starts at the row where the previous one stopped.
    int next = 0;
    for (int p = 0; p < pages; ++p) {
        // Beginning to paint already opened the first page, so a break is made only before the
        // later ones.
        if (p > 0) printer.newPage();
        qreal y = 0;
        if (p == 0) {
            painter.setFont(fonts.title);
            painter.drawText(QRectF(0, y, page.width(), title.height() * 1.4), Qt::AlignLeft | Qt::AlignVCenter,
                             params_.title);
            y += title.height() * 1.6;
            if (!params_.header.isEmpty()) {
                painter.setFont(fonts.body);
                painter.drawText(QRectF(0, y, page.width(), body.height() * 1.4), Qt::AlignLeft | Qt::AlignVCenter,
                                 params_.header);
                y += body.height() * 1.6;
            }
        }
        // Drawn on each page, so that a loose sheet can still be read.
        drawRow(
            y, fonts.bold, bold, [&](int c) { return columns_[c].caption; }, [](int) { return Qt::AlignLeft; });
        y += rowHeight;
        painter.drawLine(QPointF(0, y), QPointF(std::min(page.width(), total), y));
        const int last = std::min(rowCount, next + (p == 0 ? rowsFirst : rowsNext));
        for (; next < last; ++next) {
            const int row = rows_[next];
            drawRow(
                y, fonts.body, body, [&](int c) { return CellText(*model, row, columns_[c].logical); },
                [&](int c) {
                    const QVariant align = model->data(model->index(row, columns_[c].logical), Qt::TextAlignmentRole);
                    // Only the horizontal part of the model's alignment is kept, because drawCell
                    // sets the vertical one; a model that gives none gets left alignment.
                    return align.isValid() ? Qt::Alignment(align.toInt()) & Qt::AlignHorizontal_Mask
                                           : Qt::Alignment(Qt::AlignLeft);
                });
            y += rowHeight;
        }
        painter.setFont(fonts.body);
        painter.drawText(QRectF(0, page.height() - footerHeight, page.width(), footerHeight),
                         Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Strana %1 od %2").arg(p + 1).arg(pages));
    }
    return painter.end();
}

}  // namespace ovintra::console
