/*
 * Turns button clicks into dataset operations and keeps each button enabled only while its
 * operation makes sense. A click goes through BtnClick, which runs Act under RunGuarded and then
 * recomputes the enabled states. Changes made elsewhere arrive as data source signals and lead to
 * the same UpdateButtons. Visibility is separate from this: hiding a button does not alter its
 * enabled state. TNavigateBtn values serve as indexes into the looks, the button array and the
 * enabled flags, so all of these must keep the enum's order.
 */
#include "platform/widgets/TDBNavigator.h"

#include "platform/db/TDataSet.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QToolButton>

namespace ovintra::widgets {

using db::TDataSetState;

namespace {

struct ButtonLook {
    const char* name;
    const char* glyph;
    const char* hint;
};

// Entries are matched to TNavigateBtn by position, so a new kind needs its entry at the same place
// here. Glyphs and hints hold non-ASCII text and are read as UTF-8, while the names are plain
// Latin-1.
constexpr ButtonLook kLooks[kNavigateButtonCount] = {
    {"nbFirst", "|\u25C0", "Prvi zapis"},    {"nbPrior", "\u25C0", "Prethodni zapis"},
    {"nbNext", "\u25B6", "Sledeći zapis"},   {"nbLast", "\u25B6|", "Poslednji zapis"},
    {"nbInsert", "+", "Dodaj zapis"},        {"nbDelete", "\u2212", "Obriši zapis"},
    {"nbEdit", "\u25B2", "Uredi zapis"},     {"nbPost", "\u2713", "Sačuvaj izmene"},
    {"nbCancel", "\u2717", "Otkaži izmene"}, {"nbRefresh", "\u21BB", "Osveži podatke"},
};

// No range check is made: the value must be one of the declared kinds, since callers index arrays
// with the result.
std::size_t Slot(TNavigateBtn button) { return static_cast<std::size_t>(button); }

}  // namespace

const char* TDBNavigator::ButtonName(TNavigateBtn button) { return kLooks[Slot(button)].name; }

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < kNavigateButtonCount; ++i) {
        const auto kind = static_cast<TNavigateBtn>(i);
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(kLooks[i].name));
        button->setText(QString::fromUtf8(kLooks[i].glyph));
        button->setToolTip(QString::fromUtf8(kLooks[i].hint));
        // Like the dataset's other controls the buttons leave the focus where the user is typing.
        button->setFocusPolicy(Qt::NoFocus);
        // The kind is captured by value, because the loop variable is gone by the time a click
        // arrives.
        connect(button, &QToolButton::clicked, this, [this, kind] { BtnClick(kind); });
        layout->addWidget(button);
        buttons_[static_cast<std::size_t>(i)] = button;
    }
    // Must come after the loop, since it dereferences every entry of buttons_. With no source yet,
    // it disables them all.
    UpdateButtons();
}

QToolButton* TDBNavigator::Button(TNavigateBtn button) const { return buttons_[Slot(button)]; }

void TDBNavigator::SetDataSource(db::TDataSource* source) {
    if (source_ == source) return;
    // The old source's connections are dropped first; otherwise its signals would go on triggering
    // updates after the switch.
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    source_ = source;
    if (source_) {
        auto update = [this] { UpdateButtons(); };
        connections_.push_back(connect(source_, &db::TDataSource::stateChanged, this, update));
        connections_.push_back(connect(source_, &db::TDataSource::dataChanged, this, update));
        connections_.push_back(connect(source_, &db::TDataSource::rowInserted, this, update));
        connections_.push_back(connect(source_, &db::TDataSource::rowRemoved, this, update));
        connections_.push_back(connect(source_, &db::TDataSource::reset, this, update));
        // Covers the source being given another dataset, which can change every enabled state at
        // once.
        connections_.push_back(connect(source_, &db::TDataSource::dataSetChanged, this, update));
    }
    UpdateButtons();
}

void TDBNavigator::SetVisibleButtons(TNavButtonSet buttons) {
    visible_ = buttons;
    for (int i = 0; i < kNavigateButtonCount; ++i)
        buttons_[static_cast<std::size_t>(i)]->setVisible(visible_.Contains(static_cast<TNavigateBtn>(i)));
}

