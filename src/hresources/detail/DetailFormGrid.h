#pragma once

// Lays a page's labelled entries out in a grid of several label-entry columns,
// filled row by row, so the tab order runs along the rows as a person reads.

#include <QString>

class QGridLayout;
class QLabel;
class QWidget;

namespace ovintra::hresources {

class TDetailFormGrid {
public:
    // `columns` label-entry pairs side by side, in the given layout.
    TDetailFormGrid(QGridLayout* layout, int columns);

    // The entry with its label in the next cell; a button ("...") may follow it.
    // An empty label leaves the label cell blank. Returns the label, if any.
    QLabel* Add(const QString& label, QWidget* entry, QWidget* button = nullptr);
    // The rest of the current row stays empty.
    void EndRow();
    // A horizontal line across the grid, on a row of its own.
    void AddLine();

    int Row() const { return row_; }

private:
    QGridLayout* layout_;
    int columns_;
    int row_ = 0;
    int column_ = 0;
};

}  // namespace ovintra::hresources
