#pragma once

// The base search frame: the key and value editor SearchVLE and, below it, the
// panel SearchPanel with FindButton.

#include "host/TValueListEditor.h"
#include "platform/Export.h"
#include "platform/db/TZConnection.h"

#include <QPushButton>
#include <QString>
#include <QWidget>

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

    // Fills the keys' captions and pick lists.
    virtual void SetSearchProps();
    // The statement for the values now entered.
    virtual TSearchQuery ParseSQL();

protected:
    // The handler of FindButton (run inside the error guard).
    virtual void FindButtonClick();
};

}  // namespace ovintra::host
