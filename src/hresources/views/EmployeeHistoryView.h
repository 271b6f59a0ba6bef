#pragma once

// "Istorija izmena": one employee's change history, newest first, one line per
// changed field (when, who, what, field, before, after), filtered by field and by
// period and printed through the console's print wizard. The detail form shows it
// as a page and the list's pop-up in a window of its own. It reads the history
// each time it is shown, never before: a form that never shows it pays nothing.

#include "hresources/views/HistoryTexts.h"
#include "platform/Export.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

namespace ovintra::hresources {

class OV_EXPORT THistoryModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetLines(std::vector<THistoryLine> lines);
    const std::vector<THistoryLine>& Lines() const { return lines_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<THistoryLine> lines_;
};

// The employee whose history is shown: a key below 1 is an employee not stored yet.
struct THistoryEmployee {
    std::int64_t id = 0;
    QString name;
};

class OV_EXPORT TEmployeeHistoryView : public QWidget {
    Q_OBJECT

public:
    // At most this many entries are read, the newest; a shorter period reaches older ones.
    static constexpr int kMaxEntries = 2000;

    explicit TEmployeeHistoryView(QWidget* parent = nullptr);

    // Asked each time the view is shown, so a new employee stored meanwhile shows its history.
    void SetEmployee(std::function<THistoryEmployee()> employee);

    QComboBox* FieldCB;
    QCheckBox* SinceCB;
    QDateEdit* SinceEdit;
    QCheckBox* UntilCB;
    QDateEdit* UntilEdit;
    QTableView* HistoryGrid;
    QLabel* NoteLabel;
    QPushButton* PrintButton;
    THistoryModel* Model() const { return model_; }

    // Reads the employee's entries under the period and shows them under the field filter.
    void Reload();
    void ApplyFieldFilter();
    void PrintButtonClick();
    // "title:" the employee's name " - Istorija izmena" ";header:" the filters in force.
    QString PrintParams() const;
    // How often the history was read, for the tests of when it is.
    int Reads() const { return reads_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillFieldChoice();

    std::function<THistoryEmployee()> employee_;
    THistoryEmployee shown_;
    std::vector<THistoryLine> lines_;
    THistoryModel* model_;
    int reads_ = 0;
};

// The list's "Istorija izmena": the view in a window of its own, for one employee.
class OV_EXPORT TEmployeeHistoryForm : public QDialog {
    Q_OBJECT

public:
    TEmployeeHistoryForm(QWidget* owner, const THistoryEmployee& employee);
    TEmployeeHistoryView* View() const { return view_; }

private:
    TEmployeeHistoryView* view_;
};

// The window for the current row of EmployeeZQ, modal; nothing without a stored employee there.
OV_EXPORT void ShowEmployeeHistory(QWidget* owner);

// The current row of EmployeeZQ as the view names it.
OV_EXPORT THistoryEmployee CurrentHistoryEmployee();

}  // namespace ovintra::hresources
