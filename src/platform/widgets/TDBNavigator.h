#pragma once

// A row of buttons that move through a data source's dataset and edit it. The
// buttons' enabled states follow the dataset's state and position.

#include "platform/Export.h"
#include "platform/db/TDataSource.h"
#include "platform/widgets/ControlErrors.h"

#include <QFlags>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

class QToolButton;

namespace ovintra::widgets {

enum class TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
constexpr int kNavigateButtonCount = 10;

class OV_EXPORT TNavButtonSet {
public:
    TNavButtonSet() = default;
    TNavButtonSet(std::initializer_list<TNavigateBtn> buttons) {
        for (TNavigateBtn button : buttons) bits_ |= Bit(button);
    }
    static TNavButtonSet All() {
        TNavButtonSet set;
        set.bits_ = (1u << kNavigateButtonCount) - 1;
        return set;
    }
    bool Contains(TNavigateBtn button) const { return (bits_ & Bit(button)) != 0; }
    bool operator==(const TNavButtonSet&) const = default;

private:
    static unsigned Bit(TNavigateBtn button) { return 1u << static_cast<unsigned>(button); }
    unsigned bits_ = 0;
};

class OV_EXPORT TDBNavigator : public QWidget {
    Q_OBJECT

public:
    explicit TDBNavigator(QWidget* parent = nullptr);

    db::TDataSource* DataSource() const { return source_; }
    void SetDataSource(db::TDataSource* source);

    TNavButtonSet VisibleButtons() const { return visible_; }
    void SetVisibleButtons(TNavButtonSet buttons);
    // With ConfirmDelete the delete button asks first, through OnConfirmDelete
    // (a question box when unset); without it, it deletes at once.
    bool ConfirmDelete() const { return confirmDelete_; }
    void SetConfirmDelete(bool value) { confirmDelete_ = value; }
    bool Flat() const { return flat_; }
    void SetFlat(bool value);

    // The button of that kind; its objectName is the kind's name ("nbPost").
    QToolButton* Button(TNavigateBtn button) const;
    // Does what the button does, as a click would (disabled buttons do nothing).
    void BtnClick(TNavigateBtn button);

    // Answers whether the current row may be deleted.
    std::function<bool(TDBNavigator& sender)> OnConfirmDelete;
    // After a button's work succeeded.
    std::function<void(TDBNavigator& sender, TNavigateBtn button)> OnClick;
    TControlErrorHandler OnError;

    static const char* ButtonName(TNavigateBtn button);

private:
    void UpdateButtons();
    void Act(TNavigateBtn button);
    bool AskDelete();

    QPointer<db::TDataSource> source_;
    std::array<QToolButton*, kNavigateButtonCount> buttons_{};
    std::vector<QMetaObject::Connection> connections_;
    TNavButtonSet visible_ = TNavButtonSet::All();
    bool confirmDelete_ = true;
    bool flat_ = false;
};

}  // namespace ovintra::widgets
