/*
 * Turns a dataset's events into Qt signals and handler calls for the controls, and runs the
 * controls' pending writes the other way. SetDataSet and the destructor keep the dataset's source
 * list in step with dataSet_. DataEvent sends each event out; UpdateRecord walks the registered
 * handlers.
 */
#include "platform/db/TDataSource.h"

namespace ovintra::db {

TDataSource::TDataSource(QObject* parent) : QObject(parent) {}

TDataSource::TDataSource(TDataSet* dataSet, QObject* parent) : QObject(parent) { SetDataSet(dataSet); }

TDataSource::~TDataSource() {
    if (dataSet_) dataSet_->DetachSource(this);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    if (dataSet_) dataSet_->DetachSource(this);
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->AttachSource(this);
    // The signals come after the switch, so a listener calling DataSet or State already sees the
    // new dataset.
    emit dataSetChanged();
    emit reset();
}

TDataSetState TDataSource::State() const { return dataSet_ ? dataSet_->State() : TDataSetState::dsInactive; }

void TDataSource::DataEvent(TDataEvent event, int row, TField* field) {
    switch (event) {
    case TDataEvent::StateChange:
        emit stateChanged();
        if (OnStateChange) OnStateChange(*this);
        return;
    case TDataEvent::FieldChange:
        emit dataChanged(field);
        if (OnDataChange) OnDataChange(*this, field);
        return;
    // Cases that break reach the shared tail, which reports a whole-row change with a null field;
    // cases that return skip it.
    case TDataEvent::RecordChange: break;
    case TDataEvent::RowChanged: emit rowChanged(row); break;
    case TDataEvent::RowInserting: emit rowAboutToBeInserted(row); return;
    case TDataEvent::RowInserted: emit rowInserted(row); return;
    case TDataEvent::RowRemoving: emit rowAboutToBeRemoved(row); return;
    case TDataEvent::RowRemoved: emit rowRemoved(row); return;
    case TDataEvent::Reset:
        emit reset();
        if (OnStateChange) OnStateChange(*this);
        break;
    }
    emit dataChanged(nullptr);
    if (OnDataChange) OnDataChange(*this, nullptr);
}

void TDataSource::AddUpdateRecordHandler(QObject* owner, std::function<void()> handler) {
    updateRecordHandlers_.emplace_back(owner, std::move(handler));
}

void TDataSource::RemoveUpdateRecordHandlers(QObject* owner) {
    std::erase_if(updateRecordHandlers_, [owner](const auto& entry) { return entry.first == owner; });
}

void TDataSource::UpdateRecord() {
    // A handler may unregister others (a control going away): walk a copy.
    const auto handlers = updateRecordHandlers_;
    // A handler that throws ends the loop, and its error reaches the caller before later handlers
    // run.
    for (const auto& entry : handlers) entry.second();
}

}  // namespace ovintra::db
