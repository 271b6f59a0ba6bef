#pragma once

// A host database with employees, the module's data module on it with
// EmployeeZQ standing on one employee, and every message box answered and
// recorded.

#include "TestDatabase.h"
#include "host/Hooks.h"
#include "host/MessageBoxes.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <ostream>

namespace ovintra::hresources {
class TChangePasswordForm;
}

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace ovintra::test {

struct LoginRow {
    int rows = 0;  // rows of the employee
    QVariant loginId, password, idstring;
};

class IdentityFixture : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    int AddEmployee(const QString& code);
    void AddLogin(int employeeId, const QString& storedPassword, const QVariant& idstring = {});
    LoginRow Login(int employeeId);
    // EmployeeZQ reloaded with the employee as its one row.
    void ShowEmployee(int employeeId);

    // Texts of the boxes shown so far, and their kinds.
    std::vector<host::TMessageBoxRequest> boxes;
    std::vector<QString> BoxTexts() const;
    // How confirmation boxes are answered.
    host::TModalResult confirmAnswer = host::TModalResult::Yes;

    std::unique_ptr<db::TZConnection> conn;   // the data module's
    std::unique_ptr<db::TZConnection> check;  // another session, to look at the tables
    int employee = 0;

private:
    std::optional<host::TScopedHook<host::TMessageBoxHook>> boxHook_;
};

// Runs `answer` on the password dialog once it is shown (from within its
// modal loop), for as long as the returned watcher lives; *count counts the
// dialogs answered.
std::unique_ptr<QObject> AnswerPasswordDialog(std::function<void(hresources::TChangePasswordForm&)> answer,
                                              int* count = nullptr);

}  // namespace ovintra::test
