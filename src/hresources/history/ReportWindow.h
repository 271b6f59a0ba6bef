#pragma once

// What the report windows share: the report's own inputs in the top row, then
// "Izračunaj"; the grid over the report's model; "Izvoz u CSV" (the list's CSV
// of what the grid shows), "Štampaj" (through the console, the caption and the
// report's moment or period as the title) and "Zatvori". A modal window that
// releases itself when closed and computes its report once when made.

#include "platform/Export.h"

#include <QDialog>
#include <QString>

#include <initializer_list>

class QAbstractItemModel;
class QHBoxLayout;
class QTableView;

namespace ovintra::hresources {

class OV_EXPORT TReportWindow : public QDialog {
    Q_OBJECT

public:
    QTableView* ReportGrid() const { return grid_; }

    // Computes the report from the window's inputs.
    virtual void CalculateButtonClick() = 0;
    // Asks for a file and writes the grid's rows to it.
    void ExportButtonClick();
    void PrintButtonClick();
    // The print parameter text: "title:" the caption and the report's moment or period ";header:".
    QString PrintParams() const;

protected:
    TReportWindow(QWidget* owner, const QString& objectName, const QString& caption);

    // An input of the top row, after the ones added before it, with its label.
    void AddInput(const QString& label, QWidget* edit);
    // Completes the window once the inputs are there: "Izračunaj", the grid over
    // `model` with the columns' widths, the buttons; then computes the report.
    void Complete(QAbstractItemModel* model, std::initializer_list<int> widths);

    // What follows the caption in the printed title, from " na dan" or " od".
    virtual QString Period() const = 0;
    // The file name the export suggests.
    virtual QString ExportFileName() const = 0;

private:
    QString caption_;
    QHBoxLayout* top_;
    QTableView* grid_;
};

}  // namespace ovintra::hresources
