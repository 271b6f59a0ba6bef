#pragma once

// A dataset: a cursor over rows held in memory, with the states inactive,
// browse, edit and insert. Rows live in the dataset's own compact storage;
// fields read and write the current row. The subclass (TZQuery) fetches the
// rows and writes posts and deletes to the database.

#include "platform/Export.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/TField.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace ovintra::db {

class TDataSource;
class RowKeys;
class RowStore;
class UpdateConflictError;
struct SortSpec;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// What a failed post does next (OnPostError).
enum class TDataAction {
    daFail,  // the failure goes on to the caller; the row stays in edit
    daRetry  // the handler changed what made it fail (never for a statement that may have run): write again
};

// What to do about another user's change found by a post or delete.
enum class TConflictChoice {
    TakeTheirs,  // show the values now stored; this user's entries for those fields are dropped
    KeepMine     // keep this user's entries; the next post or delete goes over the values now stored
};

// What a data source hears from its dataset.
enum class TDataEvent {
    StateChange,   // the state changed
    FieldChange,   // a field of the current row changed (field given)
    RecordChange,  // the cursor moved to another row
    RowChanged,    // the row at the given position was posted or cancelled
    RowInserting,  // a row is about to appear at the given position
    RowInserted,   // it appeared
    RowRemoving,   // the row at the given position is about to go
    RowRemoved,    // it went
    Reset          // opened, closed, sorted, or controls enabled again: refresh everything
};

class OV_EXPORT TDataSet {
public:
    using Event = std::function<void(TDataSet&)>;

    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    const QString& Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }

    // --- fields ---------------------------------------------------------
    // Adds a persistent field before Open; it is bound to the column of that name.
    template <class F, class... Args>
    F& AddField(const QString& fieldName, Args&&... args) {
        auto field = std::make_unique<F>(this, fieldName, std::forward<Args>(args)...);
        F& ref = *field;
        AdoptField(std::move(field));
        return ref;
    }
    const std::vector<TField*>& Fields() const { return fieldList_; }
    int FieldCount() const { return static_cast<int>(fieldList_.size()); }
    // Case-insensitive; FieldByName raises DataSetError for an unknown name.
    TField* FindField(const QString& fieldName) const;
    TField& FieldByName(const QString& fieldName) const;

    // --- state ----------------------------------------------------------
    TDataSetState State() const { return state_; }
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    void Open();
    void Close();
    void SetActive(bool active) { active ? Open() : Close(); }
    // Whether the pending edit changed a value.
    bool Modified() const { return modified_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }

    // --- navigation -----------------------------------------------------
    // Moving while editing posts a modified row and drops an unmodified one.
    void First();
    void Last();
    void Next();
    void Prior();
    // Moves by n rows; returns how far it moved.
    int MoveBy(int distance);
    // 1-based position of the current row (a new row counts where it stands); 0 when empty.
    int RecNo() const;
    void SetRecNo(int recNo);
    // Stored rows, without a new row not yet posted.
    int RecordCount() const;
    // Rows a view shows: the stored ones and a new row not yet posted.
    int RowCount() const;
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty() const;
    // Moves to the first row whose field equals the value exactly (text: same
    // letters and case, whole value). False, and the cursor stays, when none does.
    bool Locate(const QString& fieldName, const QVariant& value);

    // --- editing --------------------------------------------------------
    // Edit on an empty dataset appends.
    void Edit();
    // A new row before the current one; Append puts it at the end.
    void Insert();
    void Append();
    // A refused post leaves the row in edit with the user's values and rethrows.
    void Post();
    void Cancel();
    // In insert state it cancels the new row.
    void Delete();
    // Posts a modified row, cancels an unmodified one; nothing when browsing.
    void CheckBrowseMode();
    // Lets the attached controls write the text they hold; runs before every post.
    void UpdateRecord();
    // After an UpdateConflictError of this dataset, while its row is still the
    // current one: the row takes the values the other user stored, as read, so
    // the next post or delete checks against them. The state stays as it is.
    void ResolveConflict(const UpdateConflictError& conflict, TConflictChoice choice);
    // Puts a calculated field's value into the current row while browsing: no
    // edit, no post and no before-post checks, since nothing of the row is
    // written (a calculated field never reaches the database). Views hear that
    // the row changed. Raises for a stored field or outside browse.
    void SetCalculatedValue(TField& field, const QVariant& value);

    // --- sorting --------------------------------------------------------
    // "lastname, firstname, code", each optionally followed by ASC or DESC.
    // Text sorts without case, Serbian Latin letters after their base letters.
    // Kept after posts; empty restores the fetched order.
    const QString& SortedFields() const { return sortedFields_; }
    void SetSortedFields(const QString& fields);

    // --- random access for views (row is 0-based, the cursor does not move) ---
    QVariant CellValue(int row, const TField& field) const;
    QString CellText(int row, const TField& field) const;
    bool CellIsNull(int row, const TField& field) const;
    // 0-based position of the current row, -1 when there is none.
    int CurrentRow() const;

    // --- controls -------------------------------------------------------
    // Nesting; while disabled, data sources hear nothing. The last
    // EnableControls sends one Reset.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // --- events ---------------------------------------------------------
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, AfterInsert, OnNewRecord;
    Event BeforeEdit, AfterEdit;
    Event BeforePost, AfterPost;
    Event BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete;
    Event BeforeScroll, AfterScroll;
    Event OnStateChange;
    // A post the database refused; without a handler the failure goes on.
    std::function<TDataAction(TDataSet&, const std::exception&)> OnPostError;

    // For checks before a post.
    // Whether the pending edit assigned the field; its value may still equal the stored one.
    bool FieldAssigned(const TField& field) const {
        return Editing() && assigned_[static_cast<std::size_t>(field.Index())];
    }
    // Whether the field's value on the row the fields read is null or, for text,
    // only blanks (as QChar::isSpace tells); read in place where the text is stored.
    bool FieldIsBlank(const TField& field) const;

    // Used by TField.
    QVariant FieldValue(const TField& field) const;
    QVariant FieldOldValue(const TField& field) const;
    void SetFieldValue(TField& field, const QVariant& canonical);
    // Used by TDataSource.
    void AttachSource(TDataSource* source);
    void DetachSource(TDataSource* source);

