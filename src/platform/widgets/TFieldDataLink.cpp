/*
 * Keeps a control and a dataset field in step in both directions. Signals from the data source
 * lead to OnDataChange, so that the control shows the field again; the user's changes are marked
 * by Modified and written through OnUpdateData, either by UpdateRecord or by
 * WritePendingBeforePost when the dataset posts first. The flag modified_ marks a change not yet
 * finally written, and writing_ mutes the field's change notices during a write. UpdateRecord
 * writes nothing unless Modified was called before it.
 */
#include "platform/widgets/TFieldDataLink.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

#include <QWidget>

namespace ovintra::widgets {

using db::TDataSetState;

TFieldDataLink::TFieldDataLink(QWidget* control) : QObject(control), control_(control) {}

TFieldDataLink::~TFieldDataLink() { Disconnect(); }

void TFieldDataLink::SetDataSource(db::TDataSource* source) {
    if (source_ == source) return;
    Disconnect();
    source_ = source;
    // A pending change belonged to the old source's field, so it is dropped, not written to the
    // new one.
    modified_ = false;
    Connect();
    StateChanged();
    ShowField();
}

void TFieldDataLink::SetFieldName(const QString& name) {
    if (fieldName_ == name) return;
    fieldName_ = name;
    modified_ = false;
    StateChanged();
    ShowField();
}

void TFieldDataLink::Connect() {
    if (!source_) return;
    connections_.push_back(
        connect(source_, &db::TDataSource::dataChanged, this, [this](db::TField* field) { DataChanged(field); }));
    connections_.push_back(connect(source_, &db::TDataSource::stateChanged, this, [this] { StateChanged(); }));
    auto refresh = [this] {
        modified_ = false;
        StateChanged();
        ShowField();
    };
    connections_.push_back(connect(source_, &db::TDataSource::reset, this, refresh));
    connections_.push_back(connect(source_, &db::TDataSource::dataSetChanged, this, refresh));
    source_->AddUpdateRecordHandler(this, [this] { WritePendingBeforePost(); });
    // Qt clears QPointers before it emits destroyed, so source_ is already null here and the
    // refresh finds no field to show.
    connections_.push_back(connect(source_, &QObject::destroyed, this, [this, refresh] {
        connections_.clear();
        refresh();
    }));
}

void TFieldDataLink::Disconnect() {
    // The update handler is not a Qt connection, so dropping the connections below would leave it
    // registered.
    if (source_) source_->RemoveUpdateRecordHandlers(this);
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
}

db::TDataSet* TFieldDataLink::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

db::TField* TFieldDataLink::Field() const {
    db::TDataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active() || fieldName_.isEmpty()) return nullptr;
    return dataSet->FindField(fieldName_);
}

bool TFieldDataLink::Active() const {
    db::TDataSet* dataSet = DataSet();
    return dataSet && dataSet->Active();
}

bool TFieldDataLink::Editing() const {
    db::TDataSet* dataSet = DataSet();
    return dataSet && (dataSet->State() == TDataSetState::dsEdit || dataSet->State() == TDataSetState::dsInsert);
}

bool TFieldDataLink::CanModify() const {
    db::TField* field = Field();
    return field && !field->ReadOnly() && !field->Calculated() && !DataSet()->ReadOnly();
}

int EntryMaxLength(const db::TField* field) {
    if (!field || field->DataType() != db::TFieldType::ftString || field->OnSetText) return 0;
    return field->Size();
}

bool TFieldDataLink::Edit() {
    if (!CanModify()) return false;
    if (Editing()) return true;
    // Edit may start a new row whose defaults are announced; the control keeps
    // the value the user is entering.
    writing_ = true;
    try {
        DataSet()->Edit();
    } catch (const std::exception& error) {
        writing_ = false;
        Report(error);
        return false;
    }
    writing_ = false;
    return Editing();
}

void TFieldDataLink::Modified() {
    // The first change alone records the original. If the field holds 10 and quiet commits then
    // write 1 and 15, original_ stays 10.
    if (modified_) return;
    const db::TField* field = Field();
    original_ = field ? field->Value() : QVariant();
    modified_ = true;
}

void TFieldDataLink::Reset() {
    // Quiet commits may already have written part of the user's text into the field, so the
    // original goes back while the row is still being edited.
    if (modified_ && Editing()) {
        writing_ = true;
        PutBackOriginal();
        writing_ = false;
    }
    modified_ = false;
    ShowField();
}

void TFieldDataLink::PutBackOriginal() {
    db::TField* field = Field();
    if (!field) return;
    try {
        field->SetValue(original_);
    } catch (const std::exception&) {
        // The value came out of this field; if it is refused now the field keeps
        // what it has, and the refusal of the user's text is what gets reported.
    }
}

bool TFieldDataLink::UpdateRecord(Commit mode) {
    if (!modified_) return true;
    // With no field or no writer the change has nowhere to go; it is forgotten and counts as done.
    if (!Field() || !OnUpdateData) {
        modified_ = false;
        return true;
    }
    // A refused edit leaves modified_ set, so the change can be tried again.
    if (!Edit()) return false;
    writing_ = true;
    try {
        OnUpdateData();
    } catch (const std::exception& error) {
        // The original goes back while writing_ is still set, otherwise the field's notice would
        // replace the text the user typed. The report comes after the flag is cleared.
        if (mode == Commit::Final) PutBackOriginal();
        writing_ = false;
        if (mode == Commit::Final) Report(error);
        return false;
    }
    writing_ = false;
    // The field now has the value but modified_ stays set, so a later final commit or a post
    // writes it again and then refreshes the control.
    if (mode == Commit::Quiet) return true;
    modified_ = false;
    ShowField();
    return true;
}

void TFieldDataLink::WritePendingBeforePost() {
    if (!modified_ || !Field() || !OnUpdateData) return;
    writing_ = true;
    try {
        OnUpdateData();
    } catch (...) {
        // The post is refused with this control's error; the field keeps its
        // earlier value and the control the user's text.
        PutBackOriginal();
        writing_ = false;
        throw;
    }
    writing_ = false;
    modified_ = false;
    ShowField();
}

void TFieldDataLink::Report(const std::exception& error) const { ReportControlError(control_, error, OnError); }

void TFieldDataLink::ShowField() {
    if (OnDataChange) OnDataChange();
}

void TFieldDataLink::DataChanged(db::TField* field) {
    // A notice for another field is ignored; a null field concerns the whole row and passes.
    if (writing_ || (field && field != Field())) return;
    if (!field) modified_ = false;  // another row, or the row anew
    ShowField();
}

void TFieldDataLink::StateChanged() {
    const bool editing = Editing();
    // Reacts to the step from editing to not editing, so a change from edit to insert keeps the
    // pending text.
    if (wasEditing_ && !editing) {
        // Posted or cancelled: the control shows what the row now holds.
        modified_ = false;
        ShowField();
    }
    wasEditing_ = editing;
    if (OnStateChange) OnStateChange();
}

}  // namespace ovintra::widgets
