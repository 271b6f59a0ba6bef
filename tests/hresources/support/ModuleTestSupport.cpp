#include "ModuleTestSupport.h"

#include "hostdb/SchemaInstall.h"
#include "platform/db/TZConnection.h"

namespace ovintra::hresources::hrtest {

// The interfaces offered here are tried first, and any other id goes to the base class.
bool TStandinSecurity::QueryInterface(const host::TGUID& iid, void** out) {
    if (iid == host::ISecurityModule::IID) return Answer<host::ISecurityModule>(this, out);
    if (iid == host::IUserRights::IID) return Answer<host::IUserRights>(this, out);
    return TInterfacedObject::QueryInterface(iid, out);
}

QStringList TStandinSecurity::AllRights() {
    namespace r = host::rights;
    QStringList all;
    for (const char* right : {r::kEmployeesView, r::kEmployeesEdit, r::kProtectedView, r::kProtectedEdit,
                              r::kIdentityEdit, r::kHistoryView, r::kAdmin})
        all << QLatin1String(right);
    return all;
}

void TStandinSecurity::Connect() {
    // Counted before connecting, so an attempt that throws is counted as well.
    ++ConnectCalls;
    connection_->Connect();
}

// The description is both input and output: by id, its ID field selects the user, otherwise the
// current user is taken. An unknown user gives false and leaves the description unchanged.
bool TStandinSecurity::GetUser(host::TUserDesc& user, bool byId) {
    const int id = byId ? user.ID : CurrentUserId;
    if (!Users.contains(id)) return false;
    user = Users.value(id);
    return true;
}

bool TStandinConsole::QueryInterface(const host::TGUID& iid, void** out) {
    if (iid == host::IConsole::IID) return Answer<host::IConsole>(this, out);
    return TInterfacedObject::QueryInterface(iid, out);
}

// Runs nothing: the call is kept as name and parameters joined by '|', for example "a|b", for a
// test to compare.
void TStandinConsole::RunModule(const QString& name, const QString& params) { RunModuleCalls << name + "|" + params; }

bool TStandinConsole::FindModule(const host::TGUID& iid, void** out) {
    // Cleared first, so a caller that finds no module is left with null and not with an old
    // pointer.
    if (out) *out = nullptr;
    if (iid == host::IDocumentPrint::IID && DocumentPrint) return DocumentPrint->QueryInterface(iid, out);
    if (!Security) return false;
    return Security->QueryInterface(iid, out);
}

void ModuleTest::SetUp() {
    EngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    conn_ = NewConnection();
    hostdb::CreateSchema(*conn_);
    clock_ = std::make_unique<host::TScopedHook<host::TClockHook>>(host::SetClockHook,
                                                                   [] { return QDateTime(kToday, QTime(10, 30)); });
    boxes_ = std::make_unique<host::TScopedHook<host::TMessageBoxHook>>(
        host::SetMessageBoxHook, [this](const host::TMessageBoxRequest& request) {
            // Recorded before it is answered, so Boxes keeps the order in which they appeared,
            // whatever the answer.
            Boxes.push_back(request);
            return request.buttons == host::TMsgDlgButtons::OK ? host::TModalResult::OK : Answer;
        });
}

// The message box hook captures this fixture, so it must be gone before the fixture is destroyed.
void ModuleTest::TearDown() {
    boxes_.reset();
    clock_.reset();
}

// A null code is stored as NULL but an empty one as empty text, whereas the personal identifier
// becomes NULL in both cases.
int ModuleTest::AddEmployee(const QString& code, const QString& lastname, const QString& personalidentificator) {
    conn_->ExecSQL(
        "INSERT INTO employee (code, firstname, lastname, personalidentificator, communitycode, contracttype, "
        "workingfromdate, workingtodate, startworkingdate) VALUES (:code, 'Ana', :lastname, :pid, '101', "
        "'Neodređeno', :day, :day, :day)",
        {{"code", code.isNull() ? QVariant() : QVariant(code)},
         {"lastname", lastname},
         {"pid", personalidentificator.isEmpty() ? QVariant() : QVariant(personalidentificator)},
         {"day", QDate(2020, 1, 1)}});
    return static_cast<int>(conn_->GetLastInsertID());
}

// Expects a query whose first column is a number. A result of -1 means that no row came back,
// which differs from a counted 0.
int ModuleTest::Count(const QString& sql) {
    auto cursor = conn_->OpenCursor(sql);
    return cursor->Next() ? static_cast<int>(cursor->Int64(0)) : -1;
}

QVariant ModuleTest::Setting(const QString& section, const QString& ident) {
    // The shared options and every user's own settings (the sections of these name the user).
    auto cursor = conn_->OpenCursor(
        "SELECT value FROM hostsettings WHERE section = :s AND ident = :i UNION ALL "
        "SELECT value FROM hostusersettings WHERE section = :s AND ident = :i",
        {{"s", section}, {"i", ident}});
    // An invalid variant means that neither table holds the setting. If there are several matches,
    // the first row returned is used.
    if (!cursor->Next()) return {};
    const auto text = cursor->Text(0);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace ovintra::hresources::hrtest
