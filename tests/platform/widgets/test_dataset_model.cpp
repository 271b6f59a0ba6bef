// The item model over a dataset, checked by Qt's model tester while the dataset
// opens, edits, inserts, deletes, sorts and closes.

#include "TestDatabase.h"

#include "platform/db/TDataSource.h"
#include "platform/db/TZQuery.h"
#include "platform/widgets/TDataSetModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace ovintra::db;
using ovintra::widgets::TDataSetModel;

namespace {

// Builds a three-row SQLite table and reads it through a chain: connection, query, data source,
// model. The tests act on the query only and then check what the model shows and which signals it
// sent. The model tester listens to the same signals throughout, so an inconsistent notification
// fails even where no test line looks for it.
class DataSetModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = TZConnection::FromUrl(ovintra::test::NewDatabaseUrl(Engine::SQLite));
        conn->Connect();
        conn->ExecSQL(
            "CREATE TABLE item (itemid INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(20) NOT NULL,"
            " price DOUBLE, hidden VARCHAR(5))");
        // Inserted out of alphabetical order, so sorting by name visibly moves rows.
        for (const char* name : {"Šljiva", "Ananas", "Breskva"})
            conn->ExecSQL("INSERT INTO item (name, price, hidden) VALUES (:n, 12.5, 'x')",
                          {{"n", QString::fromUtf8(name)}});
        query = std::make_unique<TZQuery>(conn.get());
        query->SetName("ItemZQ");
        // With itemid and hidden invisible, model column 0 is name and column 1 is price.
        query->AddField<TLargeintField>("itemid").SetVisible(false);
        query->AddField<TStringField>("name", 20).SetDisplayLabel("Naziv");
        auto& price = query->AddField<TFloatField>("price");
        price.SetDisplayLabel("Cena");
        price.SetDisplayFormat("0.00");
        query->AddField<TStringField>("hidden", 5).SetVisible(false);
        query->SetSQL("SELECT * FROM item");
        source = std::make_unique<TDataSource>(query.get());
        model = std::make_unique<TDataSetModel>(source.get());
        // Attached while the query is still closed, so it sees opening too. Fatal mode aborts the
        // program at the first broken rule.
        tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    QString Cell(int row, int column) { return model->data(model->index(row, column)).toString(); }

    // Members are destroyed in reverse order, so each object goes before the one it was built on;
    // keep this order.
    std::unique_ptr<TZConnection> conn;
    std::unique_ptr<TZQuery> query;
    std::unique_ptr<TDataSource> source;
    std::unique_ptr<TDataSetModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(DataSetModelTest, ShowsVisibleFieldsWithLabelsAndDisplayText) {
    EXPECT_EQ(model->rowCount(), 0);
    query->Open();
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Naziv");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Cena");
    EXPECT_EQ(Cell(0, 0), QString::fromUtf8("Šljiva"));
    EXPECT_EQ(Cell(0, 1), "12.50");
    // Reading another row moves nothing.
    query->Next();
    EXPECT_EQ(Cell(2, 0), "Breskva");
    // RecNo counts from 1 and CurrentRow from 0, so the second record is 2 here and 1 below.
    EXPECT_EQ(query->RecNo(), 2);
    EXPECT_EQ(model->CurrentRow(), 1);
    // A text hook sees the row being drawn, not the current one.
    query->FieldByName("name").OnGetText = [](TField& f, QString& text, bool) { text = f.AsString().toUpper(); };
    // The current record is still Ananas, so this text proves the hook was given row 0.
    EXPECT_EQ(Cell(0, 0), QString::fromUtf8("ŠLJIVA"));
    query->Close();
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(DataSetModelTest, FollowsEditsInsertsDeletesAndSorts) {
    query->Open();
    // The spies start after Open, so signals from opening are not counted.
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);

    query->Edit();
    query->FieldByName("price").SetAsFloat(3);
    EXPECT_EQ(Cell(0, 1), "3.00");  // the pending edit shows
    query->Post();
    // A lower bound, as the edit and the post may send more than one signal each.
    EXPECT_GE(changed.count(), 2);

    query->Append();
    // The row appears at Append, before any post.
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(model->rowCount(), 4);
    query->FieldByName("name").SetAsString("Dunja");
    EXPECT_EQ(Cell(3, 0), "Dunja");
    // Cancelling drops the unposted row, 4 back to 3, as a row removal.
    query->Cancel();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(model->rowCount(), 3);

    query->SetSortedFields("name");
    // Sorting is announced as one reset, not as row moves.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(Cell(0, 0), "Ananas");
    EXPECT_EQ(Cell(2, 0), QString::fromUtf8("Šljiva"));

    query->First();
    query->Delete();
    // The spy's count is cumulative: one from the cancel and one from this delete of Ananas.
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(Cell(0, 0), "Breskva");
}

TEST_F(DataSetModelTest, DisabledControlsKeepTheModelConsistentUntilOneReset) {
    query->Open();
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    query->DisableControls();
    query->Append();
    query->FieldByName("name").SetAsString("Višnja");
    query->Post();
    query->Delete();
    query->Delete();
    // The dataset has gone through 3 + 1 - 2 = 2 rows, but views have heard nothing yet, so the
    // model must keep answering with the old count.
    EXPECT_EQ(model->rowCount(), 3);  // unchanged until enabled
    EXPECT_EQ(inserted.count(), 0);
    query->EnableControls();
    // A single reset stands in for all the changes held back.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model->rowCount(), 2);
}

}  // namespace
