// Two users on one table, each with its own connection and dataset: a post or
// delete goes through only while the columns it writes (or, for a delete, the
// row) still hold what that user read; other columns merge; rows stored in a
// form this program reads differently never block an edit.

#include "PersonTableFixture.h"
#include "TestDatabase.h"

#include "platform/db/TZQuery.h"
#include "platform/db/UpdateConflict.h"

#include <QCoreApplication>
#include <QStringList>

#include <gmock/gmock.h>

using namespace ovintra::db;
using ::testing::HasSubstr;

namespace {

class UpdateConflictTest : public ovintra::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        connA = NewConnection();
        connB = NewConnection();
        ovintra::test::CreatePersonTables(*connA);
        connA->ExecSQL(
            "INSERT INTO person (lastname, firstname, active, salary, birthdate, kids) "
            "VALUES ('Petrović', 'Marko', 'Y', 1234.56, '1990-05-17', 2)");
        a = MakeQuery(*connA);
        b = MakeQuery(*connB);
    }

    static std::unique_ptr<TZQuery> MakeQuery(TZConnection& conn) {
        auto q = ovintra::test::NewPersonQuery(conn, false);
        q->SetSQL("SELECT * FROM person");
        q->Open();
        return q;
    }

    QVariant Stored(const QString& column) {
        return ovintra::test::FirstCellText(*connA, "SELECT " + column + " FROM person");
    }

    static void Write(TZQuery& q, const QString& field, const QVariant& value) {
        q.Edit();
        q.FieldByName(field).SetValue(value);
        q.Post();
    }

    std::unique_ptr<TZConnection> connA, connB;
    std::unique_ptr<TZQuery> a, b;
};

TEST_P(UpdateConflictTest, SameFieldIsRefusedWithBothValuesAndTheEditKept) {
    Write(*b, "lastname", "Jovanović");
    a->Edit();
    a->FieldByName("lastname").SetValue("Janković");
    a->FieldByName("firstname").SetValue("Petar");
    try {
        a->Post();
        FAIL() << "the other user's last name was overwritten";
    } catch (const UpdateConflictError& e) {
        EXPECT_EQ(&e.DataSet(), a.get());
        EXPECT_EQ(e.Action(), TConflictAction::Post);
        ASSERT_EQ(e.Conflicts().size(), 1u);  // the first name was not changed by the other user
        EXPECT_EQ(e.Conflicts()[0].fieldName, "lastname");
        EXPECT_EQ(e.Conflicts()[0].theirs.toString(), "Jovanović");
        EXPECT_EQ(e.Conflicts()[0].mine.toString(), "Janković");
        EXPECT_THAT(e.message().toStdString(), HasSubstr("Prezime: drugi korisnik je upisao „Jovanović“"));
        EXPECT_THAT(e.message().toStdString(), HasSubstr("vi ste uneli „Janković“"));
    }
    EXPECT_EQ(a->State(), TDataSetState::dsEdit);
    EXPECT_EQ(a->FieldByName("lastname").AsString(), "Janković");
    EXPECT_EQ(Stored("lastname").toString(), "Jovanović");
    EXPECT_EQ(Stored("firstname").toString(), "Marko");  // nothing of A's post was written
}

TEST_P(UpdateConflictTest, BothChoicesAfterAConflict) {
    for (const TConflictChoice choice : {TConflictChoice::TakeTheirs, TConflictChoice::KeepMine}) {
        SCOPED_TRACE(choice == TConflictChoice::TakeTheirs ? "take theirs" : "keep mine");
        Write(*b, "lastname", "Jovanović");
        a->Edit();
        a->FieldByName("lastname").SetValue("Janković");
        a->FieldByName("kids").SetValue(3);
        try {
            a->Post();
            FAIL() << "no conflict";
        } catch (const UpdateConflictError& e) {
            a->ResolveConflict(e, choice);
        }
        ASSERT_EQ(a->State(), TDataSetState::dsEdit);
        if (choice == TConflictChoice::TakeTheirs) {
            EXPECT_EQ(a->FieldByName("lastname").AsString(), "Jovanović");
            EXPECT_TRUE(a->Modified());  // the number of children is still to be stored
        } else {
            EXPECT_EQ(a->FieldByName("lastname").AsString(), "Janković");
        }
        a->Post();
        EXPECT_EQ(Stored("lastname").toString(), choice == TConflictChoice::TakeTheirs ? "Jovanović" : "Janković");
        EXPECT_EQ(Stored("kids").toString(), "3");
        // Back to a common start for the next choice.
        connA->ExecSQL("UPDATE person SET lastname = 'Petrović', kids = 2");
        b->Close();
        b->Open();
        a->Close();
        a->Open();
    }
}

