/*
 * Asks for a title and header and puts either a table or a text document on paper, in a preview or
 * in a PDF. All three outputs take the same path: a fresh printer, ChooseOrientation, then Paint,
 * with the texts read from the edit fields at that moment. A form has either grid_ or document_,
 * and document_ decides which branch is taken. TPrintWizard opens the form modally on the active
 * grid or on a document passed in.
 */
#include "console/PrintWizard.h"

#include "console/GridPrinter.h"
#include "host/ErrorDisplay.h"
#include "host/FileDialogs.h"
#include "host/HostTexts.h"
#include "host/MessageBoxes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>

#include <memory>

namespace ovintra::console {

namespace {

QPushButton* AddButton(QDialogButtonBox* box, const char* name, const QString& text,
                       QDialogButtonBox::ButtonRole role) {
    QPushButton* button = box->addButton(text, role);
    button->setObjectName(name);
    return button;
}

}  // namespace

TPrintWizardForm::TPrintWizardForm(QTableView* grid, const PrintParams& params, QWidget* parent)
    : QDialog(parent), grid_(grid) {
    // Used only to count rows and columns for the summary line; printing builds a new GridPrinter
    // with the texts as edited.
    const GridPrinter measure(*grid, params);
    Build(params, QStringLiteral("Tabela: %1, %2.")
                      .arg(host::CountOf(measure.RowCount(), "red", "reda", "redova"),
                           host::CountOf(measure.ColumnCount(), "kolona", "kolone", "kolona")));
}

// Keeps the address of the document, not a copy, so the document must outlive the form. The page
// count is taken on a clone, because setting a page size would change the caller's document.
TPrintWizardForm::TPrintWizardForm(const QTextDocument& document, const PrintParams& params, QWidget* parent)
    : QDialog(parent), document_(&document) {
    // Laid out as on the page the printer will have, so the count is what comes out.
    const std::unique_ptr<QTextDocument> copy(document.clone());
    QPrinter printer(QPrinter::HighResolution);
    // As QTextDocument::print lays it out: 96 units an inch, whatever the printer's
    // resolution, inside a margin of 2 cm on every side of the printable area.
    constexpr qreal kUnitsPerInch = 96;
    const qreal margin = 2 / 2.54 * kUnitsPerInch;
    // For a printable area of 8 by 11 inches this gives 768 by 1056 units. The margin is about
    // 75.6 units a side, which leaves about 617 by 905 for text.
    const QSizeF page = printer.pageLayout().paintRect(QPageLayout::Inch).size() * kUnitsPerInch;
    copy->setPageSize(page - QSizeF(2 * margin, 2 * margin));
    Build(params, QStringLiteral("Dokument: %1.").arg(host::CountOf(copy->pageCount(), "strana", "strane", "strana")));
}

// Both constructors end here, with document_ already set, since it decides whether the header row
// exists.
void TPrintWizardForm::Build(const PrintParams& params, const QString& summaryText) {
    titleEdit_ = new QLineEdit(params.title, this);
    headerEdit_ = new QLineEdit(params.header, this);
    setObjectName("PrintWizardForm");
    setWindowTitle(host::HostText(host::CMN_PRINT_WIZ_NAME));
    titleEdit_->setObjectName("TitleEdit");
    headerEdit_->setObjectName("HeaderEdit");

    auto* summary = new QLabel(summaryText, this);
    summary->setObjectName("SummaryLabel");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Naslov:"), titleEdit_);
    // A document carries its own headings.
    if (!document_) form->addRow(QStringLiteral("Zaglavlje:"), headerEdit_);
    // The field is made for documents too, because Params reads it. Outside the form layout it
    // would show in the dialog's corner unless hidden.
    headerEdit_->setVisible(!document_);

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName("ButtonBox");
    // The action role doesn't close the dialog, so the user can preview, change the title and then
    // print from the same form.
    QPushButton* preview =
        AddButton(buttons, "PreviewButton", QStringLiteral("&Pregled…"), QDialogButtonBox::ActionRole);
    QPushButton* print = AddButton(buttons, "PrintButton", QStringLiteral("Š&tampaj…"), QDialogButtonBox::ActionRole);
    QPushButton* pdf = AddButton(buttons, "PdfButton", QStringLiteral("&Izvezi u PDF…"), QDialogButtonBox::ActionRole);
    QPushButton* close = AddButton(buttons, "CloseButton", QStringLiteral("&Zatvori"), QDialogButtonBox::RejectRole);
    preview->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(summary);
    layout->addWidget(buttons);
    setMinimumWidth(520);

    host::GuardedConnect(preview, &QPushButton::clicked, this, [this] { Preview(); });
    host::GuardedConnect(print, &QPushButton::clicked, this, [this] { PrintOnPrinter(); });
    host::GuardedConnect(pdf, &QPushButton::clicked, this, [this] { PdfButtonClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

PrintParams TPrintWizardForm::Params() const { return {titleEdit_->text().trimmed(), headerEdit_->text().trimmed()}; }

// Returns false when nothing usable was painted. For a document, validity is tested before print
// and the printer's state after it; for a table, the result is that of GridPrinter.
bool TPrintWizardForm::Paint(QPrinter& printer) {
    if (document_) {
        printer.setDocName(Params().title);
        // print() reports nothing: a printer that cannot be opened shows as an invalid one.
        if (!printer.isValid()) return false;
        document_->print(&printer);
        return printer.printerState() != QPrinter::Error;
    }
    // The form checks at the time of painting, since the table can be gone by then.
    if (!grid_) {
        host::ShowError(QStringLiteral("Tabela za štampu više ne postoji."));
        return false;
    }
    printer.setDocName(Params().title);
    return GridPrinter(*grid_, Params()).Print(printer);
}

// Must run before Paint, as the page layout has to be settled when painting starts. Documents are
// set upright; a table gets the orientation that Plan works out, and the user is told which
// columns have shortened text. Without a table it does nothing and leaves the message to Paint.
void TPrintWizardForm::ChooseOrientation(QPrinter& printer) {
    if (document_) {
        printer.setPageOrientation(QPageLayout::Portrait);
        return;
    }
    if (!grid_) return;
    const GridPrinter::Layout layout = GridPrinter(*grid_, Params()).Plan(printer);
    printer.setPageOrientation(layout.orientation);
    if (!layout.cut.isEmpty())
        host::ShowInformation(QStringLiteral("I na položenoj stranici, u dva reda i najmanjim slovima, tabela je šira "
                                             "od papira. Skraćen je tekst u kolonama: %1.")
                                  .arg(layout.cut.join(QStringLiteral(", "))));
}

bool TPrintWizardForm::ExportPdf(const QString& fileName) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    ChooseOrientation(printer);
    // Paint's result alone isn't enough: the file must also exist and hold some bytes.
    if (!Paint(printer) || !QFileInfo(fileName).isFile() || QFileInfo(fileName).size() == 0) {
        // With neither source present, Paint has already told the user that the table is gone, so
        // a second message is left out.
        if (grid_ || document_) host::ShowError(QStringLiteral("PDF datoteka %1 nije upisana.").arg(fileName));
        return false;
    }
    return true;
}

void TPrintWizardForm::PdfButtonClick() {
    QString fileName =
        host::ExecuteSaveDialog({this, QStringLiteral("Izvoz u PDF"), QStringLiteral("PDF (*.pdf)"),
                                 Params().title.isEmpty() ? QStringLiteral("tabela.pdf") : Params().title + ".pdf"});
    // An empty name means that no file was chosen.
    if (fileName.isEmpty()) return;
    // A typed "spisak" becomes "spisak.pdf", while a name that already has a suffix stays as
    // typed.
    if (QFileInfo(fileName).suffix().isEmpty()) fileName += ".pdf";
    ExportPdf(fileName);
}

void TPrintWizardForm::Preview() {
    QPrinter printer(QPrinter::HighResolution);
    ChooseOrientation(printer);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName("PrintPreviewDialog");
    // The preview asks for painting when it opens and again when its page settings change, so the
    // handler must be able to run repeatedly and paints on the printer it is given.
    host::GuardedConnect(&dialog, &QPrintPreviewDialog::paintRequested, this,
                         [this](QPrinter* target) { Paint(*target); });
    dialog.resize(900, 700);
    dialog.exec();
}

void TPrintWizardForm::PrintOnPrinter() {
    QPrinter printer(QPrinter::HighResolution);
    // Done ahead of the dialog, so that the print dialog starts from the planned orientation.
    ChooseOrientation(printer);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) Paint(printer);
}

TPrintWizard::TPrintWizard(host::IConsole* console) : console_(console) {}

TPrintWizard::~TPrintWizard() = default;

// One object answers for both printing interfaces; other ids go to the base class.
bool TPrintWizard::QueryInterface(const host::TGUID& iid, void** out) {
    if (iid == IPrintWizard::IID) return Answer<IPrintWizard>(this, out);
    if (iid == host::IDocumentPrint::IID) return Answer<host::IDocumentPrint>(this, out);
    return TInterfacedObject::QueryInterface(iid, out);
}

void TPrintWizard::Execute(const QString& params) {
    QTableView* grid = console_->GetActiveGrid();
    // A grid without a model has nothing to count or print, so it is treated like no grid at all.
    if (!grid || !grid->model()) {
        host::ShowWarning(QStringLiteral("Nema tabele za štampu: nijedna tabela nije prikazana."));
        return;
    }
    TPrintWizardForm form(grid, ParsePrintParams(params), grid->window());
    form.exec();
}

void TPrintWizard::PrintDocument(const QString& params, const QTextDocument& document) {
    // exec blocks until the form closes, which keeps the borrowed document valid for as long as
    // the form uses it. With no active window the parent is null and the form stands on its own.
    TPrintWizardForm form(document, ParsePrintParams(params), QApplication::activeWindow());
    form.exec();
}

}  // namespace ovintra::console
