/*
 * Keeps loaded rows in a column store and presents them through order_, a list of physical row
 * numbers in display order, so sorting, inserting and deleting change order_ while stored rows
 * stay put. current_ is a position in order_, and readOverride_ briefly redirects reads to another
 * one. Edits gather in editValues_, flagged by assigned_ and assignedList_, and reach the store
 * when Post succeeds; Cancel drops them. Moves and sort changes first go through CheckBrowseMode,
 * which posts or cancels a pending edit. Attached sources hear of changes through Notify, the
 * application through the On, Before and After callbacks.
 */
#include "platform/db/TDataSet.h"

#include "platform/db/RowKeys.h"
#include "platform/db/RowStore.h"
#include "platform/db/TDataSource.h"
#include "platform/db/UpdateConflict.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace ovintra::db {

// The parsed form of sortedFields_. sort_ is null when no order is wanted, so code that finds it
// set can count on at least one part.
struct SortSpec {
    using Part = RowKeys::Part;  // store column i is field i
    std::vector<Part> parts;
};

namespace {

RowStore::Kind storeKind(TFieldType type) {
    switch (type) {
    case TFieldType::ftString: return RowStore::Kind::Text;
    case TFieldType::ftFloat: return RowStore::Kind::Real;
    case TFieldType::ftDate: return RowStore::Kind::Date;
    case TFieldType::ftBoolean: return RowStore::Kind::Bool;
    case TFieldType::ftBlob: return RowStore::Kind::Blob;
    default: return RowStore::Kind::Int;
    }
}

bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isValid() != b.isValid()) return false;
    if (!a.isValid()) return true;
    return a == b;
}

}  // namespace

// Points the fields at another row while a view reads it.
class ReadRowGuard {
public:
    // The constructor saves the previous override rather than assuming there was none, so guards
    // can nest, and the destructor restores it when the read throws too.
    ReadRowGuard(const TDataSet& ds, int row) : ds_(ds), saved_(ds.readOverride_) { ds.readOverride_ = row; }
    ~ReadRowGuard() { ds_.readOverride_ = saved_; }
    ReadRowGuard(const ReadRowGuard&) = delete;
    ReadRowGuard& operator=(const ReadRowGuard&) = delete;

private:
    const TDataSet& ds_;
    int saved_;
};

TDataSet::TDataSet() : store_(std::make_unique<RowStore>()) {}

TDataSet::~TDataSet() {
    // A source may outlive the dataset, so its back pointer is cleared here to keep it from
    // dangling.
    for (TDataSource* source : sources_) source->dataSet_ = nullptr;
}

// --- fields -----------------------------------------------------------------

void TDataSet::AdoptField(std::unique_ptr<TField> field) {
    // Columns of the store and the edit buffers are laid out from the field list, so the list may
    // grow only while the dataset is closed.
    if (Active())
        throw DataSetError(QStringLiteral("Skup podataka '%1' je otvoren: polje '%2' se ne može dodati")
                               .arg(name_, field->FieldName()));
    if (FindField(field->FieldName()))
        throw DataSetError(
            QStringLiteral("Polje '%1' već postoji u skupu podataka '%2'").arg(field->FieldName(), name_));
    // The index is the field's place in fieldList_ and also its store column and its slot in the
    // edit buffers, so fields must not be reordered afterwards.
    field->index_ = static_cast<int>(fields_.size());
    // A field without a name of its own gets the dataset's name in front: dataset "Orders" and
    // field "ID" give "OrdersID".
    if (field->name_.isEmpty() || field->name_ == field->fieldName_) field->name_ = name_ + field->fieldName_;
    // The raw pointer is taken first, because the move on the next line empties field.
    fieldList_.push_back(field.get());
    fields_.push_back(std::move(field));
}

// Drops the field objects when defaultFields_ is set, so TField pointers taken from such a dataset
// are dead after Close or a failed Open. Otherwise the fields survive and serve the next Open.
void TDataSet::ClearDefaultFields() {
    if (!defaultFields_) return;
    fieldList_.clear();
    fields_.clear();
    defaultFields_ = false;
}

