#pragma once

// The base of a module's snap-in: answers ISnapin from the values its subclass sets.

#include "host/Interfaces.h"
#include "platform/Export.h"

#include <QPixmap>
#include <QString>

namespace ovintra::host {

class OV_EXPORT TCustomSnapin : public TInterfacedObject, public ISnapin {
public:
    // The dataset is given here so that the base has it while it is constructed.
    explicit TCustomSnapin(IConsole* console, db::TDataSet* dataSet = nullptr);

    bool QueryInterface(const TGUID& iid, void** out) override;

    QString GetName() override { return FName; }
    QString GetDescription() override { return FDescription; }
    QPixmap GetImage() override { return FImage; }
    db::TDataSet* GetDataSet() override { return FDataSet; }
    int GetSnapinType() override { return FSnapinType; }

    IConsole* Console() const { return FConsole.get(); }

protected:
    ~TCustomSnapin() override;
    void SetName(const QString& name) { FName = name; }
    void SetDescription(const QString& description) { FDescription = description; }
    void SetImage(const QPixmap& image) { FImage = image; }
    void SetDataSet(db::TDataSet* dataSet) { FDataSet = dataSet; }
    void SetSnapinType(int type) { FSnapinType = type; }

private:
    TIntfPtr<IConsole> FConsole;
    db::TDataSet* FDataSet;
    QString FName;
    QString FDescription;
    QPixmap FImage;
    int FSnapinType = 0;
};

}  // namespace ovintra::host
