// With ocommon loaded, a refused entry or post in a bound control that has no
// handler of its own is shown in the host's error box, and the record keeps
// what the user typed; a control's own handler and a silent stop show nothing.

#include "TestDatabase.h"

#include "host/ErrorDisplay.h"
#include "host/Hooks.h"
#include "host/HostTexts.h"
#include "host/MessageBoxes.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TZQuery.h"
#include "platform/widgets/TDBEdit.h"
#include "platform/widgets/TDBNavigator.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

using namespace ovintra;
using namespace ovintra::db;
using namespace ovintra::widgets;

namespace {

// Gives each test a person table with one row (kids = 1), a query over it, and a shown window with
// a navigator and an edit bound to kids. A message-box hook answers OK and collects the text of
// each request in boxes, so a test can tell a shown error from a silent one.
class ControlErrorsTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that call, so it has to be
        // tested here before anything uses a connection.
        if (IsSkipped() || HasFatalFailure()) return;
        conn = NewConnection();
        const QString tail = engine() == Engine::MySQL ? " ENGINE=InnoDB DEFAULT CHARSET cp1250" : "";
        conn->ExecSQL("CREATE TABLE person (personid INTEGER PRIMARY KEY, lastname VARCHAR(30), kids SMALLINT)" + tail);
        conn->ExecSQL("INSERT INTO person VALUES (1, 'Petrović', 1)");
        query = std::make_unique<TZQuery>(conn.get());
        query->AddField<TLargeintField>("personid");
        query->AddField<TStringField>("lastname", 30).SetDisplayLabel("Prezime");
        query->AddField<TSmallintField>("kids").SetDisplayLabel("Dece");
        query->SetSQL("SELECT * FROM person");
        source = std::make_unique<TDataSource>(query.get());

        auto* layout = new QVBoxLayout(&window);
        navigator = new TDBNavigator;
        navigator->SetDataSource(source.get());
        layout->addWidget(navigator);
        kids = new TDBEdit;
        kids->SetDataSource(source.get());
        kids->SetDataField("kids");
        layout->addWidget(kids);
        window.show();
        query->Open();
    }

    // Enters text through key events, the way a user does, and stops there: the caller must press
    // Return or click post to commit it. Pending events are processed after the focus change,
    // before the old text is selected and deleted.
    void Retype(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        QApplication::processEvents();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Reads the table with a cursor of its own, so a value still pending in the query does not
    // show. A missing row gives -1, which no test expects.
    std::int64_t StoredKids() {
        auto cursor = conn->OpenCursor("SELECT kids FROM person WHERE personid = 1");
        return cursor->Next() ? cursor->Int64(0) : -1;
    }

    // Declared before the hook that writes to it: members are destroyed in reverse order, so the
    // list outlives the hook.
    QStringList boxes;
    host::TScopedHook<host::TMessageBoxHook> hook{host::SetMessageBoxHook, [this](const host::TMessageBoxRequest& r) {
                                                      EXPECT_EQ(r.type, host::TMsgDlgType::Error);
                                                      boxes << r.text;
                                                      return host::TModalResult::OK;
                                                  }};
    // The query holds this connection's pointer and the source holds the query's, so the order of
    // these three members makes each outlive its user.
    std::unique_ptr<TZConnection> conn;
    std::unique_ptr<TZQuery> query;
    std::unique_ptr<TDataSource> source;
    QWidget window;
    // Both controls belong to the window, which takes them over through its layout, so they are
    // not deleted here.
    TDBNavigator* navigator = nullptr;
    TDBEdit* kids = nullptr;
};

TEST_P(ControlErrorsTest, RefusedEntryIsShownInTheHostsErrorBoxAndKeepsTheText) {
    ASSERT_TRUE(ControlErrorDisplay()) << "ocommon installs the display when it loads";
    // The field is a smallint, so "dva" cannot become its value; the message has to name the field
    // by its label, "Dece".
    Retype(kids, "dva");
    QTest::keyClick(kids, Qt::Key_Return);
    ASSERT_EQ(boxes.size(), 1) << boxes.join("; ").toStdString();
    EXPECT_TRUE(boxes[0].contains("Dece")) << boxes[0].toStdString();
    EXPECT_EQ(kids->text(), "dva");
    EXPECT_EQ(query->State(), TDataSetState::dsEdit);
    query->Cancel();
    EXPECT_EQ(StoredKids(), 1);
}

// Each case throws from BeforePost, so nothing is stored; the cases differ in the exception thrown
// and in who takes it.
TEST_P(ControlErrorsTest, RefusedPostFromTheNavigatorIsShownUnlessSilentOrHandledByTheControl) {
    const struct {
        const char* name;
        std::function<void(TDataSet&)> beforePost;
        bool ownHandler;
        QStringList shown;
    } cases[] = {
        {"refused",
         [](TDataSet&) { throw ValidationError("Broj dece nije dozvoljen."); },
         false,
         {"Broj dece nije dozvoljen."}},
        {"empty message",
         [](TDataSet&) { throw std::runtime_error(" "); },
         false,
         {host::HostText(host::CMN_UNKNOWN_ERR)}},
        {"silent stop", [](TDataSet&) { throw host::EAbort(); }, false, {}},
        {"own handler", [](TDataSet&) { throw ValidationError("Broj dece nije dozvoljen."); }, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        QStringList own;
        // Set on each pass, to an empty handler when the case has none, which leaves the error to
        // the host's display.
        navigator->OnError = c.ownHandler
                                 ? TControlErrorHandler([&](QWidget*, const std::exception& e) { own << ErrorText(e); })
                                 : TControlErrorHandler();
        query->BeforePost = c.beforePost;
        Retype(kids, "3");
        navigator->BtnClick(TNavigateBtn::nbPost);
        EXPECT_EQ(boxes, c.shown);
        EXPECT_EQ(own.size(), c.ownHandler ? 1 : 0);
        EXPECT_EQ(query->State(), TDataSetState::dsEdit);
        // The typed 3 has reached the field although the table still holds 1: a refused post keeps
        // the pending edit.
        EXPECT_EQ(query->FieldByName("kids").AsInteger(), 3);
        // Drops the pending 3 so that the next case starts again from the stored row.
        query->Cancel();
        EXPECT_EQ(StoredKids(), 1);
    }
}

OVINTRA_INSTANTIATE_ENGINES(ControlErrorsTest);

}  // namespace
