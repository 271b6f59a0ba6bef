#pragma once

// The build the three list editors share: a modal window over one dataset with
// a record navigator on top, an editable grid filling the rest and a bottom
// panel of buttons, the mouse-wheel translation while it exists, printing of
// the grid through the console where the window has it, and release of the
// window when it closes. Closing (Zatvori, Esc, the close box) stores a pending
// row as the navigator's post would and drops an unchanged new one; a row the
// database or the rules refuse keeps the window open with the error shown.

#include "platform/Export.h"
#include "platform/db/TDataSource.h"
#include "platform/widgets/TDBGrid.h"
#include "platform/widgets/TDBNavigator.h"

#include <QDialog>
#include <QString>

class QAction;
class QHBoxLayout;
class QPushButton;

namespace ovintra::host {
class TActionList;
}

namespace ovintra::hresources {

class TApplicationEvents;

struct TListEditorDesign {
    QString formName;
    QString caption;
    db::TDataSource* source = nullptr;
    QString navigatorName;
    QString gridName;
    // The button that closes the window, also on Esc.
    QString closeButtonName;
    // With a PrintButton bound to PrintActn "Š&tampaj".
    bool printable = false;
};

class OV_EXPORT TListEditorForm : public QDialog {
    Q_OBJECT

public:
    TListEditorForm(QWidget* owner, const TListEditorDesign& design);
    ~TListEditorForm() override;

    widgets::TDBNavigator* Navigator() const { return navigator_; }
    widgets::TDBGrid* Grid() const { return grid_; }
    host::TActionList* ActionList() const { return actionList_; }
    // Null when the window does not print.
    QAction* PrintActn() const { return printActn_; }
    QPushButton* PrintButton() const { return printButton_; }
    QPushButton* CloseButton() const { return closeButton_; }

    // The mouse-wheel translation.
    void ApplicationEventsMessage(QObject* receiver, QEvent* event, bool& handled);
    // Prints the grid under the current employee's name and the window's caption.
    void PrintActnExecute();
    void CloseButtonClick();

    // Every way of closing ends here.
    void done(int result) override;

private:
    widgets::TDBNavigator* navigator_ = nullptr;
    widgets::TDBGrid* grid_ = nullptr;
    host::TActionList* actionList_ = nullptr;
    QAction* printActn_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    TApplicationEvents* applicationEvents_ = nullptr;
    db::TDataSource* source_ = nullptr;
};

// The grid options of every list editor: editable cells, titles, row indicator,
// resizable columns, column and row lines, Tab between cells, an unchanged new
// row cancelled when the grid loses the focus.
OV_EXPORT widgets::TDBGridOptions ListEditorGridOptions();

}  // namespace ovintra::hresources
