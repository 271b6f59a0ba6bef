#pragma once

// "Obrisani zaposleni": the employees deleted now (name, code, who deleted
// them, when), the latest delete first, and "Vrati", which puts the chosen one
// back whole from the history, recorded as a restore. A code or identity number
// another employee holds since is refused with the holder's name, and nothing
// is written. Releases itself when closed.

#include "hresources/changes/EmployeeRestore.h"
#include "platform/Export.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QTableView;

namespace ovintra::hresources {

class OV_EXPORT TDeletedEmployeesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetRows(std::vector<TDeletedEmployee> rows);
    const std::vector<TDeletedEmployee>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<TDeletedEmployee> rows_;
};

class OV_EXPORT TDeletedEmployeesForm : public QDialog {
    Q_OBJECT

public:
    explicit TDeletedEmployeesForm(QWidget* owner = nullptr);

    QTableView* DeletedGrid;
    QLabel* NoteLabel;
    QPushButton* RestoreButton;
    QPushButton* CloseButton;
    TDeletedEmployeesModel* Model() const { return model_; }

    void Reload();
    // Asks, then puts the chosen employee back and says what came back.
    void RestoreButtonClick();

private:
    void UpdateButtons();
    TDeletedEmployeesModel* model_;
};

// The list's and the module menu's command: the window, owned by `owner`, shown modally.
// A restored employee shows in the list when the list's search finds it.
OV_EXPORT void ShowDeletedEmployees(QWidget* owner);

}  // namespace ovintra::hresources
