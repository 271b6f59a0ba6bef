/*
 * Builds the options dialog in code around a single THResourcesOptionsTabFrame, which does the
 * loading, checking and writing. The constructor loads the stored values once; after that only OK
 * writes them back, and the dialog is accepted only if that write returns normally.
 */
#include "hresources/data/HResourcesOptionsUnit.h"

#include "host/ErrorDisplay.h"
#include "hresources/data/HResourcesOptionsTabUnit.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ovintra::hresources {

TOptionsForm::TOptionsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(QStringLiteral("Opcije"));
    // Qt deletes the dialog on closing, so it must be created with new, and its pointer must not
    // be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    GeneralTS = new QWidget(PageControl);
    GeneralTS->setObjectName(QStringLiteral("GeneralTS"));
    FOptionsTab = new THResourcesOptionsTabFrame(GeneralTS);
    FOptionsTab->setObjectName(QStringLiteral("FOptionsTab"));
    FOptionsTab->setProperty("HelpContext", OptionsTabHelpContext);
    auto* pageLayout = new QVBoxLayout(GeneralTS);
    pageLayout->addWidget(FOptionsTab);
    PageControl->addTab(GeneralTS, QStringLiteral("Opšte"));

    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    OKButton = new QPushButton(QStringLiteral("U redu"), BottomPanel);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Otkaži"), BottomPanel);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto* buttons = new QHBoxLayout(BottomPanel);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addWidget(BottomPanel);

    host::GuardedConnect(OKButton, &QPushButton::clicked, this, &TOptionsForm::OKButtonClick);
    // Esc and the close box reject the dialog as Cancel does: nothing is written.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Loading comes before the size is fixed, because a note that becomes visible while loading
    // can change the size hint.
    FOptionsTab->OptionsToControls();
    setFixedSize(sizeHint());
    // Subtracts the dialog's own centre from the screen's: with 1920x1040 available and a 400x300
    // dialog, (959,519) less (199,149) puts the corner at (760,370). Without a screen the position
    // is left alone.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TOptionsForm::~TOptionsForm() = default;

// An exception from ControlsToOptions skips accept(), so the dialog stays open with the clerk's
// entries still in it.
void TOptionsForm::OKButtonClick() {
    FOptionsTab->ControlsToOptions();
    accept();
}

}  // namespace ovintra::hresources
