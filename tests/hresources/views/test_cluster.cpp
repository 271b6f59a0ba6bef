// The employee list and detail form on real widgets, connected to the test
// command's 3-node Galera cluster through a URL that lists every node (as the
// console connects), while the first node dies: the clerk opens the list, edits
// and saves an employee, once with the node killed while the form is open and
// once with it dead before the list is opened. No message, each change stored
// once, read back through another node.

#include "DetailFormFixture.h"
#include "ModalAnswer.h"
#include "ModuleTestSupport.h"
#include "TestDatabase.h"
#include "hostdb/SchemaInstall.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/detail/HResourcesDetailUnit.h"
#include "hresources/module/HResourcesRegistration.h"
#include "hresources/views/HResourcesNavigatorUnit.h"
#include "hresources/views/HResourcesViewerUnit.h"
#include "platform/db/TZConnection.h"
#include "platform/widgets/TDBEdit.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QPushButton>

#include <memory>

using namespace ovintra;
using namespace ovintra::hresources;

namespace {

class ClusterConsole : public ::testing::Test {
protected:
    void SetUp() override {
        cluster_ = qEnvironmentVariable("OVINTRA_TEST_GALERA");
        dir_ = qEnvironmentVariable("OVINTRA_TEST_GALERA_DIR");
        if (cluster_.isEmpty() || dir_.isEmpty()) {
            if (qEnvironmentVariableIsSet("OVINTRA_REQUIRE_GALERA")) FAIL() << "the Galera cluster is required";
            GTEST_SKIP() << "no Galera cluster (OVINTRA_TEST_GALERA unset)";
        }
        // A database of this test's own on the cluster, reached through every node's address.
        conn_ = db::TZConnection::FromUrl(test::NewServerDatabaseUrl(cluster_));
        hostdb::CreateSchema(*conn_);
        ana_ = Employee("Petrović", "Ana", "001");
        ivan_ = Employee("Marić", "Ivan", "002");

        boxes_ = std::make_unique<host::TScopedHook<host::TMessageBoxHook>>(
            host::SetMessageBoxHook, [this](const host::TMessageBoxRequest& request) {
                boxes.push_back(request.text);
                return host::TModalResult::OK;
            });
        console_ = host::MakeIntf<hrtest::TStandinConsole>();
        console_->Security = host::MakeIntf<hrtest::TStandinSecurity>(conn_.get());
        console_->Security->Users[7] = host::TUserDesc{7, "ana", "Ana", "Anić"};
        GlobalConsole = console_;
        CreateHResourcesDM();
        HResourcesDM->SetZConnection(conn_.get());
        HResourcesDM->LoadOptions();
    }
    void TearDown() override {
        if (HResourcesDM) {
            for (db::TZQuery* query : HResourcesDM->DataSets()) {
                if (query->Active() && query->State() != db::TDataSetState::dsBrowse) query->Cancel();
                query->Close();
            }
            HResourcesDM->SetZConnection(nullptr);
        }
        GlobalConsole.reset();
        boxes_.reset();
        // Node 1 back in the cluster for the next test.
        if (killed_) Script({"rejoin", dir_, "1"});
    }

