// Two clerks, each with a connection and a data module of their own, on the
// same row: the host asks the one whose post or delete found the other's change
// (through the message-box hook) and does what the answer says, from a detail
// dialog's OK and Apply, and from any guarded handler (grids, navigators).

#include "SettingsModuleFixture.h"
#include "TestDatabase.h"

#include "host/ErrorDisplay.h"
#include "host/Hooks.h"
#include "host/HostTexts.h"
#include "host/MessageBoxes.h"
#include "host/TCustomDM.h"
#include "host/TCustomDetailForm.h"
#include "hostdb/SchemaInstall.h"
#include "platform/db/TZQuery.h"

#include <gmock/gmock.h>

#include <deque>

using namespace ovintra;
using namespace ovintra::host;
using ::testing::HasSubstr;

namespace {

using test::TSettingsDM;

// A detail dialog whose Apply posts the clerk's row.
class TSettingsForm : public TCustomDetailForm {
public:
    // The query is held by reference and belongs to the clerk's data module, which must outlive
    // the form.
    explicit TSettingsForm(db::TZQuery& q) : q_(q) {}

protected:
    void CustomApplyExecute() override {
        // With no edit pending there is nothing to post, so Apply leaves a dataset in dsBrowse
        // alone.
        if (q_.State() != db::TDataSetState::dsBrowse) q_.Post();
    }

private:
    db::TZQuery& q_;
};

// Members are destroyed in reverse order, so the data module goes first, while the connection it
// was given is still alive. Keep conn declared before dm.
struct TClerk {
    std::unique_ptr<db::TZConnection> conn;
    std::unique_ptr<TSettingsDM> dm;
    db::TZQuery& Q() const { return *dm->SettingsZQ; }
    // Closing first makes Open read the row again, so the clerk starts from what is stored now.
    void Open() const {
        Q().Close();
        Q().Open();
    }
    void Write(const QString& value) const {
        Q().Edit();
        Q().FieldByName("value").SetValue(value);
        Q().Post();
    }
};

class UpdateConflictsTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (TClerk* clerk : {&a, &b}) {
            clerk->conn = NewConnection();
            clerk->dm = std::make_unique<TSettingsDM>();
            clerk->dm->SetZConnection(clerk->conn.get());
        }
        // One clerk creates the schema and the row for both. The two queries are opened only
        // afterwards, so A and B start out holding "prvo".
        hostdb::CreateSchema(*a.conn);
        a.conn->ExecSQL("INSERT INTO hostsettings (section, ident, value) VALUES ('S', 'k', 'prvo')");
        a.Open();
        b.Open();
    }

    // Asks the database with a fresh cursor instead of A's dataset, whose field may hold an edit
    // that was never stored.
    QString Stored() const {
        auto c = a.conn->OpenCursor("SELECT value FROM hostsettings");
        if (!c->Next()) return "<no row>";
        const auto t = c->Text(0);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    }
    long long Rows() const {
        auto c = a.conn->OpenCursor("SELECT COUNT(*) FROM hostsettings");
        c->Next();
        return c->Int64(0);
    }

    // Answers the boxes in order; each request is kept for the checks.
    TScopedHook<TMessageBoxHook> Answer(std::deque<TModalResult> answers) {
        // The lambda keeps its own copy of the answers and uses them up, hence mutable. Once they
        // run out it answers Cancel, and the extra box still counts in asked. The caller must keep
        // the returned object, as the hook lasts as long as it does.
        return TScopedHook<TMessageBoxHook>(SetMessageBoxHook, [this, answers](const TMessageBoxRequest& r) mutable {
            asked.push_back(r);
            // Runs after the request is stored, so the callback sees a size of 1 during the first
            // question.
            if (onAsk) onAsk();
            if (answers.empty()) return TModalResult::Cancel;
            const TModalResult answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }

    TClerk a, b;
    std::vector<TMessageBoxRequest> asked;
    std::function<void()> onAsk;
};

TEST_P(UpdateConflictsTest, DetailDialogOkAsksAndDoesWhatTheClerkChose) {
    struct Case {
        const char* name;
        TModalResult answer;
        QString stored;  // in the database after OK
        QString shown;   // what A's field holds after OK
        bool closed;
        db::TDataSetState state;
    };
    // With No, A's value replaces B's and the dialog closes. With Yes, A's field takes "od B" and
    // the dialog stays open in edit mode. With Cancel, the field keeps "od A" while the database
    // keeps "od B".
    const Case cases[] = {
        {"write over", TModalResult::No, "od A", "od A", true, db::TDataSetState::dsBrowse},
        {"take theirs", TModalResult::Yes, "od B", "od B", false, db::TDataSetState::dsEdit},
        {"go on editing", TModalResult::Cancel, "od B", "od A", false, db::TDataSetState::dsEdit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the row back to "prvo" before both clerks reopen, since the round before left "od
        // A" or "od B" in it.
        a.conn->ExecSQL("UPDATE hostsettings SET value = 'prvo'");
        a.Open();
        b.Open();
        asked.clear();
        TSettingsForm form(a.Q());
        form.show();
        // B stores after A has read the row and before A posts. A still holds "prvo" as the old
        // value while the database has "od B", and that difference is the conflict.
        b.Write("od B");
        a.Q().Edit();
        a.Q().FieldByName("value").SetValue("od A");
        {
            auto hook = Answer({c.answer});
            form.OKButton->click();
        }
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].type, TMsgDlgType::Warning);
        EXPECT_EQ(asked[0].buttons, TMsgDlgButtons::YesNoCancel);
        EXPECT_EQ(asked[0].yesCaption, "Preuzmi njegove");
        EXPECT_EQ(asked[0].noCaption, "Upiši moje");
        EXPECT_THAT(asked[0].text.toStdString(), HasSubstr("Vrednost: drugi korisnik je upisao „od B“"));
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(a.Q().FieldByName("value").AsString(), c.shown);
        EXPECT_EQ(a.Q().State(), c.state);
        EXPECT_EQ(!form.isVisible(), c.closed);
        // Two of the cases end with A still in dsEdit. Cancelling drops the edit before the next
        // round resets and reopens the row.
        a.Q().Cancel();
    }
}