// The other user's value of a sort column, once taken, puts the row where a sort
// would: by the next post while editing, at once when the dataset is browsing.
TEST_P(UpdateConflictTest, ATakenSortValueMovesTheRowToItsPlace) {
    connA->ExecSQL("INSERT INTO person (lastname, firstname, active, kids) VALUES ('Nikolić', 'Ana', 'Y', 1)");
    a->Close();
    a->Open();
    a->SetSortedFields("lastname");
    auto lastNames = [&] {
        QStringList names;
        for (a->First(); !a->Eof(); a->Next()) names << a->FieldByName("lastname").AsString();
        return names;
    };
    ASSERT_EQ(lastNames(), QStringList({"Nikolić", "Petrović"}));
    b->Close();
    b->Open();
    ASSERT_TRUE(b->Locate("lastname", "Petrović"));
    Write(*b, "lastname", "Antić");

    ASSERT_TRUE(a->Locate("lastname", "Petrović"));
    a->Edit();
    a->FieldByName("lastname").SetValue("Janković");
    a->FieldByName("kids").SetValue(3);
    try {
        a->Post();
        FAIL() << "no conflict";
    } catch (const UpdateConflictError& e) {
        a->ResolveConflict(e, TConflictChoice::TakeTheirs);
    }
    a->Post();  // writes the number of children only
    EXPECT_EQ(a->FieldByName("lastname").AsString(), "Antić");
    EXPECT_EQ(a->RecNo(), 1);
    EXPECT_EQ(lastNames(), QStringList({"Antić", "Nikolić"}));

    ASSERT_TRUE(b->Locate("lastname", "Antić"));
    Write(*b, "lastname", "Zorić");
    ASSERT_TRUE(a->Locate("lastname", "Antić"));
    try {
        a->Delete();
        FAIL() << "a row changed meanwhile was deleted unseen";
    } catch (const UpdateConflictError& e) {
        a->ResolveConflict(e, TConflictChoice::TakeTheirs);
    }
    EXPECT_EQ(a->FieldByName("lastname").AsString(), "Zorić");
    EXPECT_EQ(a->RecNo(), 2);
    EXPECT_EQ(lastNames(), QStringList({"Nikolić", "Zorić"}));
}

TEST_P(UpdateConflictTest, DifferentFieldsMerge) {
    Write(*b, "firstname", "Petar");
    Write(*a, "lastname", "Janković");
    EXPECT_EQ(Stored("lastname").toString(), "Janković");
    EXPECT_EQ(Stored("firstname").toString(), "Petar");
    // Both wrote the same value: nothing to choose.
    Write(*b, "kids", 5);
    Write(*a, "kids", 5);
    EXPECT_EQ(Stored("kids").toString(), "5");
}

