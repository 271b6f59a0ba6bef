#pragma once

// The base search frame: the key and value editor SearchVLE and, below it, the
// panel SearchPanel with FindButton.

#include "host/TValueListEditor.h"
#include "platform/Export.h"
#include "platform/db/TZConnection.h"

#include <QPushButton>
#include <QString>
#include <QWidget>

class QAction;

namespace ovintra::host {

// A search's statement: its text and the values of its named parameters.
struct TSearchQuery {
    QString SQL;
    db::Params Params;
};

class OV_EXPORT TCustomNavigatorForm : public QWidget {
    Q_OBJECT

public:
    explicit TCustomNavigatorForm(QWidget* parent = nullptr);
    ~TCustomNavigatorForm() override;

    TValueListEditor* SearchVLE;
    QWidget* SearchPanel;
    QPushButton* FindButton;
    // Empties every search value (also Ctrl+Backspace in the panel).
    QPushButton* ClearButton;
    // Window-wide keys: Ctrl+F goes to the search values, F5 runs the search.
    QAction* FocusSearch;
    QAction* RunSearch;

    // Every value emptied, the editor ready for the first.
    void ClearSearchValues();

    // Fills the keys' captions and pick lists.
    virtual void SetSearchProps();
    // The statement for the values now entered.
    virtual TSearchQuery ParseSQL();

protected:
    // The handler of FindButton (run inside the error guard).
    virtual void FindButtonClick();
};

}  // namespace ovintra::host
