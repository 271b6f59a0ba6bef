#pragma once

// The print wizard, a host module: RunModule starts it with the parameter text
// "title:<title>;header:<header>" and it prints the console's active grid under
// that title, with a print preview, a printer and an export to PDF. A module
// hands it a whole document instead through host::IDocumentPrint.

#include "console/PrintParams.h"
#include "host/DocumentPrint.h"
#include "host/Interfaces.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QPrinter;
class QTableView;
class QTextDocument;

namespace ovintra::console {

class IPrintWizard : public virtual host::IInterface {
public:
    static constexpr host::TGUID IID = host::TGUID::Parse("{6F1C2B7E-93A4-4D55-8E0B-2C4A7D9E51F3}");
    // Opens the wizard on the console's active grid.
    virtual void Execute(const QString& params) = 0;

protected:
    ~IPrintWizard() = default;
};

// The wizard's window: the title and header to print, preview, print, PDF.
class TPrintWizardForm : public QDialog {
    Q_OBJECT

public:
    TPrintWizardForm(QTableView* grid, const PrintParams& params, QWidget* parent = nullptr);
    // On a document, borrowed for the form's life, printed as it lays itself out on the page.
    TPrintWizardForm(const QTextDocument& document, const PrintParams& params, QWidget* parent = nullptr);

    PrintParams Params() const;
    // Writes the grid or the document to a PDF file; false (and an error box) when it cannot.
    bool ExportPdf(const QString& fileName);
    void Preview();
    void PrintOnPrinter();

private:
    void Build(const PrintParams& params, const QString& summary);
    void PdfButtonClick();
    bool Paint(QPrinter& printer);
    void ChooseOrientation(QPrinter& printer);

    QPointer<QTableView> grid_;
    const QTextDocument* document_ = nullptr;
    QLineEdit* titleEdit_;
    QLineEdit* headerEdit_;
};

class TPrintWizard : public host::TInterfacedObject, public IPrintWizard, public host::IDocumentPrint {
public:
    // The console outlives the wizard it owns; the pointer is borrowed.
    explicit TPrintWizard(host::IConsole* console);
    bool QueryInterface(const host::TGUID& iid, void** out) override;
    void Execute(const QString& params) override;
    void PrintDocument(const QString& params, const QTextDocument& document) override;

protected:
    ~TPrintWizard() override;

private:
    host::IConsole* console_;
};

}  // namespace ovintra::console
