/*
 * Turns a password typed in a dialog into a hash and stores it in the current employee's login
 * row, hashing on a second thread while a local event loop runs.
 */
#include "hresources/identity/EmployeePassword.h"

#include "host/LoginCheck.h"
#include "host/MessageBoxes.h"
#include "host/SecretText.h"
#include "hresources/identity/ChangePasswordUnit.h"
#include "hresources/identity/EmployeeLogin.h"
#include "hresources/resources/HResourcesResourceString.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/TZQuery.h"

#include <QApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <QThread>

#include <exception>
#include <memory>

namespace ovintra::hresources {

QString HashPasswordResponsively(const QString& password) {
    QString hash;
    std::exception_ptr failure;
    // The worker uses this function's locals by reference, so the function must not return before
    // the thread has ended.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            hash = host::HashPassword(password);
        } catch (...) {
            // An exception escaping the thread would terminate the program; it is carried over and
            // rethrown to the caller after the cursor is restored.
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // Queued to this thread, so a worker that ends before exec() still ends the loop.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    QApplication::restoreOverrideCursor();
    if (failure) std::rethrow_exception(failure);
    return hash;
}

void PasswordButtonClick(db::TZQuery& employee) {
    const int employeeId = CurrentEmployeeId(employee);
    if (employeeId < 1) {
        host::ShowWarning(ResText(SAVE_EMP_WRN));
        return;
    }
    QString password;
    // Covers a cancelled dialog and a throw while hashing.
    const auto wipe = qScopeGuard([&] { host::WipeText(password); });
    if (!ChangePassword(password)) return;
    const QString hash = HashPasswordResponsively(password);
    // Wiped before the database write and the message box, so the plain text does not outlast its
    // use.
    host::WipeText(password);
    SaveEmployeePassword(db::RequireConnection(employee.Connection()), employeeId, hash);
    host::ShowInformation(ResText(PASS_SUCC_INF));
}

}  // namespace ovintra::hresources