TField* TDataSet::FindField(const QString& fieldName) const {
    // Case is ignored, so AdoptField also refuses "id" when "ID" is already there.
    for (TField* field : fieldList_)
        if (field->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return field;
    return nullptr;
}

TField& TDataSet::FieldByName(const QString& fieldName) const {
    if (TField* field = FindField(fieldName)) return *field;
    throw DataSetError(QStringLiteral("Polje '%1' ne postoji u skupu podataka '%2'").arg(fieldName, name_));
}

// --- values -----------------------------------------------------------------

QVariant TDataSet::StoredAt(const TField& field, int physical) const { return store_->Value(field.Index(), physical); }

void TDataSet::StoreAt(const TField& field, int physical, const QVariant& value) {
    store_->SetValue(field.Index(), physical, value);
}

QVariant TDataSet::FieldValue(const TField& field) const {
    if (!Active()) return {};
    const int row = readOverride_ >= 0 ? readOverride_ : current_;
    if (row < 0 || row >= RowCount()) return {};
    return ValueAt(row, field);
}

QVariant TDataSet::ValueAt(int row, const TField& field) const {
    // On the row being edited an assigned value hides the stored one, even when the assigned value
    // is null; unassigned fields still read from the store.
    if (row == current_ && Editing()) {
        const auto i = static_cast<std::size_t>(field.Index());
        if (assigned_[i]) return editValues_[i];
    }
    return StoredAt(field, static_cast<int>(order_[static_cast<std::size_t>(row)]));
}

// Blank means no row, null, an empty string or nothing but white space. A number or a boolean is
// not blank, whatever its value.
bool TDataSet::FieldIsBlank(const TField& field) const {
    if (!Active()) return true;
    const int row = readOverride_ >= 0 ? readOverride_ : current_;
    if (row < 0 || row >= RowCount()) return true;
    const int c = field.Index();
    const bool pending = row == current_ && FieldAssigned(field);
    // Stored text is tested inside the store, without building a QString; a pending value lives in
    // editValues_ and takes the longer way below.
    if (!pending && store_->ColumnKind(c) == RowStore::Kind::Text) {
        const int phys = static_cast<int>(order_[static_cast<std::size_t>(row)]);
        return store_->IsBlankText(c, phys);
    }
    const QVariant value = ValueAt(row, field);
    if (!value.isValid() || value.isNull() || value.typeId() == QMetaType::Nullptr) return true;
    if (value.typeId() != QMetaType::QString) return false;
    const QString text = value.toString();
    return std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.isSpace(); });
}

QVariant TDataSet::FieldOldValue(const TField& field) const {
    // Reads past the pending edit to the store. A row being inserted has no earlier value, so the
    // result is invalid there.
    if (!Active() || current_ < 0 || state_ == TDataSetState::dsInsert) return {};
    return StoredAt(field, static_cast<int>(order_[static_cast<std::size_t>(current_)]));
}

QVariant TDataSet::StoredValue(const TField& field) const { return FieldOldValue(field); }

void TDataSet::SetFieldValue(TField& field, const QVariant& canonical) {
    if (!Editing())
        throw DataSetError(QStringLiteral("Skup podataka '%1' nije u izmeni ni unosu: polje '%2' se ne može menjati")
                               .arg(name_, field.DisplayLabel()));
    if (field.ReadOnly()) throw DataSetError(QStringLiteral("Polje '%1' je samo za čitanje").arg(field.DisplayLabel()));
    const auto i = static_cast<std::size_t>(field.Index());
    editValues_[i] = canonical;
    // An index enters assignedList_ once however often the field is set, which lets ClearEdit and
    // Post visit the touched fields alone.
    if (!assigned_[i]) {
        assigned_[i] = true;
        assignedList_.push_back(static_cast<int>(i));
    }
    modified_ = true;
    // The value is already in place, so the handler reads the new one, and it may set other fields
    // in turn.
    if (field.OnChange) field.OnChange(field);
    Notify(TDataEvent::FieldChange, current_, &field);
}

