// Every field of the data module's datasets against the schema description of the
// table it is stored in: a field the table cannot hold (another kind, wider than
// its column) or a column that must be filled while the module may leave it empty
// shows here, before any database is involved.

#include "hostdb/HostSchema.h"
#include "hresources/data/HResourcesDMUnit.h"

#include <gtest/gtest.h>

using namespace ovintra;
using hostdb::Kind;

namespace {

bool Holds(const db::TField& field, Kind kind) {
    switch (field.DataType()) {
    case db::TFieldType::ftString: return kind == Kind::Text || kind == Kind::Memo;
    case db::TFieldType::ftSmallint: return kind == Kind::Int16;
    case db::TFieldType::ftInteger: return kind == Kind::Int32;
    case db::TFieldType::ftLargeint: return kind == Kind::Int64;
    case db::TFieldType::ftFloat: return kind == Kind::Double;
    case db::TFieldType::ftDate: return kind == Kind::Date || kind == Kind::DateTime;
    case db::TFieldType::ftBoolean: return kind == Kind::Boolean;
    case db::TFieldType::ftBlob: return kind == Kind::Blob;
    }
    return false;
}

}  // namespace

TEST(FieldsAgainstSchema, EveryStoredFieldHasItsColumnsKindWidthAndNeed) {
    hresources::THResourcesDM dm;
    int checked = 0;
    for (db::TZQuery* query : dm.DataSets()) {
        if (query->UpdateTable().isEmpty()) continue;
        SCOPED_TRACE(query->Name().toStdString());
        const hostdb::Table& table = hostdb::HostTable(query->UpdateTable());
        for (const db::TField* field : query->Fields()) {
            SCOPED_TRACE(field->FieldName().toStdString());
            const hostdb::Column* column = table.column(field->FieldName());
            if (!column) {
                // Only what the dataset's own statement computes is not a column.
                EXPECT_TRUE(query->SQL().contains(" AS " + field->FieldName())) << "no such column";
                continue;
            }
            EXPECT_TRUE(Holds(*field, column->kind));
            if (column->kind == Kind::Text) {
                EXPECT_EQ(field->Size(), column->width);
            }
            // A column the database refuses empty, and that has no default of its own,
            // is one the module must ask for.
            if (column->required && !column->hasDefault && !column->key) {
                EXPECT_TRUE(field->Required()) << "the table refuses this column empty";
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 80) << "the datasets were not all checked";
}
