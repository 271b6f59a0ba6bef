/*
 * Turns the search panel's rows into an employee query and loads the list from it. The kKeys table
 * drives both ends: it supplies the panel's rows, captions and pick lists, and ParseSQL makes at
 * most one condition from each entry and joins them with AND. FindButtonClick passes the result to
 * LoadEmployees, which refills the shared EmployeeZQ, and then remembers it for LastSearch.
 * QuickSearchQuery builds its query from a single text, in the form LoadEmployees takes.
 */
#include "hresources/views/HResourcesNavigatorUnit.h"

#include "host/HostTexts.h"
#include "host/ProtectedData.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/resources/HResourcesResourceString.h"
#include "hresources/views/ListWorkingYears.h"
#include "hresources/views/SearchValue.h"
#include "platform/db/TextKey.h"

#include <QStringList>

namespace ovintra::hresources {

namespace {

// How a row's value is compared: Prefix with LIKE, Active against the constants 'y' and 'n', Key
// through TextKeyEquals.
enum class Match { Prefix, Active, Key };

// One row of the search panel. `key` is also the SQL parameter's name and the name checked against
// the protected columns, so it must be unique and usable as an identifier.
struct SearchKey {
    const char* key;
    const char* caption;
    // The compared expression; empty for `active`.
    const char* expression;
    Match match;
    // Pick list from this column of this table; empty for none.
    const char* valuesColumn;
    const char* valuesTable;
};

// The rows are inserted in this order. The expressions use the aliases `e` and `ws`, so the
// statement from EmployeeSelectSQL must define both.
constexpr SearchKey kKeys[] = {
    {"lastname", EMP_LASTNAME, "e.lastname", Match::Prefix, "", ""},
    {"firstname", EMP_FIRSTNAME, "e.firstname", Match::Prefix, "", ""},
    {"code", EMP_CODE, "e.code", Match::Prefix, "", ""},
    {"active", EMP_ACTIVE, "e.active", Match::Active, "", ""},
    {"personalidentificator", EMP_PID, "e.personalidentificator", Match::Key, "", ""},
    {"contracttype", EMP_CONTRACT_TYPE, "e.contracttype", Match::Prefix, "contracttype", "employee"},
    {"vocation", EMP_VOCATION, "e.vocation", Match::Prefix, "vocation", "employee"},
    {"organizationunit", EMP_ORG_UNIT, "e.organizationunit", Match::Prefix, "organizationunit", "employee"},
    {"suborganizationunit", EMP_SUBORG_UNIT, "e.suborganizationunit", Match::Prefix, "suborganizationunit", "employee"},
    {"workingstate", EMP_WORK_STATE, "ws.description", Match::Prefix, "description", "workingstate"},
};

// Disables the dataset's controls for a scope: the list repaints once, at the end,
// and is never left frozen.
class TControlsDetached {
public:
    explicit TControlsDetached(db::TDataSet& dataSet) : dataSet_(dataSet) { dataSet_.DisableControls(); }
    ~TControlsDetached() { dataSet_.EnableControls(); }
    // A copy would enable the controls a second time for a single disable, so copying is ruled
    // out.
    TControlsDetached(const TControlsDetached&) = delete;
    TControlsDetached& operator=(const TControlsDetached&) = delete;

private:
    db::TDataSet& dataSet_;
};

// One query shared by all navigators in the process, the picker's included; its SQL is empty until
// a first search has loaded.
host::TSearchQuery& LastSearchStore() {
    static host::TSearchQuery query;
    return query;
}

}  // namespace

QString THResourcesNavigatorForm::EmployeeSelect() { return DM().EmployeeSelectSQL(); }
const QString THResourcesNavigatorForm::EmployeeSort = QStringLiteral("lastname, firstname, code");

THResourcesNavigatorForm::THResourcesNavigatorForm(QWidget* parent) : TCustomNavigatorForm(parent) {
    setObjectName(QStringLiteral("THResourcesNavigatorForm"));
    for (const SearchKey& key : kKeys) SearchVLE->InsertRow(QLatin1String(key.key));
    SearchVLE->setToolTip(ResText(PICK_LISTS_HINT));
    FindButton->setToolTip(ResText(PICK_LISTS_HINT));
    // Captions and pick lists are filled only with an open connection, because the lists are read
    // from the database; otherwise SearchPropsSet is left as it is.
    const db::TZConnection* connection = HResourcesDM ? DM().ZConnection() : nullptr;
    if (connection && connection->Connected()) {
        SetSearchProps();
        SearchPropsSet = true;
    }
}

THResourcesNavigatorForm::~THResourcesNavigatorForm() = default;

void THResourcesNavigatorForm::SetSearchProps() {
    for (const SearchKey& key : kKeys) {
        const QString name = QLatin1String(key.key);
        SearchVLE->SetKeyCaption(name, ResText(key.caption));
        // Taken by reference, so the values land in the row's own list and not in a copy.
        QStringList& pickList = SearchVLE->ItemProps(name).PickList;
        if (key.match == Match::Active)
            pickList << host::HostText(host::ACTIVE_Y_CAP) << host::HostText(host::ACTIVE_N_CAP);
        if (*key.valuesColumn)
            DM().GetFieldValues(QLatin1String(key.valuesColumn), QLatin1String(key.valuesTable), pickList, true,
                                QString(), QString());
    }
    TCustomNavigatorForm::SetSearchProps();
}

host::TSearchQuery THResourcesNavigatorForm::ParseSQL() {
    host::TSearchQuery query;
    QStringList conditions;
    for (const SearchKey& key : kKeys) {
        const QString name = QLatin1String(key.key);
        const QString value = SearchVLE->Values(name);
        // An empty row sets no condition; with every row empty the statement gets no WHERE at all.
        if (value.isEmpty()) continue;
        // A key the user may not see is no key: the server would refuse it, and the answer would tell.
        if (!DM().Access().ProtectedView && host::IsProtectedEmployeeColumn(name)) continue;
        const QString expression = QLatin1String(key.expression);
        // The value is compared with the same host text SetSearchProps put in the pick list;
        // anything else counts as inactive.
        if (key.match == Match::Active) {
            conditions << expression + (value == host::HostText(host::ACTIVE_Y_CAP) ? QStringLiteral(" = 'y'")
                                                                                    : QStringLiteral(" = 'n'"));
            continue;
        }
        // Text outside code page 1250 gives a condition that is never true. Joined with AND, it
        // empties the whole result, and the text itself is not sent as a parameter.
        if (!FitsCodePage1250(value)) {
            conditions << QStringLiteral("1 = 0");
            continue;
        }
        if (key.match == Match::Key) {
            // As the tables compare it, answered from the column's index.
            const db::KeyCondition condition = db::TextKeyEquals(
                DM().ZConnection()->Engine(), expression, DM().EmployeeZQpersonalidentificator->Size(), name, value);
            conditions << condition.sql;
            query.Params.emplace_back(name, condition.value);
            continue;
        }
        // "Pet" under lastname adds "e.lastname LIKE :lastname", with PrefixPattern("Pet") as the
        // parameter's value.
        conditions << expression + QStringLiteral(" LIKE :") + name;
        query.Params.emplace_back(name, PrefixPattern(value));
    }
    query.SQL = EmployeeSelect();
    // No space is added before WHERE, so the select must end in white space. With lastname and
    // code filled in, the tail reads "WHERE e.lastname LIKE :lastname AND e.code LIKE :code".
    if (!conditions.isEmpty()) query.SQL += QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
    return query;
}

void THResourcesNavigatorForm::FindButtonClick() {
    TCustomNavigatorForm::FindButtonClick();
    // A search is the clerk's explicit refresh: the detail form's pick lists are read again.
    DM().RefreshPickLists();
    const host::TSearchQuery query = ParseSQL();
    LoadEmployees(query);
    // Stored only after the load: if LoadEmployees raises, LastSearch still gives the previous
    // search that worked.
    LastSearchStore() = query;
}

const host::TSearchQuery& THResourcesNavigatorForm::LastSearch() { return LastSearchStore(); }

void LoadEmployees(const host::TSearchQuery& query) {
    THResourcesDM& dm = DM();
    db::TZQuery& employees = *dm.EmployeeZQ;
    employees.Close();
    employees.SetSQL(query.SQL);
    // Parameters come after SetSQL, because their names are looked up in the new statement.
    for (const auto& [name, value] : query.Params) employees.ParamByName(name).SetValue(value);
    // Lives until the function returns, so the sort, the move to the first row and the working
    // years all fall within the scope.
    const TControlsDetached detached(employees);
    employees.Open();
    employees.SetSortedFields(THResourcesNavigatorForm::EmployeeSort);
    // Must follow the sort, so that the current row is the first by last name, first name and
    // code.
    employees.First();
    if (dm.CalculateWorkingYearsOption()) CalculateListWorkingYears(dm);
}

host::TSearchQuery QuickSearchQuery(const QString& text) {
    host::TSearchQuery query;
    query.SQL = THResourcesNavigatorForm::EmployeeSelect();
    const QString value = text.trimmed();
    // Blank text lists everybody, since the select then goes out without a WHERE.
    if (value.isEmpty()) return query;
    if (!FitsCodePage1250(value)) {
        query.SQL += QStringLiteral("WHERE 1 = 0");
        return query;
    }
    // The name :quick appears several times but is one parameter, so a single value serves all the
    // comparisons. They are joined with OR: a match in one column is enough.
    query.SQL += QStringLiteral("WHERE e.lastname LIKE :quick OR e.firstname LIKE :quick OR e.code LIKE :quick");
    // The identifier is compared only for users who may see it, as in ParseSQL; otherwise a hit
    // would give away how it begins.
    if (DM().Access().ProtectedView) query.SQL += QStringLiteral(" OR e.personalidentificator LIKE :quick");
    query.Params.emplace_back(QStringLiteral("quick"), PrefixPattern(value));
    return query;
}

}  // namespace ovintra::hresources