void TDataSet::SetCalculatedValue(TField& field, const QVariant& value) {
    CheckActive();
    if (!field.Calculated())
        throw DataSetError(
            QStringLiteral("Polje '%1' nije izračunato: menja se izmenom i upisom reda").arg(field.DisplayLabel()));
    if (state_ != TDataSetState::dsBrowse)
        throw DataSetError(
            QStringLiteral("Skup podataka '%1' nije u pregledu: izračunato polje '%2' se ne može postaviti")
                .arg(name_, field.DisplayLabel()));
    // With no current row the call does nothing, in contrast to the checks above, which throw.
    if (current_ < 0 || current_ >= RecordCount()) return;
    const bool null = !value.isValid() || value.isNull();
    // Goes straight to the store with no edit or post, which is why browse mode is required: there
    // is no pending value that could hide the result.
    StoreAt(field, static_cast<int>(order_[static_cast<std::size_t>(current_)]),
            null ? QVariant() : field.Normalize(value));
    Notify(TDataEvent::RowChanged, current_);
}

// --- state ------------------------------------------------------------------

void TDataSet::SetState(TDataSetState state) {
    if (state_ == state) return;
    state_ = state;
    Notify(TDataEvent::StateChange);
    if (OnStateChange) OnStateChange(*this);
}

void TDataSet::CheckActive() const {
    if (!Active()) throw DataSetError(QStringLiteral("Skup podataka '%1' nije otvoren").arg(name_));
}

void TDataSet::CheckEditable() const {
    CheckActive();
    if (readOnly_) throw DataSetError(QStringLiteral("Skup podataka '%1' je samo za čitanje").arg(name_));
}

// Empties the store and gives it one column for each field, in index order. When a sort is set,
// its keys are collected during the load, so this must run before the first RowLoaded.
void TDataSet::BeginLoad() {
    std::vector<RowStore::Kind> kinds;
    kinds.reserve(fieldList_.size());
    for (TField* field : fieldList_) kinds.push_back(storeKind(field->DataType()));
    store_->Reset(std::move(kinds));
    loadKeys_.reset();
    if (!sortedFields_.isEmpty()) {
        SortSpec spec = ParseSort(sortedFields_);
        if (!spec.parts.empty()) loadKeys_ = std::make_unique<RowKeys>(std::move(spec.parts));
    }
}

void TDataSet::RowLoaded(int row) {
    if (loadKeys_) loadKeys_->Add(*store_, static_cast<std::uint32_t>(row));
}

void TDataSet::Open() {
    if (Active()) return;
    if (BeforeOpen) BeforeOpen(*this);
    order_.clear();
    try {
        InternalOpen();
        // order_ starts as 0, 1, 2 and so on, the order in which the rows were loaded.
        order_.resize(static_cast<std::size_t>(store_->RowCount()));
        std::iota(order_.begin(), order_.end(), 0u);
        sort_.reset();
        if (!sortedFields_.isEmpty()) sort_ = std::make_unique<SortSpec>(ParseSort(sortedFields_));
    } catch (...) {
        // state_ has not been changed yet, so after this clean-up the dataset is closed as before
        // and Open can be tried again.
        order_.clear();
        loadKeys_.reset();
        store_->Reset({});
        ClearDefaultFields();
        throw;
    }
    // Set directly instead of through SetState, so that sources hear of the new state after the
    // rows are sorted and the cursor is placed.
    state_ = TDataSetState::dsBrowse;
    if (sort_) SortRows();
    loadKeys_.reset();
    current_ = order_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = order_.empty();
    modified_ = false;
    Notify(TDataEvent::StateChange);
    if (OnStateChange) OnStateChange(*this);
    Notify(TDataEvent::Reset);
    if (AfterOpen) AfterOpen(*this);
    if (AfterScroll) AfterScroll(*this);
}

