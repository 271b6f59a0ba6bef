/*
 * Turns a post or delete that met another user's change into a question and carries out the
 * answer. AskUpdateConflict asks once and passes the choice to the dataset; ResolveUpdateConflict
 * repeats the post or delete as long as the user chooses to write over and a newer conflict is
 * thrown. During a repeated delete a per-thread pointer marks the dataset, and
 * DeleteConfirmedByConflict compares against it, so code running inside that Delete on the same
 * thread can tell that the question has been answered.
 */
#include "host/UpdateConflicts.h"

#include "host/MessageBoxes.h"
#include "platform/db/TDataSet.h"
#include "platform/db/UpdateConflict.h"

#include <optional>

namespace ovintra::host {

namespace {

thread_local const db::TDataSet* confirmedDelete = nullptr;

// Restores the previous mark on destruction, so nested deletes unwind in order and a Delete that
// throws leaves no mark behind.
class TConfirmedDelete {
public:
    explicit TConfirmedDelete(const db::TDataSet& dataSet) : saved_(confirmedDelete) { confirmedDelete = &dataSet; }
    ~TConfirmedDelete() { confirmedDelete = saved_; }
    TConfirmedDelete(const TConfirmedDelete&) = delete;
    TConfirmedDelete& operator=(const TConfirmedDelete&) = delete;

private:
    const db::TDataSet* saved_;
};

}  // namespace

TConflictAnswer AskUpdateConflict(const db::UpdateConflictError& conflict) {
    db::TDataSet& dataSet = conflict.DataSet();
    TMessageBoxRequest request;
    request.type = TMsgDlgType::Warning;
    if (conflict.Action() == db::TConflictAction::Delete) {
        request.text = conflict.message() + QStringLiteral("\n\nDa li ipak želite da obrišete zapis?");
        request.buttons = TMsgDlgButtons::YesNo;
        request.yesCaption = QStringLiteral("Obriši");
        request.noCaption = QStringLiteral("Ne briši");
        if (MessageDlg(request) == TModalResult::Yes) {
            dataSet.ResolveConflict(conflict, db::TConflictChoice::KeepMine);
            return TConflictAnswer::WriteOver;
        }
        // Every answer but Yes lands here, so a dismissed box never deletes.
        dataSet.ResolveConflict(conflict, db::TConflictChoice::TakeTheirs);
        return TConflictAnswer::TakeTheirs;
    }
    request.text = conflict.message() +
                   QStringLiteral(
                       "\n\n„Preuzmi njegove“ prikazuje vrednosti drugog korisnika (ostale vaše izmene "
                       "ostaju), „Upiši moje“ upisuje vaše vrednosti preko njegovih, „Otkaži“ nastavlja izmenu.");
    request.buttons = TMsgDlgButtons::YesNoCancel;
    request.yesCaption = QStringLiteral("Preuzmi njegove");
    request.noCaption = QStringLiteral("Upiši moje");
    switch (MessageDlg(request)) {
    // Here Yes means taking the other user's values, the reverse of the delete question above.
    case TModalResult::Yes:
        dataSet.ResolveConflict(conflict, db::TConflictChoice::TakeTheirs);
        return TConflictAnswer::TakeTheirs;
    case TModalResult::No:
        dataSet.ResolveConflict(conflict, db::TConflictChoice::KeepMine);
        return TConflictAnswer::WriteOver;
    default: return TConflictAnswer::KeepEditing;
    }
}

void ResolveUpdateConflict(const db::UpdateConflictError& first) {
    // Keeps a copy of the newest conflict, because the caught exception ends with its handler
    // while the next round still reads it.
    std::optional<db::UpdateConflictError> again;
    const db::UpdateConflictError* conflict = &first;
    for (;;) {
        if (AskUpdateConflict(*conflict) != TConflictAnswer::WriteOver) return;
        db::TDataSet& dataSet = conflict->DataSet();
        try {
            if (conflict->Action() == db::TConflictAction::Delete) {
                TConfirmedDelete confirmed(dataSet);
                dataSet.Delete();
            } else {
                dataSet.Post();
            }
            return;
        } catch (const db::UpdateConflictError& next) {
            again.emplace(next);
            conflict = &*again;
        }
    }
}

bool DeleteConfirmedByConflict(const db::TDataSet& dataSet) { return confirmedDelete == &dataSet; }

}  // namespace ovintra::host
