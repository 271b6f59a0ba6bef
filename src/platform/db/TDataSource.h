#pragma once

// Links a dataset to the controls that show it. Controls and item models listen
// to its signals; while the dataset's controls are disabled it stays silent.

#include "platform/Export.h"
#include "platform/db/TDataSet.h"

#include <QObject>

#include <functional>

namespace ovintra::db {

class OV_EXPORT TDataSource : public QObject {
    Q_OBJECT

public:
    explicit TDataSource(QObject* parent = nullptr);
    explicit TDataSource(TDataSet* dataSet, QObject* parent = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    TDataSetState State() const;

    // Delphi-style handlers beside the signals. field is null when the whole row changed.
    std::function<void(TDataSource& sender)> OnStateChange;
    std::function<void(TDataSource& sender, TField* field)> OnDataChange;

    // Called by the dataset.
    void DataEvent(TDataEvent event, int row, TField* field);

signals:
    void stateChanged();
    // A field of the current row changed, or (field null) the current row moved or was refreshed.
    void dataChanged(ovintra::db::TField* field);
    void rowChanged(int row);
    // Each pair brackets the change, as item models need.
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    // Opened, closed, sorted or enabled again: read everything anew.
    void reset();
    // The data source now points to another dataset (or none).
    void dataSetChanged();

private:
    friend class TDataSet;  // forgets itself when destroyed
    TDataSet* dataSet_ = nullptr;
};

}  // namespace ovintra::db
