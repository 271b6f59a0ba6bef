#pragma once

// Makes grids sortable by their column titles: a click on a title sorts the
// grid's dataset in memory by that column's field, ascending, and a second
// click on the same title descending. The titles' arrow follows the sort.

#include "platform/Export.h"

#include <QObject>

class QTableView;

namespace ovintra::db {
class TField;
}

namespace ovintra::host {

class OV_EXPORT TGridSorter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // The grid's model must be (or stand over) a dataset model; other grids are left alone.
    void AddGrid(QTableView* grid);
    // What a click on the title of `column` does.
    void SortByColumn(QTableView* grid, int column);
    // The title's arrow shows the dataset's sort, however it was sorted (a click, a
    // search's own order): on the column of the first sort field, none when that
    // field is not shown or nothing is sorted. Runs whenever the grid's rows reload.
    static void ShowSortOf(QTableView* grid);
    // The field a column of the grid shows, null when none.
    static db::TField* FieldOfColumn(QTableView* grid, int column);
};

// The application's one sorter.
OV_EXPORT TGridSorter& GridSorter();

}  // namespace ovintra::host
