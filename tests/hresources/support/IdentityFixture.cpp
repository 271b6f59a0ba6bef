/*
 * Prepares one employee and connects the shared data module to it, then gives tests the means to
 * store logins, read them back and answer the password dialog. Changes go through one connection
 * and are checked through a second, so a check does not depend on the first session's own view.
 * Message boxes are answered by a hook, and a timer answers the modal dialog, so no test waits for
 * a person.
 */
#include "IdentityFixture.h"

#include "hostdb/SchemaInstall.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/identity/ChangePasswordUnit.h"

#include <QApplication>
#include <QDate>
#include <QTimer>

namespace ovintra::test {

void IdentityFixture::SetUp() {
    EngineTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    conn = NewConnection();
    check = NewConnection();
    hostdb::CreateSchema(*conn);
    // The answer for boxes with more than an OK button is read when the box appears, so a test can
    // change it at any point after setup.
    boxHook_.emplace(host::SetMessageBoxHook, [this](const host::TMessageBoxRequest& request) {
        boxes.push_back(request);
        return request.buttons == host::TMsgDlgButtons::OK ? host::TModalResult::OK : confirmAnswer;
    });
    hresources::CreateHResourcesDM();
    hresources::HResourcesDM->SetZConnection(conn.get());
    employee = AddEmployee("0001");
    ShowEmployee(employee);
}

// The query is closed and the module detached because the module is global while the connection
// belongs to this fixture. The hook is removed as well, since it captures the fixture.
void IdentityFixture::TearDown() {
    if (hresources::HResourcesDM) {
        hresources::HResourcesDM->EmployeeZQ->Close();
        hresources::HResourcesDM->SetZConnection(nullptr);
    }
    boxHook_.reset();
}

int IdentityFixture::AddEmployee(const QString& code) {
    conn->ExecSQL(
        "INSERT INTO employee (code, firstname, lastname, workingfromdate, workingtodate, contracttype, "
        "startworkingdate) VALUES (:code, 'Ana', 'Anić', :d, :d, 'Neodređeno', :d)",
        {{"code", code}, {"d", QDate(2020, 1, 1)}});
    return static_cast<int>(conn->GetLastInsertID());
}

void IdentityFixture::AddLogin(int employeeId, const QString& storedPassword, const QVariant& idstring) {
    conn->ExecSQL("INSERT INTO employeelogin (employeeid, `password`, idstring) VALUES (:e, :p, :i)",
                  {{"e", employeeId}, {"p", storedPassword}, {"i", idstring}});
}

// With no login the count is 0 and the values stay invalid. With several, the count shows how many
// there are and the values are those of the last row read.
LoginRow IdentityFixture::Login(int employeeId) {
    LoginRow row;
    auto cursor = check->OpenCursor(
        "SELECT employeeloginid, `password`, idstring FROM employeelogin WHERE employeeid = :e", {{"e", employeeId}});
    while (cursor->Next()) {
        ++row.rows;
        row.loginId = static_cast<qlonglong>(cursor->Int64(0));
        auto text = [&](int i) {
            // A NULL column stays an invalid variant, which keeps it apart from an empty stored
            // text.
            if (cursor->IsNull(i)) return QVariant();
            const auto t = cursor->Text(i);
            return QVariant(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
        };
        row.password = text(1);
        row.idstring = text(2);
    }
    return row;
}

void IdentityFixture::ShowEmployee(int employeeId) {
    db::TZQuery& q = *hresources::HResourcesDM->EmployeeZQ;
    q.Close();
    q.SetSQL(QStringLiteral("SELECT e.*, (e.previousworkingyears + 0) AS WorkingYears FROM employee AS e "
                            "WHERE e.employeeid = %1")
                 .arg(employeeId));
    q.Open();
}

std::vector<QString> IdentityFixture::BoxTexts() const {
    std::vector<QString> texts;
    for (const auto& b : boxes) texts.push_back(b.text);
    return texts;
}

// The caller is blocked while the dialog is modal, so the answer has to come from a timer that
// fires inside the dialog's own loop. The count, if given, must outlive the watcher.
std::unique_ptr<QObject> AnswerPasswordDialog(std::function<void(hresources::TChangePasswordForm&)> answer,
                                              int* count) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    // The timer is also the context object, so destroying the watcher ends the connection and no
    // later tick uses the captured pointer.
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [timer = timer.get(), answer, count] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<hresources::TChangePasswordForm*>(w);
            if (!form || !form->isVisible()) continue;
            // Stopped before answering, because the answer may run events of its own and a further
            // tick would answer again. It is not restarted, so one watcher answers at most one
            // dialog.
            timer->stop();
            if (count) ++*count;
            answer(*form);
            return;
        }
    });
    timer->start();
    return timer;
}

}  // namespace ovintra::test