void TDataSet::Close() {
    if (!Active()) return;
    if (BeforeClose) BeforeClose(*this);
    // Pending edit values are discarded below, not posted. A caller who wants them saved must post
    // before closing or in BeforeClose.
    InternalClose();
    editValues_.clear();
    assigned_.clear();
    assignedList_.clear();
    postValues_.clear();
    modified_ = false;
    order_.clear();
    order_.shrink_to_fit();
    store_->Reset({});
    current_ = -1;
    bof_ = eof_ = true;
    sort_.reset();
    state_ = TDataSetState::dsInactive;
    ClearDefaultFields();
    Notify(TDataEvent::StateChange);
    if (OnStateChange) OnStateChange(*this);
    Notify(TDataEvent::Reset);
    if (AfterClose) AfterClose(*this);
}

// --- navigation -------------------------------------------------------------

int TDataSet::RowCount() const { return static_cast<int>(order_.size()); }

// The row being inserted is in order_ but is not yet a record: with five records and an insert
// under way, RowCount gives 6 and this gives 5. IsEmpty therefore stays true during the first
// insert.
int TDataSet::RecordCount() const { return RowCount() - (state_ == TDataSetState::dsInsert ? 1 : 0); }

bool TDataSet::IsEmpty() const { return RecordCount() == 0; }

int TDataSet::RecNo() const { return current_ + 1; }

int TDataSet::CurrentRow() const { return current_; }

void TDataSet::MoveTo(int row) {
    // Moving to the same row raises no scroll events. The bof_ and eof_ flags are left to the
    // callers.
    if (row == current_) return;
    if (BeforeScroll) BeforeScroll(*this);
    current_ = row;
    Notify(TDataEvent::RecordChange, current_);
    if (AfterScroll) AfterScroll(*this);
}

void TDataSet::First() {
    CheckActive();
    // Must come before order_ is looked at, since posting can move a row and cancelling an insert
    // removes one. If the post throws, the cursor does not move.
    CheckBrowseMode();
    if (!order_.empty()) MoveTo(0);
    bof_ = true;
    eof_ = order_.empty();
}

void TDataSet::Last() {
    CheckActive();
    CheckBrowseMode();
    if (!order_.empty()) MoveTo(RowCount() - 1);
    eof_ = true;
    bof_ = order_.empty();
}

void TDataSet::Next() { MoveBy(1); }
void TDataSet::Prior() { MoveBy(-1); }

int TDataSet::MoveBy(int distance) {
    CheckActive();
    CheckBrowseMode();
    if (order_.empty()) {
        bof_ = eof_ = true;
        return 0;
    }
    const int from = std::max(current_, 0);
    const int target = std::clamp(from + distance, 0, RowCount() - 1);
    // The flags tell of a step past the end, not of standing on the last row. With 10 rows, Next
    // from row 8 reaches 9 with eof_ false; another Next stays on 9, sets eof_ and returns 0. A
    // loop that runs until eof_ thus visits the last row too.
    bof_ = distance < 0 && from + distance < 0;
    eof_ = distance > 0 && from + distance > RowCount() - 1;
    MoveTo(target);
    return target - from;
}

void TDataSet::SetRecNo(int recNo) {
    CheckActive();
    CheckBrowseMode();
    if (order_.empty()) return;
    // Record numbers start at 1 and are clamped, so 0 lands on the first row and too large a
    // number on the last.
    MoveTo(std::clamp(recNo - 1, 0, RowCount() - 1));
    bof_ = eof_ = false;
}