void TDBNavigator::SetFlat(bool value) {
    flat_ = value;
    for (QToolButton* button : buttons_) button->setAutoRaise(value);
}

// Derives every enabled state afresh from the dataset, so it can be called at any time and in any
// order. A missing or closed dataset gives row -1 and zero rows, which disables all the buttons.
void TDBNavigator::UpdateButtons() {
    const db::TDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
    const bool active = dataSet && dataSet->Active();
    const TDataSetState state = active ? dataSet->State() : TDataSetState::dsInactive;
    const bool editing = state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
    const bool canModify = active && !dataSet->ReadOnly();
    const int row = active ? dataSet->CurrentRow() : -1;
    // A row being inserted is counted on top of RecordCount(). With 5 records in browse state, row
    // 4 gives 4 < 4, so moving down is off; row 3 gives 3 < 4, so it is on.
    const int rows = active ? dataSet->RecordCount() + (state == TDataSetState::dsInsert ? 1 : 0) : 0;
    // A new row counts as away from both ends: moving leaves it.
    const bool up = active && (row > 0 || state == TDataSetState::dsInsert);
    const bool down = active && ((row >= 0 && row < rows - 1) || state == TDataSetState::dsInsert);
    // The order is that of TNavigateBtn. canModify must stay first in the delete entry, as it
    // guards the dataSet pointer against null. Refresh is off during an edit, because it closes
    // the dataset.
    const bool enabled[kNavigateButtonCount] = {
        up,
        up,
        down,
        down,
        canModify,
        canModify && (!dataSet->IsEmpty() || state == TDataSetState::dsInsert),
        canModify && !editing,
        canModify && editing,
        canModify && editing,
        active && !editing,
    };
    for (int i = 0; i < kNavigateButtonCount; ++i) buttons_[static_cast<std::size_t>(i)]->setEnabled(enabled[i]);
}

// Without confirmation the answer is yes at once. Otherwise a set OnConfirmDelete decides alone,
// and the question box appears only when there is none.
bool TDBNavigator::AskDelete() {
    if (!confirmDelete_) return true;
    if (OnConfirmDelete) return OnConfirmDelete(*this);
    return QMessageBox::question(this, QString(), QStringLiteral("Obrisati zapis?")) == QMessageBox::Yes;
}

void TDBNavigator::BtnClick(TNavigateBtn button) {
    // Calls from code reach this point without a real click, so the enabled state is checked here
    // too.
    if (!Button(button)->isEnabled()) return;
    const bool done = RunGuarded(this, OnError, [this, button] { Act(button); });
    // Runs whether or not the action succeeded, and before OnClick, so the handler sees up-to-date
    // buttons.
    UpdateButtons();
    if (done && OnClick) OnClick(*this, button);
}

void TDBNavigator::Act(TNavigateBtn button) {
    db::TDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
    if (!dataSet) return;
    switch (button) {
    case TNavigateBtn::nbFirst: dataSet->First(); break;
    case TNavigateBtn::nbPrior: dataSet->Prior(); break;
    case TNavigateBtn::nbNext: dataSet->Next(); break;
    case TNavigateBtn::nbLast: dataSet->Last(); break;
    case TNavigateBtn::nbInsert: dataSet->Insert(); break;
    case TNavigateBtn::nbDelete:
        if (AskDelete()) dataSet->Delete();
        break;
    case TNavigateBtn::nbEdit: dataSet->Edit(); break;
    case TNavigateBtn::nbPost: dataSet->Post(); break;
    case TNavigateBtn::nbCancel: dataSet->Cancel(); break;
    case TNavigateBtn::nbRefresh: {
        // The position is read before Close() and restored by number, not by record identity: if
        // an earlier row has disappeared meanwhile, number 7 is now a different record. A value of
        // 0 or less leaves the cursor where Open() puts it.
        const int recNo = dataSet->RecNo();
        dataSet->Close();
        dataSet->Open();
        if (recNo > 0) dataSet->SetRecNo(recNo);
        break;
    }
    }
}

}  // namespace ovintra::widgets
