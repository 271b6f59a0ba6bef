/*
 * Measures texts and widens the windows, combo box lists and header columns that are too narrow
 * for them. Windows and columns already wide enough are left alone. FitWindowsAsTheyShow installs
 * one event filter on the application, which fits titled windows as they show or change title, and
 * the columns of Qt's file dialog as it shows; FitPopupToItems works when it is called.
 */
#include "platform/widgets/TextFit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace ovintra::widgets {

namespace {

// Title bars draw in their own font, often bold; beside the title: the window's
// icon and up to three buttons, with their spacing.
constexpr double kBoldTitle = 1.15;
// Counted in title font heights, so the allowance grows with the font.
constexpr int kTitleBarItems = 8;

// Popups, tool tips and the other window types have no title to make room for here and are left
// alone.
bool IsTitledWindow(const QWidget& widget) {
    if (!widget.isWindow()) return false;
    switch (widget.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer: return true;
    default: return false;
    }
}

class TWindowFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::WindowTitleChange) return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !IsTitledWindow(*window)) return false;
        // A hidden window is fitted by its Show event later, with the title it has by then.
        if (type == QEvent::WindowTitleChange && !window->isVisible()) return false;
        FitWindowToTitle(*window);
        if (auto* files = qobject_cast<QFileDialog*>(window); files && type == QEvent::Show)
            for (QHeaderView* header : files->findChildren<QHeaderView*>())
                if (header->orientation() == Qt::Horizontal) FitColumnsToTitles(*header);
        // False lets the event go on to its window; the filter merely looks on.
        return false;
    }
};

}  // namespace

int TitleBarWidth(const QString& title) {
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    // A title 250 pixels wide in a font 20 high needs int(287.5) + 8 * 20 = 447.
    return int(metrics.horizontalAdvance(title) * kBoldTitle) + kTitleBarItems * metrics.height();
}

void FitWindowToTitle(QWidget& window) {
    if (window.windowTitle().isEmpty()) return;
    const int needed = TitleBarWidth(window.windowTitle());
    if (window.width() >= needed) return;
    // A window of a fixed size keeps it otherwise; one that the user may size keeps its minimum.
    if (window.minimumWidth() == window.maximumWidth())
        window.setFixedWidth(needed);
    else if (window.maximumWidth() < needed)
        window.setMaximumWidth(needed);
    // Qt holds a resize within the maximum width, so a smaller maximum had to be raised first.
    window.resize(needed, window.height());
}

void FitPopupToItems(QComboBox& combo) {
    QAbstractItemView* view = combo.view();
    const QAbstractItemModel* model = combo.model();
    if (!view || !model) return;
    int widest = 0;
    for (int row = 0; row < combo.count(); ++row)
        widest = std::max(widest, view->sizeHintForIndex(model->index(row, combo.modelColumn())).width());
    // With more items than the list shows at once, a vertical scroll bar takes part of the width.
    if (combo.count() > combo.maxVisibleItems())
        widest += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view->verticalScrollBar());
    view->setMinimumWidth(widest + 2 * view->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, view));
}

namespace {

// The narrowest width in which the title's words wrap onto at most two lines.
int TwoLineWidth(const QFontMetrics& metrics, const QString& title) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = title.split(spaces, Qt::SkipEmptyParts);
    int narrowest = metrics.horizontalAdvance(title);
    // Each split is as wide as its wider line, and the smallest such width wins: lines of 30 and
    // 90 or of 75 and 60 give 75. A single word has no split and keeps its full width.
    for (qsizetype split = 1; split < words.size(); ++split)
        narrowest = std::min(narrowest, std::max(metrics.horizontalAdvance(words.mid(0, split).join(' ')),
                                                 metrics.horizontalAdvance(words.mid(split).join(' '))));
    return narrowest;
}

}  // namespace

void FitColumnsToTitles(QHeaderView& header) {
    if (!header.model()) return;
    const QFontMetrics metrics = header.fontMetrics();
    const int margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header) + 4;
    const bool wraps = (int(header.defaultAlignment()) & Qt::TextWordWrap) != 0;
    for (int section = 0; section < header.count(); ++section) {
        const QString title = header.model()->headerData(section, header.orientation(), Qt::DisplayRole).toString();
        const int needed = (wraps ? TwoLineWidth(metrics, title) : metrics.horizontalAdvance(title)) + margins;
        // Sections are only widened, so a width the user or the program made larger stays.
        if (header.sectionSize(section) < needed) header.resizeSection(section, needed);
    }
}

void FitWindowsAsTheyShow() {
    // Further calls return early, as a second filter would repeat the work on each event. The
    // application object must exist before the first call; it owns the filter.
    static TWindowFitter* fitter = nullptr;
    if (fitter) return;
    fitter = new TWindowFitter(qApp);
    qApp->installEventFilter(fitter);
}

}  // namespace ovintra::widgets