    int Employee(const QString& lastname, const QString& firstname, const QString& code) {
        conn_->ExecSQL(
            "INSERT INTO employee (code, firstname, lastname, personalidentificator, communitycode, contracttype, "
            "workingfromdate, workingtodate, startworkingdate) VALUES (:code, :first, :last, :pid, '101', "
            "'Neodređeno', :day, :day, :day)",
            {{"code", code},
             {"first", firstname},
             {"last", lastname},
             {"pid", "P" + code},
             {"day", QDate(2020, 1, 1)}});
        return static_cast<int>(conn_->GetLastInsertID());
    }
    bool Script(const QStringList& args) {
        QProcess p;
        p.start("bash", QStringList{qEnvironmentVariable("OVINTRA_SOURCE_DIR") + "/scripts/galera.sh"} + args);
        const bool ok = p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok)
            ADD_FAILURE() << "galera.sh " << args.join(' ').toStdString() << ": "
                          << p.readAllStandardError().toStdString();
        return ok;
    }
    void KillNode1() { killed_ = Script({"kill", dir_, "1"}); }
    QString Node(int node) const {
        return QStringLiteral("127.0.0.1:%1")
            .arg(db::ConnectionSettings::Parse(cluster_).servers[std::size_t(node - 1)].port);
    }
    // The employee's school as node 3 holds it once it has applied everything before.
    QString SchoolOnNode3(int employee) const {
        db::ConnectionSettings s = conn_->Settings();
        s.servers = {s.servers[2]};
        s.host = s.servers[0].host;
        s.port = s.servers[0].port;
        db::TZConnection node3(s);
        node3.SyncWithCluster();
        auto c =
            node3.OpenCursor("SELECT schoolname, (SELECT COUNT(*) FROM employee) FROM employee WHERE employeeid = :id",
                             {{"id", employee}});
        if (!c->Next()) return "(no row)";
        const auto school = c->Text(0);
        return QString::fromUtf8(school.data(), qsizetype(school.size())) + " / " + QString::number(c->Int64(1));
    }
    // Finds the employee in the list and types its school in the detail form, OK
    // stores it; `whileOpen` runs once the form is up, before the typing.
    void EditSchool(THResourcesViewerForm& list, const QString& code, const QString& school,
                    const std::function<void()>& whileOpen = {}) {
        ASSERT_TRUE(HResourcesDM->EmployeeZQ->Locate("code", code));
        bool shown = false;
        test::WhenModal(
            [&](QWidget* modal) {
                auto* form = qobject_cast<THResourcesDetailForm*>(modal);
                ASSERT_NE(form, nullptr) << modal->metaObject()->className();
                shown = true;
                if (whileOpen) whileOpen();
                hrtest::Type(form->DBEdit33, school);
                form->OKButton->click();
                if (modal->isVisible()) modal->close();  // refused: the boxes say why
            },
            30000);
        list.EmployeeEdit->trigger();
        EXPECT_TRUE(shown);
    }

    QString cluster_, dir_;
    std::unique_ptr<db::TZConnection> conn_;
    int ana_ = 0, ivan_ = 0;
    bool killed_ = false;
    std::vector<QString> boxes;
    std::unique_ptr<host::TScopedHook<host::TMessageBoxHook>> boxes_;
    host::TIntfPtr<hrtest::TStandinConsole> console_;
};

TEST_F(ClusterConsole, TheListAndTheDetailFormWorkOnWhileTheFirstNodeIsDead) {
    THResourcesViewerForm list;
    list.resize(1200, 400);
    list.show();
    {
        THResourcesNavigatorForm search;
        search.FindButton->click();
    }
    EXPECT_EQ(conn_->Server().toStdString(), Node(1).toStdString());
    ASSERT_EQ(HResourcesDM->EmployeeZQ->RecordCount(), 2);

    // Killed while the clerk edits: OK stores through node 2, without a message.
    EditSchool(list, "001", "Gimnazija", [&] { KillNode1(); });
    EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();
    EXPECT_EQ(conn_->Server().toStdString(), Node(2).toStdString());
    EXPECT_EQ(SchoolOnNode3(ana_).toStdString(), "Gimnazija / 2");

    // With node 1 dead: a new search lists everyone, the next edit is stored once.
    {
        THResourcesNavigatorForm search;
        search.FindButton->click();
    }
    ASSERT_EQ(HResourcesDM->EmployeeZQ->RecordCount(), 2);
    EditSchool(list, "002", "Tehnička");
    EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();
    EXPECT_EQ(SchoolOnNode3(ivan_).toStdString(), "Tehnička / 2");
    EXPECT_EQ(SchoolOnNode3(ana_).toStdString(), "Gimnazija / 2");
}

}  // namespace
