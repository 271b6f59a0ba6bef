/*
 * Watches the whole application for dialogs being shown and turns each into PNG files and a JSON
 * description. The event filter marks a new dialog and queues Capture, which saves it through
 * Save, records its description and rejects it. File names, failures and descriptions pile up in
 * the members for the caller to read afterwards.
 */
#include "console/FormCapture.h"

#include "console/ScreenState.h"
#include "host/Mnemonics.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QTabWidget>
#include <QTimer>

namespace ovintra::console {

TFormCapture::TFormCapture(const QString& pngFile, QObject* parent) : QObject(parent) {
    const QFileInfo file(pngFile);
    // With shots/main.png the base is shots/main, so FileFor("Page1") gives shots/main-Page1.png.
    // A name with another suffix is kept whole.
    base_ =
        file.suffix().compare("png", Qt::CaseInsensitive) == 0 ? file.path() + '/' + file.completeBaseName() : pngFile;
    qApp->installEventFilter(this);
}

TFormCapture::~TFormCapture() { qApp->removeEventFilter(this); }

QString TFormCapture::FileFor(const QString& name) const { return base_ + '-' + name + ".png"; }

bool TFormCapture::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isWindow() && !dialog->property("ovintraCaptured").toBool()) {
            // Marked before the capture is queued, so a dialog shown again is not captured twice.
            dialog->setProperty("ovintraCaptured", true);
            // After the show has been laid out and painted.
            QPointer<QDialog> guard(dialog);
            // The dialog may be deleted before the timer fires, hence the guard; this as context
            // drops the call if the capture object goes first.
            QTimer::singleShot(0, this, [this, guard] {
                if (guard) Capture(guard);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void TFormCapture::Capture(QDialog* dialog) {
    auto* pages = dialog->findChild<QTabWidget*>("PageControl");
    QStringList titles;
    if (pages && pages->count() > 0) {
        for (int i = 0; i < pages->count(); ++i) {
            // A closed page (the user lacks the right to it) cannot be opened by the user either.
            if (!pages->isTabEnabled(i)) continue;
            pages->setCurrentIndex(i);
            // Lets the newly chosen page lay itself out before it is grabbed.
            QApplication::processEvents();
            QWidget* page = pages->widget(i);
            Save(dialog, page->objectName().isEmpty() ? QStringLiteral("Page%1").arg(i + 1) : page->objectName());
            titles << host::WithoutMnemonic(pages->tabText(i));
        }
    } else {
        Save(dialog, dialog->objectName().isEmpty() ? QStringLiteral("Dialog") : dialog->objectName());
    }
    dialogs_.append(DescribeDialog(*dialog, titles));
    dialog->reject();
}

void TFormCapture::Save(QWidget* widget, const QString& name) {
    const QString file = FileFor(name);
    if (widget->grab().save(file, "PNG"))
        saved_ << file;
    else
        errors_ << file;
}

}  // namespace ovintra::console
