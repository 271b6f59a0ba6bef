/*
 * Fills a grid layout with label-entry pairs from left to right, three grid cells to a pair,
 * moving a cursor of row and pair that its three placing methods share.
 */
#include "hresources/detail/DetailFormGrid.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace ovintra::hresources {

namespace {

// Per pair: label, entry, button.
constexpr int kCellsPerColumn = 3;

}  // namespace

TDetailFormGrid::TDetailFormGrid(QGridLayout* layout, int columns) : layout_(layout), columns_(columns) {
    for (int c = 0; c < columns_; ++c) layout_->setColumnStretch(c * kCellsPerColumn + 1, 1);
    layout_->setHorizontalSpacing(6);
    layout_->setVerticalSpacing(5);
}

// The wrap waits for the next entry: with 3 columns the third pair leaves column_ at 3, and the
// fourth call moves to a new row first. Pair 1 takes the grid columns 3, 4 and 5.
QLabel* TDetailFormGrid::Add(const QString& label, QWidget* entry, QWidget* button) {
    if (column_ == columns_) EndRow();
    const int base = column_ * kCellsPerColumn;
    QLabel* caption = nullptr;
    if (!label.isEmpty()) {
        caption = new QLabel(label, layout_->parentWidget());
        if (!entry->objectName().isEmpty()) caption->setObjectName(entry->objectName() + QStringLiteral("Label"));
        caption->setBuddy(entry);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Pairs after the first keep a gap from the entry before them.
        if (column_ > 0) caption->setContentsMargins(12, 0, 0, 0);
        layout_->addWidget(caption, row_, base);
    }
    layout_->addWidget(entry, row_, base + 1);
    if (button) layout_->addWidget(button, row_, base + 2);
    ++column_;
    return caption;
}

void TDetailFormGrid::EndRow() {
    // A row with nothing in it is not skipped, so ending a row twice, or right after a line,
    // leaves no gap.
    if (column_ == 0) return;
    ++row_;
    column_ = 0;
}

void TDetailFormGrid::AddLine() {
    EndRow();
    auto* line = new QFrame(layout_->parentWidget());
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout_->addWidget(line, row_, 0, 1, columns_ * kCellsPerColumn);
    ++row_;
}

}  // namespace ovintra::hresources
