#pragma once

// A post or delete refused because another user changed the row since this one
// read it. It names the columns that differ and carries their values, so the
// caller can let the user take the other values or write over them knowingly
// (TDataSet::ResolveConflict).

#include "platform/Export.h"
#include "platform/db/DatabaseError.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace ovintra::db {

class TDataSet;

struct TFieldConflict {
    QString fieldName;
    QString displayLabel;
    QVariant read;       // what this user read
    QVariant theirs;     // what the row holds now
    QVariant mine;       // what this user wanted to store; invalid for a delete
    QString theirsText;  // the values as the field shows them, for messages
    QString mineText;
};

enum class TConflictAction { Post, Delete };

class OV_EXPORT UpdateConflictError : public DataSetError {
public:
    UpdateConflictError(TDataSet& dataSet, TConflictAction action, std::vector<TFieldConflict> conflicts);

    TDataSet& DataSet() const { return *dataSet_; }
    TConflictAction Action() const { return action_; }
    const std::vector<TFieldConflict>& Conflicts() const { return conflicts_; }

private:
    TDataSet* dataSet_;
    TConflictAction action_;
    std::vector<TFieldConflict> conflicts_;
};

}  // namespace ovintra::db