// Scans from the top in display order and stops at the first match. A null value looks for a null
// field. When nothing matches, the cursor stays where it is.
bool TDataSet::Locate(const QString& fieldName, const QVariant& value) {
    CheckActive();
    CheckBrowseMode();
    const TField& field = FieldByName(fieldName);
    QVariant wanted;
    if (value.isValid() && !value.isNull()) {
        try {
            wanted = field.Normalize(value);
        } catch (const ValidationError&) {
            return false;  // a value the field cannot hold matches no row
        }
    }
    const int c = field.Index();
    QByteArray utf8;
    // The wanted text is converted once and compared as bytes with the stored text, so the match
    // is exact, case included, and no QString is made per row.
    if (store_->ColumnKind(c) == RowStore::Kind::Text && wanted.isValid()) utf8 = wanted.toString().toUtf8();
    for (int row = 0; row < RowCount(); ++row) {
        const int phys = static_cast<int>(order_[static_cast<std::size_t>(row)]);
        bool match;
        if (!wanted.isValid())
            match = store_->IsNull(c, phys);
        else if (store_->IsNull(c, phys))
            match = false;
        else if (store_->ColumnKind(c) == RowStore::Kind::Text)
            match = store_->Text(c, phys) == std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        else
            match = sameValue(StoredAt(field, phys), wanted);
        if (match) {
            MoveTo(row);
            bof_ = eof_ = false;
            return true;
        }
    }
    return false;
}

// --- editing ----------------------------------------------------------------

void TDataSet::Edit() {
    CheckEditable();
    if (Editing()) return;
    // With no record to edit, the call turns into an append, so the state afterwards is dsInsert
    // and the insert events fire instead of the edit ones.
    if (IsEmpty()) {
        Append();
        return;
    }
    if (BeforeEdit) BeforeEdit(*this);
    // The buffers must be sized before the state changes, because ValueAt looks into assigned_ as
    // soon as Editing() holds.
    StartEdit();
    modified_ = false;
    SetState(TDataSetState::dsEdit);
    if (AfterEdit) AfterEdit(*this);
}

void TDataSet::StartEdit() {
    const std::size_t n = fieldList_.size();
    // Close empties the buffers, so they are allocated at the first edit after an open; later
    // edits just reset the touched slots.
    if (editValues_.size() != n) {
        editValues_.assign(n, QVariant());
        assigned_.assign(n, false);
        postValues_.assign(n, QVariant());
        assignedList_.clear();
    } else {
        ClearEdit();
    }
}

void TDataSet::ClearEdit() {
    for (const int i : assignedList_) {
        editValues_[static_cast<std::size_t>(i)] = QVariant();
        assigned_[static_cast<std::size_t>(i)] = false;
    }
    assignedList_.clear();
}

void TDataSet::Insert() {
    CheckEditable();
    CheckBrowseMode();
    // The new row goes in front of the current one; on an empty dataset current_ is -1 and the
    // position becomes 0.
    BeginNewRow(std::max(current_, 0));
}

void TDataSet::Append() {
    CheckEditable();
    CheckBrowseMode();
    BeginNewRow(RowCount());
}

void TDataSet::BeginNewRow(int position) {
    if (BeforeInsert) BeforeInsert(*this);
    previous_ = current_;
    // The store grows at its end whatever the position; the place on screen comes from order_
    // alone.
    const int phys = store_->AppendRow();
    Notify(TDataEvent::RowInserting, position);
    order_.insert(order_.begin() + position, static_cast<std::uint32_t>(phys));
    current_ = position;
    StartEdit();
    bof_ = eof_ = false;
    Notify(TDataEvent::RowInserted, position);
    SetState(TDataSetState::dsInsert);
    Notify(TDataEvent::RecordChange, current_);
    try {
        if (OnNewRecord) OnNewRecord(*this);
    } catch (...) {
        // A handler that fails while filling in the new row takes the row with it, so no
        // half-started insert is left.
        DiscardNewRow();
        throw;
    }
    // Values set by OnNewRecord do not count as the user's changes. They stay assigned and go out
    // with a post, but CheckBrowseMode cancels a row that got nothing more.
    modified_ = false;
    if (AfterInsert) AfterInsert(*this);
    if (AfterScroll) AfterScroll(*this);
}