TEST_P(UpdateConflictsTest, AGuardedPostAsksAgainWhenAThirdClerkWritesMeanwhile) {
    b.Write("od B");
    a.Q().Edit();
    a.Q().FieldByName("value").SetValue("od A");
    TClerk c{NewConnection(), std::make_unique<TSettingsDM>()};
    c.dm->SetZConnection(c.conn.get());
    c.Open();
    // While A reads the first question, a third clerk stores yet another value.
    onAsk = [&] {
        // Limited to the first question. Writing again during the second would raise yet another
        // conflict, for which no answer is left.
        if (asked.size() == 1) c.Write("od C");
    };
    auto hook = Answer({TModalResult::No, TModalResult::No});
    // The result is false although the value is stored in the end: the guard had to step in, so
    // the handler did not run through undisturbed.
    EXPECT_FALSE(RunGuarded([&] { a.Q().Post(); }));
    ASSERT_EQ(asked.size(), 2u);
    // The second question must quote C's value, which shows that the repeated post was checked
    // against the row as it was by then, not against "od B".
    EXPECT_THAT(asked[1].text.toStdString(), HasSubstr("„od C“"));
    EXPECT_EQ(Stored(), "od A");
    EXPECT_EQ(a.Q().State(), db::TDataSetState::dsBrowse);
}

TEST_P(UpdateConflictsTest, DeleteOfAChangedRowAsksAgainOnce) {
    // The order matters: No keeps the row for the second round, while Yes deletes it.
    for (const TModalResult answer : {TModalResult::No, TModalResult::Yes}) {
        SCOPED_TRACE(answer == TModalResult::Yes ? "delete all the same" : "keep it");
        a.Open();
        b.Open();
        asked.clear();
        // Each round writes a text the row does not hold yet, "treće" over "prvo" and then "drugo"
        // over "treće", so B's post really changes it.
        b.Write(answer == TModalResult::Yes ? "drugo" : "treće");
        // The first Yes answers the ordinary confirmation; the second answer is for the conflict.
        // A third box would get Cancel and break the count below.
        auto hook = Answer({TModalResult::Yes, answer});
        EXPECT_FALSE(RunGuarded([&] { a.Q().Delete(); }));
        ASSERT_EQ(asked.size(), 2u);  // the usual confirmation, then the conflict; not a third time
        EXPECT_EQ(asked[0].text, HostText(CMN_DELETE_CONFIRM));
        EXPECT_EQ(asked[1].buttons, TMsgDlgButtons::YesNo);
        EXPECT_THAT(asked[1].text.toStdString(), HasSubstr("Zapis nije obrisan"));
        if (answer == TModalResult::Yes) {
            EXPECT_EQ(Rows(), 0);
            EXPECT_EQ(a.Q().RecordCount(), 0);
        } else {
            EXPECT_EQ(Rows(), 1);
            EXPECT_EQ(a.Q().FieldByName("value").AsString(), "treće");  // A now sees B's value
        }
    }
}

OVINTRA_INSTANTIATE_ENGINES(UpdateConflictsTest);

}  // namespace
