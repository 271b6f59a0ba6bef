#pragma once

// Links a dataset to the controls that show it. Controls and item models listen
// to its signals; while the dataset's controls are disabled it stays silent.

#include "platform/Export.h"
#include "platform/db/TDataSet.h"

#include <QObject>

#include <functional>
#include <utility>
#include <vector>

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

    // A control holding typed text it has not written yet registers here; the
    // dataset runs these before every post, so the text is written first or the
    // post is refused with the control's error (handlers may throw).
    void AddUpdateRecordHandler(QObject* owner, std::function<void()> handler);
    void RemoveUpdateRecordHandlers(QObject* owner);
    void UpdateRecord();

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
    std::vector<std::pair<QObject*, std::function<void()>>> updateRecordHandlers_;
};

}  // namespace ovintra::db