void TDataSet::DiscardNewRow() {
    // Kept because current_ changes below, while RowRemoved must still name the position that the
    // row had.
    const int row = current_;
    Notify(TDataEvent::RowRemoving, row);
    order_.erase(order_.begin() + row);
    ClearEdit();
    modified_ = false;
    // Back to the row that was current before the insert.
    current_ = order_.empty() ? -1 : std::clamp(previous_, 0, RowCount() - 1);
    bof_ = eof_ = order_.empty();
    Notify(TDataEvent::RowRemoved, row);
    SetState(TDataSetState::dsBrowse);
    Notify(TDataEvent::RecordChange, current_);
}

void TDataSet::Cancel() {
    if (!Editing()) return;
    if (BeforeCancel) BeforeCancel(*this);
    if (state_ == TDataSetState::dsInsert) {
        DiscardNewRow();
    } else {
        ClearEdit();
        modified_ = false;
        SetState(TDataSetState::dsBrowse);
        Notify(TDataEvent::RowChanged, current_);
    }
    if (AfterCancel) AfterCancel(*this);
}

void TDataSet::UpdateRecord() {
    if (sources_.empty()) return;
    // A copy, since a source may attach or detach others during the call; the find skips those
    // that have left in the meantime.
    const std::vector<TDataSource*> sources = sources_;
    for (TDataSource* source : sources)
        if (std::find(sources_.begin(), sources_.end(), source) != sources_.end()) source->UpdateRecord();
}

void TDataSet::Post() {
    CheckActive();
    if (!Editing()) return;
    // Comes before BeforePost, so that the handler also sees what the sources assign here.
    UpdateRecord();
    if (BeforePost) BeforePost(*this);
    const bool inserting = state_ == TDataSetState::dsInsert;
    // A copy, so a refused post keeps the user's values; emptied again however the post ends.
    std::vector<QVariant>& values = postValues_;
    for (const int i : assignedList_) values[static_cast<std::size_t>(i)] = editValues_[static_cast<std::size_t>(i)];
    // An insert stores all columns from values, so a leftover in any of them would leak into a
    // later new row. An edit stores just the assigned ones, so clearing those is enough.
    const auto emptyValues = [&] {
        if (inserting)
            std::fill(values.begin(), values.end(), QVariant());
        else
            for (const int i : assignedList_) values[static_cast<std::size_t>(i)] = QVariant();
    };
    const int phys = static_cast<int>(order_[static_cast<std::size_t>(current_)]);
    for (;;) {
        try {
            // The store is written after this returns, so a refused post leaves the stored row,
            // the state and editValues_ as they were.
            InternalPost(inserting, values, assigned_);
            if (inserting) {
                for (TField* field : fieldList_)
                    StoreAt(*field, phys, values[static_cast<std::size_t>(field->Index())]);
            } else {
                for (const int i : assignedList_)
                    StoreAt(*fieldList_[static_cast<std::size_t>(i)], phys, values[static_cast<std::size_t>(i)]);
            }
            break;
        } catch (const std::exception& error) {
            // Must run before OnPostError: the handler may call ResolveConflict, which shortens
            // assignedList_, and the slots dropped from it would then keep their values.
            emptyValues();
            if (!OnPostError || OnPostError(*this, error) != TDataAction::daRetry) throw;
            // A retry starts from the edit values as the handler left them, including any it has
            // just changed.
            for (const int i : assignedList_)
                values[static_cast<std::size_t>(i)] = editValues_[static_cast<std::size_t>(i)];
        } catch (...) {
            emptyValues();
            throw;
        }
    }
    emptyValues();
    // The row needs a new place if it is new, if a resolved conflict changed its sort field, or if
    // a sort field was assigned. This is worked out before ClearEdit wipes assigned_.
    bool touchesSort = inserting || placePending_;
    placePending_ = false;
    if (sort_)
        for (const SortSpec::Part& part : sort_->parts)
            if (assigned_[static_cast<std::size_t>(part.column)]) touchesSort = true;
    ClearEdit();
    modified_ = false;
    SetState(TDataSetState::dsBrowse);
    const int before = current_;
    if (sort_ && touchesSort) PlaceCurrentRow();
    // A row that moved shifts the positions of those between its old and new place, so views are
    // told to reread everything.
    if (current_ == before)
        Notify(TDataEvent::RowChanged, current_);
    else
        Notify(TDataEvent::Reset);
    if (AfterPost) AfterPost(*this);
}