protected:
    // The subclass's share of Open: fetch the result, make or check the fields and
    // fill the store through BeginLoad / the store's appenders.
    virtual void InternalOpen() = 0;
    virtual void InternalClose() {}
    // Writes the pending row. `values` holds the assigned fields' values (on an
    // edit the other slots are empty: those fields keep their stored value); an
    // insert may replace any of them by what the database stored, an edit only
    // the assigned ones.
    virtual void InternalPost(bool inserting, std::vector<QVariant>& values, const std::vector<bool>& assigned) = 0;
    virtual void InternalDelete() = 0;

    RowStore& Store() { return *store_; }
    // Drops fields that Open created from the result's columns.
    void ClearDefaultFields();
    bool HasPersistentFields() const { return !fieldList_.empty() && !defaultFields_; }
    void MarkDefaultFields() { defaultFields_ = true; }
    // Prepares the store for the fields: store column i holds field i.
    void BeginLoad();
    // Each row appended to the store, once its cells are set: its sort key is
    // made while they are at hand.
    void RowLoaded(int row);
    // The current row as stored, before the pending edit; null on a new row.
    QVariant StoredValue(const TField& field) const;
    bool Editing() const { return state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert; }

private:
    friend class TField;
    void AdoptField(std::unique_ptr<TField> field);
    QVariant StoredAt(const TField& field, int physical) const;
    // The value a view row shows: the pending edit's where it assigned one.
    QVariant ValueAt(int row, const TField& field) const;
    void StoreAt(const TField& field, int physical, const QVariant& value);
    void SetState(TDataSetState state);
    void Notify(TDataEvent event, int row = -1, TField* field = nullptr);
    void MoveTo(int row);  // after CheckBrowseMode
    void BeginNewRow(int position);
    void StartEdit();
    void ClearEdit();
    void DiscardNewRow();
    SortSpec ParseSort(const QString& text) const;
    void SortRows();  // keeps the current row
    // Moves the current row, its sort fields just posted, to where the sort puts it.
    void PlaceCurrentRow();
    void CheckActive() const;
    void CheckEditable() const;

    friend class ReadRowGuard;
    QString name_;
    std::vector<std::unique_ptr<TField>> fields_;
    std::vector<TField*> fieldList_;
    bool defaultFields_ = false;
    std::unique_ptr<RowStore> store_;
    std::vector<std::uint32_t> order_;  // view row -> stored row
    TDataSetState state_ = TDataSetState::dsInactive;
    int current_ = -1;   // view row
    int previous_ = -1;  // view row before an insert, to return to on cancel
    bool bof_ = true;
    bool eof_ = true;
    bool readOnly_ = false;
    bool modified_ = false;
    // Pending edit, one slot per field; a slot counts only where assigned_ is set.
    // Outside an edit every slot is empty, so starting one touches no slot.
    std::vector<QVariant> editValues_;
    std::vector<bool> assigned_;
    std::vector<int> assignedList_;     // the set slots, in order of assignment
    std::vector<QVariant> postValues_;  // what a post hands the subclass; empty outside a post
    QString sortedFields_;
    std::unique_ptr<SortSpec> sort_;
    std::unique_ptr<RowKeys> loadKeys_;  // of the rows loaded so far, for the sort that ends Open
    // The current row took another user's value of a sort column while being edited:
    // its post moves it to its place even when the post itself writes no sort column.
    bool placePending_ = false;
    mutable int readOverride_ = -1;  // stored row a view is reading, -1 for none
    int disableCount_ = 0;
    std::vector<TDataSource*> sources_;
};

}  // namespace ovintra::db
