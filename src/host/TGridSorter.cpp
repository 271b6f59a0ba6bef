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
    if (!grid || grid->property("ovintraGridSorter").toBool()) return;
    grid->setProperty("ovintraGridSorter", true);
    QHeaderView* header = grid->horizontalHeader();
    header->setSectionsClickable(true);
    GuardedConnect(header, &QHeaderView::sectionClicked, grid,
                   [this, grid](int logical) { SortByColumn(grid, logical); });
}

void TGridSorter::SortByColumn(QTableView* grid, int column) {
    db::TField* field = FieldOfColumn(grid, column);
    if (!field || !field->DataSet() || !field->DataSet()->Active()) return;
    db::TDataSet& dataSet = *field->DataSet();
    const QString ascending = field->FieldName() + QStringLiteral(" ASC");
    const bool wasAscending = dataSet.SortedFields().compare(ascending, Qt::CaseInsensitive) == 0 ||
                              dataSet.SortedFields().compare(field->FieldName(), Qt::CaseInsensitive) == 0;
    dataSet.SetSortedFields(wasAscending ? field->FieldName() + QStringLiteral(" DESC") : ascending);
    QHeaderView* header = grid->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, wasAscending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

}  // namespace ovintra::host