void TDataSet::Delete() {
    CheckEditable();
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        throw DataSetError(QStringLiteral("Skup podataka '%1' je prazan: nema zapisa za brisanje").arg(name_));
    if (state_ == TDataSetState::dsEdit) Cancel();
    if (BeforeDelete) BeforeDelete(*this);
    // Runs before order_ is touched: if it throws, the row stays in view.
    InternalDelete();
    const int row = current_;
    Notify(TDataEvent::RowRemoving, row);
    order_.erase(order_.begin() + row);
    // The following row slides into the gap and becomes current. After deleting the last of five
    // rows, position 4, the cursor goes to 3.
    current_ = order_.empty() ? -1 : std::min(row, RowCount() - 1);
    bof_ = eof_ = order_.empty();
    Notify(TDataEvent::RowRemoved, row);
    Notify(TDataEvent::RecordChange, current_);
    if (AfterDelete) AfterDelete(*this);
    if (AfterScroll) AfterScroll(*this);
}

void TDataSet::ResolveConflict(const UpdateConflictError& conflict, TConflictChoice choice) {
    if (&conflict.DataSet() != this || current_ < 0 || state_ == TDataSetState::dsInsert) return;
    const int phys = static_cast<int>(order_[static_cast<std::size_t>(current_)]);
    bool sortChanged = false;
    for (const TFieldConflict& c : conflict.Conflicts()) {
        TField* field = FindField(c.fieldName);
        if (!field) continue;
        // The other side's value becomes the stored one under either choice, and FieldOldValue
        // returns it from now on. The choice decides whether the user's own pending value is
        // dropped as well.
        StoreAt(*field, phys, c.theirs);
        if (sort_)
            for (const SortSpec::Part& part : sort_->parts)
                if (part.column == field->Index()) sortChanged = true;
        const auto i = static_cast<std::size_t>(field->Index());
        if (choice == TConflictChoice::TakeTheirs && Editing() && assigned_[i]) {
            assigned_[i] = false;
            editValues_[i] = QVariant();
            assignedList_.erase(std::remove(assignedList_.begin(), assignedList_.end(), static_cast<int>(i)),
                                assignedList_.end());
            if (assignedList_.empty()) modified_ = false;
        }
        Notify(TDataEvent::FieldChange, current_, field);
    }
    // A row out of its sorted place would also mislead where later posts place theirs.
    if (sortChanged && Editing()) {
        // The row keeps its position while it is being edited; Post sees the flag and places it.
        placePending_ = true;
    } else if (sortChanged) {
        const int before = current_;
        PlaceCurrentRow();
        if (current_ != before) {
            Notify(TDataEvent::Reset);
            return;
        }
    }
    Notify(TDataEvent::RowChanged, current_);
}

void TDataSet::CheckBrowseMode() {
    if (!Editing()) return;
    // Sources may still assign fields here, so modified_ is tested afterwards. An edit without
    // changes is cancelled, which spares a write and removes an untouched new row.
    UpdateRecord();
    if (modified_)
        Post();
    else
        Cancel();
}

// --- sorting ----------------------------------------------------------------

