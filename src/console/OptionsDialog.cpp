/*
 * Runs the life of each module's options frame inside one dialog. Showing creates the frames, OK
 * checks and then stores them, and done or the destructor hands them back. The created flag of a
 * tab ties these steps together: a tab without it is neither checked, stored nor destroyed.
 */
#include "console/OptionsDialog.h"

#include "host/ErrorDisplay.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ovintra::console {

TOptionsDialog::TOptionsDialog(std::vector<host::TIntfPtr<host::IOptionsTab>> tabs, QWidget* parent)
    : QDialog(parent), pages_(new QTabWidget(this)) {
    setObjectName("OptionsDialog");
    setWindowTitle(QStringLiteral("Opcije"));
    pages_->setObjectName("PageControl");
    for (auto& tab : tabs) tabs_.push_back({std::move(tab), nullptr, false});

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKButton");
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("U redu"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelButton");
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Otkaži"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);
    resize(560, 420);
}

TOptionsDialog::~TOptionsDialog() { DestroyFrames(); }

void TOptionsDialog::showEvent(QShowEvent* event) {
    CreateFrames();
    QDialog::showEvent(event);
}

void TOptionsDialog::CreateFrames() {
    bool any = false;
    for (Tab& tab : tabs_) {
        // The dialog can be shown again while its frames exist, so those tabs are kept as they
        // are.
        if (tab.created) {
            any = true;
            continue;
        }
        host::RunGuarded([&] {
            const QString caption = tab.intf->GetTabCaption();
            QWidget* frame = tab.intf->CreateFrame();
            // Set only once CreateFrame has returned, so a tab whose creation failed never gets
            // DestroyFrame. A null frame still counts as created: it has no page but takes part in
            // CheckValues and Update.
            tab.created = true;
            tab.frame = frame;
            if (frame) pages_->addTab(frame, caption);
        });
        any = any || tab.created;
    }
    if (!any && pages_->count() == 0) {
        auto* empty = new QLabel(QStringLiteral("Nijedan modul nema opcije."), pages_);
        empty->setObjectName("NoOptionsLabel");
        empty->setAlignment(Qt::AlignCenter);
        pages_->addTab(empty, QStringLiteral("Opšte"));
    }
}

// Two passes, so a value refused by the last tab stops the OK before the first tab has stored
// anything. The page at fault is brought to the front and the dialog stays open. If an Update
// fails, the tabs before it have already stored theirs.
void TOptionsDialog::accept() {
    for (Tab& tab : tabs_) {
        if (!tab.created) continue;
        bool accepted = false;
        if (!host::RunGuarded([&] { accepted = tab.intf->CheckValues(); }) || !accepted) {
            if (tab.frame) pages_->setCurrentWidget(tab.frame);
            return;
        }
    }
    for (Tab& tab : tabs_) {
        if (!tab.created) continue;
        if (!host::RunGuarded([&] { tab.intf->Update(); })) {
            if (tab.frame) pages_->setCurrentWidget(tab.frame);
            return;
        }
    }
    QDialog::accept();
}

// QDialog's accept and reject both end here, so OK and Cancel return the frames alike.
void TOptionsDialog::done(int result) {
    QDialog::done(result);
    DestroyFrames();
}

void TOptionsDialog::DestroyFrames() {
    for (Tab& tab : tabs_) {
        if (!tab.created) continue;
        // The module frees its own frame: take it out of the dialog first.
        if (tab.frame) {
            pages_->removeTab(pages_->indexOf(tab.frame));
            tab.frame->hide();
            tab.frame->setParent(nullptr);
        }
        // Cleared before the module is called, so the destructor's later run skips this tab and
        // DestroyFrame isn't called twice.
        tab.created = false;
        tab.frame = nullptr;
        host::RunGuarded([&] { tab.intf->DestroyFrame(); });
    }
}

}  // namespace ovintra::console
