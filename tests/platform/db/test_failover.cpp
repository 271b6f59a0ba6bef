// Posts that meet a lock, a lost reply, a killed server and a cluster that loses
// a node or cuts one off: each is reported at most once and stored exactly once.
// The cluster is the test command's private 3-node Galera cluster
// (OVINTRA_TEST_GALERA, OVINTRA_TEST_GALERA_DIR); the tests here take it in turn.

#include "PrivateMariaDb.h"
#include "TestDatabase.h"

#include "platform/db/TZConnection.h"
#include "platform/db/TZQuery.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <csignal>
#include <thread>

using namespace ovintra::db;
using ::testing::HasSubstr;

namespace {

std::int64_t scalar(TZConnection& c, const QString& sql, const Params& params = {}) {
    auto cur = c.OpenCursor(sql, params);
    EXPECT_TRUE(cur->Next());
    return cur->Int64(0);
}

// A fresh database on the test server, reached with a short read timeout (3 s: lock waits of 1 s).
QString freshServerDatabase(const QString& server, int timeout = 3) {
    return ovintra::test::NewServerDatabaseUrl(server, timeout);
}

// A table of names whose insert sleeps `seconds` when the name asks for it, so a
// reply can be made to come later than the client waits.
void createNames(TZConnection& c) {
    c.ExecSQL(
        "CREATE TABLE names (namesid BIGINT AUTO_INCREMENT PRIMARY KEY, n VARCHAR(40) NOT NULL) "
        "ENGINE=InnoDB DEFAULT CHARSET=cp1250");
    c.ExecSQL(
        "CREATE TRIGGER names_slow BEFORE INSERT ON names FOR EACH ROW "
        "SET @slept = IF(NEW.n LIKE 'slow%', SLEEP(4), 0)");
}

std::unique_ptr<TZQuery> namesQuery(TZConnection& c) {
    auto q = std::make_unique<TZQuery>(&c);
    q->SetSQL("SELECT namesid, n FROM names ORDER BY namesid");
    q->Open();
    return q;
}

// ---------------------------------------------------------------- one server

TEST(LostReply, APostBlockedByALockIsReportedOnceAndStoredOnce) {
    OVINTRA_REQUIRE_ENGINE(Engine::MySQL);
    const QString url = freshServerDatabase(qEnvironmentVariable("OVINTRA_TEST_MYSQL"));
    auto clerk = TZConnection::FromUrl(url);
    createNames(*clerk);
    auto q = namesQuery(*clerk);

    // A backup's read lock, held longer than the clerk's read timeout (3 s).
    auto backup = TZConnection::FromUrl(url);
    backup->ExecSQL("FLUSH TABLES WITH READ LOCK");
    std::thread release([&] {
        QThread::msleep(3500);
        backup->ExecSQL("UNLOCK TABLES");
    });
    q->Append();
    q->FieldByName("n").SetAsString("Petrović");
    const DatabaseError e = ovintra::test::Thrown([&] { q->Post(); });
    release.join();
    EXPECT_TRUE(e.lockWait()) << e.message().toStdString();
    EXPECT_FALSE(e.connectionLost());
    EXPECT_EQ(q->State(), TDataSetState::dsInsert);
    EXPECT_EQ(q->FieldByName("n").AsString(), "Petrović");

    q->Post();
    EXPECT_EQ(scalar(*clerk, "SELECT COUNT(*) FROM names"), 1);
}

TEST(LostReply, AnInsertWhoseReplyWasLostIsFoundNotStoredAgain) {
    OVINTRA_REQUIRE_ENGINE(Engine::MySQL);
    const QString url = freshServerDatabase(qEnvironmentVariable("OVINTRA_TEST_MYSQL"));
    auto clerk = TZConnection::FromUrl(url);
    createNames(*clerk);
    // An equal row stored before is not the one this post stored.
    ConnectionSettings patient = ConnectionSettings::Parse(url);
    patient.timeoutSeconds = 10;
    TZConnection(patient).ExecSQL("INSERT INTO names (n) VALUES ('slow Đorđević')");
    auto q = namesQuery(*clerk);

    // The server takes 4 s, the client waits 3 s: the insert lands after the client gave up.
    q->Append();
    q->FieldByName("n").SetAsString("slow Đorđević");
    QElapsedTimer clock;
    clock.start();
    try {
        q->Post();
        ADD_FAILURE() << "the post should have lost its reply";
    } catch (const OutcomeUnknownError& e) {
        EXPECT_TRUE(e.connectionLost());
        EXPECT_THAT(e.message().toStdString(), HasSubstr("Nije poznato"));
    }
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(q->State(), TDataSetState::dsInsert);
    QThread::msleep(1500);  // the server finishes meanwhile

    // The next post finds the row the first one stored and takes its key.
    q->Post();
    EXPECT_EQ(q->State(), TDataSetState::dsBrowse);
    auto check = TZConnection::FromUrl(url);
    EXPECT_EQ(scalar(*check, "SELECT COUNT(*) FROM names"), 2);
    EXPECT_EQ(q->FieldByName("namesid").AsInteger(), scalar(*check, "SELECT MAX(namesid) FROM names"));
    EXPECT_EQ(q->RecordCount(), 2);
}

TEST(LostReply, AServerKilledMidPostAndRestartedStoresTheRowOnce) {
    OVINTRA_REQUIRE_ENGINE(Engine::MySQL);
    ovintra::test::TPrivateMariaDb server;
    ASSERT_TRUE(server.Start());
    const QString url = freshServerDatabase(server.Url(), 10);
    auto clerk = TZConnection::FromUrl(url);
    createNames(*clerk);
    auto cur = clerk->OpenCursor("SELECT @@pid_file");
    ASSERT_TRUE(cur->Next());
    const QString pidFile = QString::fromUtf8(cur->Text(0).data(), qsizetype(cur->Text(0).size()));
    cur.reset();
    auto q = namesQuery(*clerk);

    q->Append();
    q->FieldByName("n").SetAsString("slow Šaković");
    std::thread killer([&] {
        QThread::msleep(700);
        QFile f(pidFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ::kill(f.readAll().trimmed().toInt(), SIGKILL);
    });
    const DatabaseError e = ovintra::test::Thrown([&] { q->Post(); });
    killer.join();
    EXPECT_TRUE(e.connectionLost()) << e.message().toStdString();
    EXPECT_EQ(q->State(), TDataSetState::dsInsert);
    ASSERT_TRUE(server.Start());

    // The killed insert never committed: the next post finds nothing and stores it, once.
    q->Post();
    EXPECT_EQ(scalar(*clerk, "SELECT COUNT(*) FROM names"), 1);
    EXPECT_EQ(scalar(*clerk, "SELECT COUNT(*) FROM names WHERE n = 'slow Šaković'"), 1);
}

// ---------------------------------------------------------------- the cluster

class Cluster : public ::testing::Test {
protected:
    void SetUp() override {
        url_ = qEnvironmentVariable("OVINTRA_TEST_GALERA");
        dir_ = qEnvironmentVariable("OVINTRA_TEST_GALERA_DIR");
        if (url_.isEmpty() || dir_.isEmpty()) {
            if (qEnvironmentVariableIsSet("OVINTRA_REQUIRE_GALERA")) FAIL() << "the Galera cluster is required";
            GTEST_SKIP() << "no Galera cluster (OVINTRA_TEST_GALERA unset)";
        }
        db_ = freshServerDatabase(url_, 10);
        auto c = TZConnection::FromUrl(db_);
        createNames(*c);
        c->ExecSQL("INSERT INTO names (n) VALUES ('Marković')");
    }
    void TearDown() override {
        // Every node back in the cluster for the next test.
        for (int node = 1; node <= 3; ++node) {
            if (isolated_[node]) Script({"isolate", dir_, QString::number(node), "off"});
            if (killed_[node]) Script({"rejoin", dir_, QString::number(node)});
        }
    }

    bool Script(QStringList args) {
        QProcess p;
        p.start("bash", QStringList{qEnvironmentVariable("OVINTRA_SOURCE_DIR") + "/scripts/galera.sh"} + args);
        const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok)
            ADD_FAILURE() << "galera.sh " << args.join(' ').toStdString() << ": "
                          << p.readAllStandardError().toStdString();
        return ok;
    }
    void Kill(int node) { killed_[node] = Script({"kill", dir_, QString::number(node)}); }
    void Isolate(int node) { isolated_[node] = Script({"isolate", dir_, QString::number(node), "on"}); }
    // Node N's server as the connection names it.
    QString Node(int node) const {
        return QStringLiteral("127.0.0.1:%1").arg(ConnectionSettings::Parse(url_).servers[std::size_t(node - 1)].port);
    }
    // A connection to one node only.
    std::unique_ptr<TZConnection> OnNode(int node) const {
        ConnectionSettings s = ConnectionSettings::Parse(db_);
        s.servers = {s.servers[std::size_t(node - 1)]};
        s.host = s.servers[0].host;
        s.port = s.servers[0].port;
        return std::make_unique<TZConnection>(s);
    }

    QString url_, dir_, db_;
    bool killed_[4] = {}, isolated_[4] = {};
};

TEST_F(Cluster, AnEditGoesThroughAnotherNodeOnceWhenItsNodeIsKilled) {
    TZConnection clerk(ConnectionSettings::Parse(db_));
    auto q = namesQuery(clerk);
    EXPECT_EQ(clerk.Server(), Node(1));
    q->Edit();
    q->FieldByName("n").SetAsString("Marković-Jovanović");
    Kill(1);

    // The dead session is noticed before sending: the post goes to node 2, without a message.
    q->Post();
    EXPECT_EQ(clerk.Server(), Node(2));
    q->Append();
    q->FieldByName("n").SetAsString("Ilić");
    q->Post();
    auto check = OnNode(3);
    check->SyncWithCluster();
    EXPECT_EQ(scalar(*check, "SELECT COUNT(*) FROM names"), 2);
    EXPECT_EQ(scalar(*check, "SELECT COUNT(*) FROM names WHERE n IN ('Marković-Jovanović', 'Ilić')"), 2);
}

TEST_F(Cluster, ANodeCutOffFromTheClusterCountsAsLost) {
    // At connect: node 1 answers but is not Primary, so node 2 serves.
    Isolate(1);
    {
        TZConnection clerk(ConnectionSettings::Parse(db_));
        clerk.Connect();
        EXPECT_EQ(clerk.Server(), Node(2));
        EXPECT_EQ(scalar(clerk, "SELECT COUNT(*) FROM names"), 1);
    }
    ASSERT_TRUE(Script({"isolate", dir_, "1", "off"}));
    isolated_[1] = false;

    // Mid-session: the clerk's node is cut off while the clerk edits; the post goes elsewhere, once.
    TZConnection clerk(ConnectionSettings::Parse(db_));
    auto q = namesQuery(clerk);
    EXPECT_EQ(clerk.Server(), Node(1));
    q->Edit();
    q->FieldByName("n").SetAsString("Marković-Petrović");
    Isolate(1);
    q->Post();
    EXPECT_EQ(clerk.Server(), Node(2));
    auto check = OnNode(3);
    check->SyncWithCluster();
    EXPECT_EQ(scalar(*check, "SELECT COUNT(*) FROM names WHERE n = 'Marković-Petrović'"), 1);
}

TEST_F(Cluster, ConflictingAutocommitWritesOnTwoNodesAreRetried) {
    // The same row updated at once through two nodes: certification refuses some of
    // them (1213); each is retried, so nearly all go through and none is counted twice.
    constexpr int kEach = 150;
    std::atomic<int> stored{0}, refused{0}, otherErrors{0};
    const std::int64_t id = scalar(*OnNode(1), "SELECT MIN(namesid) FROM names");
    auto worker = [&](int node) {
        auto c = OnNode(node);
        for (int k = 0; k < kEach; ++k) {
            try {
                c->ExecSQL("UPDATE names SET n = :n WHERE namesid = :id",
                           {{"n", QStringLiteral("u%1 %2").arg(node).arg(k)}, {"id", qint64(id)}});
                c->ExecSQL("INSERT INTO names (n) VALUES (:n)", {{"n", QStringLiteral("n%1-%2").arg(node).arg(k)}});
                ++stored;
            } catch (const DatabaseError& e) {
                (e.conflict() ? refused : otherErrors)++;
            }
        }
    };
    std::thread a(worker, 1), b(worker, 2);
    a.join();
    b.join();
    EXPECT_EQ(otherErrors.load(), 0);
    EXPECT_LE(refused.load(), kEach / 20);
    auto check = OnNode(3);
    check->SyncWithCluster();
    EXPECT_EQ(scalar(*check, "SELECT COUNT(*) FROM names WHERE n LIKE 'n%'"), stored.load());
}

}  // namespace