SortSpec TDataSet::ParseSort(const QString& text) const {
    // Reads a comma-separated list of field names, each with an optional ASC or DESC in any case:
    // "Name DESC, ID" gives Name descending, then ID ascending. Empty items are skipped; a
    // different second word, a third word or an unknown field throws.
    SortSpec spec;
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList words = item.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        bool descending = false;
        if (words.size() == 2 && words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
            descending = true;
        else if (words.size() != 1 &&
                 !(words.size() == 2 && words[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0))
            throw DataSetError(QStringLiteral("Neispravan redosled sortiranja '%1'").arg(item.trimmed()));
        spec.parts.push_back({FieldByName(words[0]).Index(), descending});
    }
    return spec;
}

void TDataSet::SetSortedFields(const QString& fields) {
    if (!Active()) {
        // Kept unparsed, since the fields may not exist yet; a mistake in the text shows up at
        // Open.
        sortedFields_ = fields;
        return;
    }
    // Parsed before anything changes, so a bad text throws with the old order and a pending edit
    // intact.
    SortSpec spec = ParseSort(fields);
    CheckBrowseMode();
    sortedFields_ = fields;
    sort_ = spec.parts.empty() ? nullptr : std::make_unique<SortSpec>(std::move(spec));
    SortRows();
    Notify(TDataEvent::Reset);
}

void TDataSet::SortRows() {
    // The cursor is remembered by physical row, so it stays on the same record when positions
    // change.
    const std::uint32_t currentPhys = current_ >= 0 ? order_[static_cast<std::size_t>(current_)] : 0;
    if (!sort_) {
        // Physical numbers grow as rows are added, so sorting them brings back the load order,
        // with later inserts at the end.
        std::sort(order_.begin(), order_.end());
    } else {
        // The keys made while the rows were loaded, if they are of these rows.
        std::unique_ptr<RowKeys> keys = std::move(loadKeys_);
        if (!keys || keys->Count() != order_.size()) {
            keys = std::make_unique<RowKeys>(sort_->parts);
            keys->Reserve(order_.size());
            for (const std::uint32_t phys : order_) keys->Add(*store_, phys);
        }
        keys->Sort(order_);
    }
    if (current_ >= 0)
        current_ = static_cast<int>(std::find(order_.begin(), order_.end(), currentPhys) - order_.begin());
}

void TDataSet::PlaceCurrentRow() {
    // The other rows keep their order, so only this one moves: a full sort of a
    // large dataset for every saved row would cost far more than the save.
    const auto at = static_cast<std::size_t>(current_);
    // Needs sort_ set and a valid current row. The row is taken out first, so the search runs over
    // the others: with order_ 4, 7, 2, 9 and row 7 current, place 3 among 4, 2, 9 gives 4, 2, 9, 7
    // and current_ 3.
    const std::uint32_t phys = order_[at];
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(at));
    const std::size_t place = RowKeys(sort_->parts).Place(*store_, order_, phys);
    order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(place), phys);
    current_ = static_cast<int>(place);
}

// --- random access ----------------------------------------------------------

QVariant TDataSet::CellValue(int row, const TField& field) const {
    if (!Active() || row < 0 || row >= RowCount()) return {};
    return ValueAt(row, field);
}

bool TDataSet::CellIsNull(int row, const TField& field) const {
    const QVariant v = CellValue(row, field);
    return !v.isValid() || v.isNull();
}

QString TDataSet::CellText(int row, const TField& field) const {
    if (!Active() || row < 0 || row >= RowCount()) return {};
    // Field reads go through FieldValue, which honours the override, so the text of another row is
    // had without moving the cursor or raising scroll events.
    ReadRowGuard guard(*this, row);
    return field.DisplayText();
}

// --- controls ---------------------------------------------------------------

void TDataSet::DisableControls() { ++disableCount_; }

void TDataSet::EnableControls() {
    // Calls may nest, and a surplus one is ignored. The call that brings the count to zero sends a
    // single Reset in place of the events held back.
    if (disableCount_ == 0) return;
    if (--disableCount_ == 0) Notify(TDataEvent::Reset);
}

void TDataSet::AttachSource(TDataSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void TDataSet::DetachSource(TDataSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void TDataSet::Notify(TDataEvent event, int row, TField* field) {
    // Silences the sources only; callbacks such as AfterScroll and OnStateChange are called
    // directly and still fire while controls are disabled.
    if (disableCount_ > 0) return;
    const std::vector<TDataSource*> sources = sources_;
    for (TDataSource* source : sources)
        if (std::find(sources_.begin(), sources_.end(), source) != sources_.end()) source->DataEvent(event, row, field);
}

}  // namespace ovintra::db
