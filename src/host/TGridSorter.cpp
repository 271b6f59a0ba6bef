/*
 * Turns clicks on column titles into sorts of the dataset behind the grid. The sort state lives
 * only in the dataset's SortedFields: SortByColumn reads it to choose the direction and writes the
 * new order, and ShowSortOf reads it back to place the arrow. Both find a column's field through
 * FieldOfColumn, which walks down the proxy models.
 */
#include "host/TGridSorter.h"

#include "host/ErrorDisplay.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/widgets/TDataSetModel.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QTableView>

namespace ovintra::host {

TGridSorter& GridSorter() {
    static TGridSorter sorter;
    return sorter;
}

db::TField* TGridSorter::FieldOfColumn(QTableView* grid, int column) {
    if (!grid) return nullptr;
    QAbstractItemModel* model = grid->model();
    while (auto* proxy = qobject_cast<QAbstractProxyModel*>(model)) {
        const QModelIndex source = proxy->mapToSource(proxy->index(0, column));
        // Without rows there is nothing to map: the dataset's proxies keep columns as they are.
        if (source.isValid()) column = source.column();
        model = proxy->sourceModel();
    }
    auto* dataModel = qobject_cast<widgets::TDataSetModel*>(model);
    return dataModel ? dataModel->FieldAt(column) : nullptr;
}

void TGridSorter::AddGrid(QTableView* grid) {
    // The property marks a grid already connected. A second connection would sort twice per click,
    // and the second sort would reverse the first.
    if (!grid || grid->property("ovintraGridSorter").toBool()) return;
    grid->setProperty("ovintraGridSorter", true);
    QHeaderView* header = grid->horizontalHeader();
    header->setSectionsClickable(true);
    GuardedConnect(header, &QHeaderView::sectionClicked, grid,
                   [this, grid](int logical) { SortByColumn(grid, logical); });
    // Only the model set at this moment is followed, so a grid needs its model before AddGrid.
    if (QAbstractItemModel* model = grid->model()) {
        connect(model, &QAbstractItemModel::modelReset, grid, [grid] { ShowSortOf(grid); });
        connect(model, &QAbstractItemModel::layoutChanged, grid, [grid] { ShowSortOf(grid); });
    }
    ShowSortOf(grid);
}

void TGridSorter::ShowSortOf(QTableView* grid) {
    QHeaderView* header = grid->horizontalHeader();
    db::TDataSet* dataSet = nullptr;
    // A column may show no field, so the first one that does supplies the dataset.
    for (int c = 0; c < header->count() && !dataSet; ++c)
        if (db::TField* field = FieldOfColumn(grid, c)) dataSet = field->DataSet();
    // "Name DESC,City ASC" gives first "Name DESC", name "Name" and descending true; a field
    // without a direction counts as ascending.
    const QString first = dataSet ? dataSet->SortedFields().section(u',', 0, 0).trimmed() : QString();
    const QString name = first.section(u' ', 0, 0, QString::SectionSkipEmpty);
    const bool descending =
        first.section(u' ', 1, 1, QString::SectionSkipEmpty).compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0;
    for (int c = 0; c < header->count() && !name.isEmpty(); ++c) {
        const db::TField* field = FieldOfColumn(grid, c);
        if (field && field->FieldName().compare(name, Qt::CaseInsensitive) == 0) {
            header->setSortIndicatorShown(true);
            header->setSortIndicator(c, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
            return;
        }
    }
    header->setSortIndicatorShown(false);
}

void TGridSorter::SortByColumn(QTableView* grid, int column) {
    db::TField* field = FieldOfColumn(grid, column);
    if (!field || !field->DataSet() || !field->DataSet()->Active()) return;
    db::TDataSet& dataSet = *field->DataSet();
    const QString ascending = field->FieldName() + QStringLiteral(" ASC");
    // From "City" or "City ASC" a click on City gives "City DESC". From "City DESC", another field
    // or a list of several fields it gives "City ASC".
    const bool wasAscending = dataSet.SortedFields().compare(ascending, Qt::CaseInsensitive) == 0 ||
                              dataSet.SortedFields().compare(field->FieldName(), Qt::CaseInsensitive) == 0;
    dataSet.SetSortedFields(wasAscending ? field->FieldName() + QStringLiteral(" DESC") : ascending);
    ShowSortOf(grid);
}

}  // namespace ovintra::host