TEST_P(UpdateConflictTest, EveryKindOfColumnIsCompared) {
    struct Case {
        const char* field;
        QVariant theirs;
        QVariant mine;
    };
    const Case cases[] = {
        {"salary", 1234.57, 2000.0},
        {"birthdate", QDate(1990, 5, 18), QDate(1991, 1, 1)},
        {"firstname", QVariant(), "Petar"},  // B cleared it
        {"kids", 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        b->Close();
        b->Open();
        a->Close();
        a->Open();
        Write(*b, c.field, c.theirs);
        a->Edit();
        a->FieldByName(c.field).SetValue(c.mine);
        EXPECT_THROW(a->Post(), UpdateConflictError);
        a->Cancel();
    }
    // From null: A read none, B stored one.
    Write(*b, "firstname", QVariant());
    a->Close();
    a->Open();
    b->Close();
    b->Open();
    Write(*b, "firstname", "Ana");
    a->Edit();
    a->FieldByName("firstname").SetValue("Petar");
    EXPECT_THROW(a->Post(), UpdateConflictError);
}

TEST_P(UpdateConflictTest, RowsStoredInAnotherFormDoNotBlockAnEdit) {
    // What this program reads as the value it compares, stored as the engine
    // would not give it back: a date with a time, a text stored as bytes, a
    // zero date on MySQL.
    if (engine() == Engine::SQLite) {
        connA->ExecSQL("UPDATE person SET birthdate = '1990-05-17 00:00:00', lastname = CAST('Petrović' AS BLOB)");
    } else {
        connA->ExecSQL("SET SESSION sql_mode = ''");
        connA->ExecSQL("UPDATE person SET birthdate = '0000-00-00'");
    }
    a->Close();
    a->Open();
    a->Edit();
    a->FieldByName("birthdate").SetValue(QDate(1990, 5, 20));
    a->FieldByName("lastname").SetValue("Janković");
    a->Post();
    EXPECT_EQ(Stored("birthdate").toString(), "1990-05-20");
    EXPECT_EQ(Stored("lastname").toString(), "Janković");
    // The same row again: delete goes through as well.
    a->Delete();
    EXPECT_EQ(Stored("personid").toString(), "<no row>");
}

TEST_P(UpdateConflictTest, DeleteOfAChangedRowAsksAgain) {
    Write(*b, "salary", 99.5);
    try {
        a->Delete();
        FAIL() << "a row changed meanwhile was deleted unseen";
    } catch (const UpdateConflictError& e) {
        EXPECT_EQ(e.Action(), TConflictAction::Delete);
        ASSERT_EQ(e.Conflicts().size(), 1u);
        EXPECT_EQ(e.Conflicts()[0].theirsText, "99.50");
        EXPECT_THAT(e.message().toStdString(), HasSubstr("Zapis nije obrisan"));
        EXPECT_EQ(Stored("salary").toString(), "99.5");
        a->ResolveConflict(e, TConflictChoice::TakeTheirs);
        EXPECT_DOUBLE_EQ(a->FieldByName("salary").AsFloat(), 99.5);
    }
    EXPECT_EQ(a->RecordCount(), 1);
    a->Delete();  // now it has seen the values
    EXPECT_EQ(Stored("personid").toString(), "<no row>");
    // A row the other user deleted: the clear error of before.
    b->Edit();
    b->FieldByName("lastname").SetValue("X");
    try {
        b->Post();
        FAIL();
    } catch (const UpdateConflictError&) {
        FAIL() << "a deleted row is not a conflict";
    } catch (const DataSetError& e) {
        EXPECT_THAT(e.message().toStdString(), HasSubstr("obrisao ga je drugi korisnik"));
    }
}

OVINTRA_INSTANTIATE_ENGINES(UpdateConflictTest);

// The same two clerks on two nodes of the cluster the test command starts
// (OVINTRA_TEST_GALERA, a URL listing the nodes).
class GaleraUpdateConflictTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString cluster = qEnvironmentVariable("OVINTRA_TEST_GALERA");
        if (cluster.isEmpty()) {
            if (!qEnvironmentVariableIsEmpty("OVINTRA_REQUIRE_GALERA"))
                FAIL() << "no cluster (OVINTRA_TEST_GALERA unset)";
            GTEST_SKIP() << "no cluster (OVINTRA_TEST_GALERA unset)";
        }
        // mysql://user@h1:p1,h2:p2,h3:p3/ -> one URL per node
        const qsizetype at = cluster.indexOf(u'@'), slash = cluster.indexOf(u'/', at);
        const QStringList hosts = cluster.mid(at + 1, slash - at - 1).split(u',');
        ASSERT_GE(hosts.size(), 2);
        const QString database = QStringLiteral("clerks_%1").arg(QCoreApplication::applicationPid());
        const auto node = [&](int n, const QString& db) { return cluster.left(at + 1) + hosts[n] + u'/' + db; };
        {
            auto admin = TZConnection::FromUrl(node(0, QString()));
            admin->ExecSQL("DROP DATABASE IF EXISTS " + database);
            admin->ExecSQL("CREATE DATABASE " + database + " DEFAULT CHARACTER SET cp1250");
        }
        {
            // The second node may not have applied the new database yet: a causal read waits for it.
            auto probe = TZConnection::FromUrl(node(1, QString()));
            probe->ExecSQL("SET SESSION wsrep_sync_wait = 15");
            probe
                ->OpenCursor("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :n",
                             {{"n", database}})
                ->Next();
        }
        connA = TZConnection::FromUrl(node(0, database));
        connB = TZConnection::FromUrl(node(1, database));
        // Each node's reads and writes wait until it has applied what the cluster
        // committed before, so the clerks see each other's posts in order.
        for (TZConnection* c : {connA.get(), connB.get()}) c->ExecSQL("SET SESSION wsrep_sync_wait = 7");
        connA->ExecSQL(
            "CREATE TABLE person (personid BIGINT AUTO_INCREMENT PRIMARY KEY, lastname VARCHAR(30), "
            "firstname VARCHAR(20)) ENGINE=InnoDB DEFAULT CHARSET cp1250");
        connA->ExecSQL("INSERT INTO person (lastname, firstname) VALUES ('Petrović', 'Marko')");
        dropOn = node(0, QString());
        dropName = database;
        for (auto* q : {&a, &b}) {
            *q = std::make_unique<TZQuery>(q == &a ? connA.get() : connB.get());
            (*q)->SetName("PersonZQ");
            (*q)->AddField<TLargeintField>("personid");
            (*q)->AddField<TStringField>("lastname", 30).SetDisplayLabel("Prezime");
            (*q)->AddField<TStringField>("firstname", 20).SetDisplayLabel("Ime");
            (*q)->SetSQL("SELECT * FROM person");
            (*q)->Open();
        }
    }
    void TearDown() override {
        a.reset();
        b.reset();
        connA.reset();
        connB.reset();
        if (!dropOn.isEmpty()) TZConnection::FromUrl(dropOn)->ExecSQL("DROP DATABASE IF EXISTS " + dropName);
    }
    static void Write(TZQuery& q, const char* field, const QString& value) {
        q.Edit();
        q.FieldByName(field).SetAsString(value);
        q.Post();
    }
    QString Stored(const char* column) {
        auto c = connA->OpenCursor(QStringLiteral("SELECT %1 FROM person").arg(QLatin1String(column)));
        if (!c->Next()) return {};
        const auto t = c->Text(0);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    }
    std::unique_ptr<TZConnection> connA, connB;
    std::unique_ptr<TZQuery> a, b;
    QString dropOn, dropName;
};

TEST_F(GaleraUpdateConflictTest, TwoNodesTheSameFieldIsAConflictDifferentFieldsMerge) {
    Write(*b, "lastname", "Jovanović");
    a->Edit();
    a->FieldByName("lastname").SetAsString("Janković");
    try {
        a->Post();
        FAIL() << "the other node's last name was overwritten";
    } catch (const UpdateConflictError& e) {
        ASSERT_EQ(e.Conflicts().size(), 1u);
        EXPECT_EQ(e.Conflicts()[0].theirs.toString(), "Jovanović");
        a->ResolveConflict(e, TConflictChoice::KeepMine);
    }
    a->Post();  // written over knowingly
    EXPECT_EQ(Stored("lastname"), "Janković");
    Write(*b, "firstname", "Petar");  // B read A's last name? It does not matter: B writes only the first name
    EXPECT_EQ(Stored("lastname"), "Janković");
    EXPECT_EQ(Stored("firstname"), "Petar");
}

}  // namespace
