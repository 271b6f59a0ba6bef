/*
 * Builds the module's datasets and fields, hangs the handlers on them and keeps the rules for
 * storing an employee. The constructor makes the queries first, then their fields, the handlers,
 * the access guards and last the rules and options, each step using what the one before it made. A
 * new row gets a proposed code; TestEmployeeCode renews it before the post and EmployeeZQPostError
 * after a refused insert, both recognising it by FGeneratedCode. Fields derived from each other
 * are kept in step by OnChange handlers behind a flag. The module works with one instance, reached
 * through DM().
 */
#include "hresources/data/HResourcesDMUnit.h"

#include "host/Clock.h"
#include "host/FieldTests.h"
#include "host/HostTexts.h"
#include "host/Interfaces.h"
#include "host/LibraryFile.h"
#include "host/TDBIniFile.h"
#include "hresources/data/EmployeeCodes.h"
#include "hresources/data/EmployeeDelete.h"
#include "hresources/data/HResourcesSettings.h"
#include "hresources/data/IdentityNumberRule.h"
#include "hresources/module/HResourcesRegistration.h"
#include "hresources/resources/HResourcesResourceString.h"
#include "hresources/service/ServiceCalc.h"
#include "platform/db/SqlDialect.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/NumberFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <chrono>
#include <iterator>
#include <thread>

#include <dlfcn.h>

namespace ovintra::hresources {

// Owned by CreateHResourcesDM and FreeHResourcesDM. It is a bare pointer, null before the first
// and after the second, so callers go through DM(), which raises an error instead of handing out
// null.
THResourcesDM* HResourcesDM = nullptr;
// LoadSC sets this last, after ReadSCMemory, so code that finds it true also finds a function to
// call.
bool SCDLLLoaded = false;
ReadSCMemoryFunction ReadSCMemory = nullptr;
// The address and size stay zero until LoadSC has read the settings. They are filled even when the
// library itself is then not loaded, so they say nothing about whether a reader is there.
int SC_MEM_ADDR = 0;
int SC_MEM_SIZE = 0;

namespace {

// The greatest code length up to 4 and the greatest code of that length in the
// database's text order: one seek at the end of the schema's index over the
// code's length, then the code (on MySQL over its virtual column code_length).
// The widest codes of up to four characters, read from the code's length index.
const char kWidestCodes[] =
    "SELECT %1 AS codelen, code FROM employee WHERE %1 <= 4 "
    "ORDER BY %1 DESC, code DESC LIMIT 1";
// Used by GetNewEmployeeCode when the greatest code is not a number. A count gives one row even
// for an empty table, so an empty table reads as 0.
const char kEmployeeCount[] = "SELECT COUNT(employeeid) AS empcount FROM employee ORDER BY code DESC";
// The order by key fixes the position GetEmployeeTransportZoneIndex counts; without it the
// database could return the zones in a different order from one call to the next.
const char kZoneKeys[] = "SELECT employeetransportzoneid FROM employeetransportzone ORDER BY employeetransportzoneid";

// For SQL, column and object names. Labels with letters such as č take fromUtf8 in Describe
// instead, because their two UTF-8 bytes would become two wrong characters here.
QString Latin(const char* text) { return QString::fromLatin1(text); }

// The object name is the query's name followed by the column, so lastname of EmployeeZQ becomes
// EmployeeZQlastname, the same as the member that points to it. Renaming a query changes the names
// of its fields too.
void Describe(db::TField& field, db::TZQuery* query, bool required, const char* label) {
    field.SetName(query->Name() + field.FieldName());
    field.SetRequired(required);
    // An empty label leaves the field with whatever display label it has by itself.
    if (*label) field.SetDisplayLabel(QString::fromUtf8(label));
}

// For field types that need no size. The reference it returns is kept as a plain pointer in a
// member, so the field has to live as long as the data module uses it.
template <class F>
F& Define(db::TZQuery* query, const char* column, bool required, const char* label) {
    F& field = query->AddField<F>(Latin(column));
    Describe(field, query, required, label);
    return field;
}

// The size does more than limit the entry: for code and personalidentificator EmployeeHolding
// passes it on as the width of the column when it compares keys, so it has to agree with the
// schema.
db::TStringField& DefineString(db::TZQuery* query, const char* column, int size, bool required, const char* label) {
    auto& field = query->AddField<db::TStringField>(Latin(column), size);
    Describe(field, query, required, label);
    return field;
}

// The format shapes the shown text and leaves the stored number alone: 1.5 reads 1.5 under "0.##"
// and 1.50 under "0.00".
db::TFloatField& DefineFloat(db::TZQuery* query, const char* column, bool required, const char* label,
                             const char* format) {
    auto& field = Define<db::TFloatField>(query, column, required, label);
    field.SetDisplayFormat(Latin(format));
    return field;
}

// Decodes into a string of its own, so the result outlives the cursor; GetNewEmployeeCode closes
// its cursor soon after using this. NULL comes back as a null string.
QString CursorText(const db::Cursor& cursor, int column) {
    if (cursor.IsNull(column)) return {};
    const std::string_view text = cursor.Text(column);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A width of 3 gives 001.
QString FirstCode(int width) { return rtl::FormatZeroPattern(width, 1); }

// A key read from the employee row; below 1 when the employee is not stored yet.
int EmployeeKey(const db::TField& key) { return key.IsNull() ? 0 : key.AsInteger(); }

// An earnings field left empty counts as 0, so the calculations further down need no test of their
// own for NULL.
double FloatOrZero(const db::TField& field) { return field.IsNull() ? 0.0 : field.AsFloat(); }
int IntegerOrZero(const db::TField& field) { return field.IsNull() ? 0 : field.AsInteger(); }

// Paints a head and shoulders in code, so the module needs no image file. The head ends at row 7
// and the body starts at row 8, which leaves a gap of one pixel, and both stay inside the 16 by 16
// image.
QImage ModuleIcon() {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; without this fill they would show around the
    // figure.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2f, 0x6f, 0xb5));
    painter.drawEllipse(QRectF(5, 1, 6, 6));
    painter.drawRoundedRect(QRectF(2, 8, 12, 7), 3, 3);
    return image;
}

}  // namespace

THResourcesDM::THResourcesDM(QObject* parent) : TCustomDM(parent) {
    setObjectName(QStringLiteral("HResourcesDM"));
    CreateDataSets();
    CreateFields();
    WireEvents();
    // Has to follow WireEvents: the guards go in front of the handlers they find, and an
    // assignment made after them would replace them.
    GuardEmployeeData(*this);
    // Called from this constructor, the base's work reaches this class's CreateFieldValidations.
    // From the base constructor a virtual call would not, since this part of the object would not
    // exist yet. The rules also need the field pointers set above.
    DataModuleCreate();
}

THResourcesDM::~THResourcesDM() {
    // A data module made the current one by hand (tests, benchmarks) leaves no dangling current one.
    if (HResourcesDM == this) HResourcesDM = nullptr;
}

// The icon is painted at the first call and kept, so the reference stays good for the life of the
// data module. The list holds one image, at index 0.
const std::vector<QImage>& THResourcesDM::ImageList() {
    if (FImageList.empty()) FImageList.push_back(ModuleIcon());
    return FImageList;
}

void THResourcesDM::CreateDataSets() {
    // Makes a query whose changes go back to one table. It suits only tables whose key is the
    // table name followed by "id".
    auto editable = [this](const char* name, const char* table, const QString& sql) {
        db::TZQuery* query = &CreateQuery(Latin(name));
        query->SetSQL(sql);
        query->SetUpdateTable(Latin(table));
        // The table workingstate gives the key workingstateid. A table with a key named otherwise
        // needs its own SetKeyFields call.
        query->SetKeyFields(Latin(table) + QStringLiteral("id"));
        return query;
    };
    // Set up apart from the others because its statement comes as the lines of EmployeeDesignSQL
    // and not as a single string.
    EmployeeZQ = &CreateQuery(QStringLiteral("EmployeeZQ"));
    QStringList design;
    for (const char* line : EmployeeDesignSQL) design << Latin(line);
    EmployeeZQ->SetSQL(design);
    EmployeeZQ->SetUpdateTable(QStringLiteral("employee"));
    EmployeeZQ->SetKeyFields(QStringLiteral("employeeid"));
    WorkingStateZQ = editable("WorkingStateZQ", "workingstate", QStringLiteral("SELECT * FROM workingstate"));
    // The parameter idemployee is not bound here. Whoever opens this query, or the two others that
    // use the parameter, first gives it the key of the employee whose rows are wanted.
    EmployeePreviousWorkingZQ =
        editable("EmployeePreviousWorkingZQ", "employeepreviousworking",
                 QStringLiteral("SELECT * FROM employeepreviousworking WHERE employeeid =  :idemployee"));
    EmployeeTransportZoneZQ = editable("EmployeeTransportZoneZQ", "employeetransportzone",
                                       QStringLiteral("SELECT * FROM employeetransportzone"));
    EmployeePreviousAverageValueZQ =
        editable("EmployeePreviousAverageValueZQ", "employeepreviousaveragevalue",
                 QStringLiteral("SELECT * FROM employeepreviousaveragevalue WHERE employeeid =  :idemployee"));
    // SyncZipCity only looks things up in it, so it is read only and has no update table or key.
    ZipCityFrameZQ = &CreateQuery(QStringLiteral("ZipCityFrameZQ"));
    ZipCityFrameZQ->SetSQL(QStringLiteral("SELECT * FROM zipcityframe"));
    ZipCityFrameZQ->SetReadOnly(true);
    EmployeeCardZQ = &CreateQuery(QStringLiteral("EmployeeCardZQ"));
    EmployeeCardZQ->SetSQL(QStringLiteral("SELECT * FROM employeecard WHERE employeeid =  :idemployee"));
    EmployeeCardZQ->SetReadOnly(true);

    // Each source gets the data module as its parent and is deleted with it, so the destructor has
    // nothing to free for them.
    auto source = [this](const char* name, db::TDataSet* dataSet) {
        auto* ds = new db::TDataSource(dataSet, this);
        ds->setObjectName(Latin(name));
        return ds;
    };
    EmployeeDS = source("EmployeeDS", EmployeeZQ);
    EmployeePreviousWorkingDS = source("EmployeePreviousWorkingDS", EmployeePreviousWorkingZQ);
    EmployeeTransportZoneDS = source("EmployeeTransportZoneDS", EmployeeTransportZoneZQ);
    EmployeePreviousAverageValueDS = source("EmployeePreviousAverageValueDS", EmployeePreviousAverageValueZQ);
}

// Fills the field members that the handlers, rules and calculations use without testing for null.
// A column used there has to be defined here first, and before WireEvents, which hangs handlers on
// some of these fields.
void THResourcesDM::CreateFields() {
    // EmployeeZQ
    EmployeeZQemployeeid = &Define<db::TLargeintField>(EmployeeZQ, "employeeid", false, "");
    EmployeeZQactive = &Define<db::TBooleanField>(EmployeeZQ, "active", true, "Aktivan");
    EmployeeZQaddress = &DefineString(EmployeeZQ, "address", 200, false, "Adresa");
    EmployeeZQbirthdate = &Define<db::TDateField>(EmployeeZQ, "birthdate", false, "Datum rođenja");
    EmployeeZQchildren = &Define<db::TSmallintField>(EmployeeZQ, "children", false, "Dece");
    EmployeeZQcity = &DefineString(EmployeeZQ, "city", 50, false, "Grad");
    EmployeeZQcode = &DefineString(EmployeeZQ, "code", 20, false, "Kod");
    EmployeeZQregcode = &DefineString(EmployeeZQ, "regcode", 20, false, "Broj LK");
    EmployeeZQregcodeissuer = &DefineString(EmployeeZQ, "regcodeissuer", 20, false, "Izdavalac");
    EmployeeZQcoefficient = &DefineFloat(EmployeeZQ, "coefficient", true, "Koeficient", "0.##");
    EmployeeZQdescription = &DefineString(EmployeeZQ, "description", 200, false, "Opis");
    EmployeeZQeducation = &DefineString(EmployeeZQ, "education", 20, false, "Stručna sprema");
    EmployeeZQemail = &DefineString(EmployeeZQ, "email", 100, false, "Email");
    EmployeeZQfirstname = &DefineString(EmployeeZQ, "firstname", 20, true, "Ime");
    EmployeeZQlastname = &DefineString(EmployeeZQ, "lastname", 30, true, "Prezime");
    // Holds a one-letter code, not the word on the screen; the text handlers wired in WireEvents
    // translate between the two, as they do for sex.
    EmployeeZQmaritalstatus = &DefineString(EmployeeZQ, "maritalstatus", 1, true, "Bračno st.");
    EmployeeZQminsalary = &Define<db::TBooleanField>(EmployeeZQ, "minsalary", true, "Min. osn. dopr.");
    EmployeeZQphone = &DefineString(EmployeeZQ, "phone", 100, false, "Telefon");
    EmployeeZQvocation = &DefineString(EmployeeZQ, "vocation", 100, false, "Radno mesto");
    EmployeeZQworkingfromdate = &Define<db::TDateField>(EmployeeZQ, "workingfromdate", true, "Datum zaposlenja");
    EmployeeZQworkingtodate = &Define<db::TDateField>(EmployeeZQ, "workingtodate", true, "Datum prestanka rada");
    EmployeeZQzip = &DefineString(EmployeeZQ, "zip", 20, false, "Poštanski br.");
    EmployeeZQaccount = &DefineString(EmployeeZQ, "account", 50, false, "Račun u banci");
    EmployeeZQbankname = &DefineString(EmployeeZQ, "bankname", 30, false, "Banka");
    EmployeeZQemployer = &Define<db::TBooleanField>(EmployeeZQ, "employer", true, "Poslodavac");
    EmployeeZQpreviousworkingyears =
        &Define<db::TSmallintField>(EmployeeZQ, "previousworkingyears", true, "Pret. godine staža");
    EmployeeZQpreviousworkingmonths =
        &Define<db::TSmallintField>(EmployeeZQ, "previousworkingmonths", true, "Pret. meseci staža");
    EmployeeZQpreviousworkingdays =
        &Define<db::TSmallintField>(EmployeeZQ, "previousworkingdays", true, "Pret. dani staža");
    EmployeeZQcommunity = &DefineString(EmployeeZQ, "community", 50, false, "Opština");
    // The label is also part of a message: RefuseHeldValue puts it first, as in "JMBG već ima
    // zaposleni ...". The code's label is used the same way.
    EmployeeZQpersonalidentificator = &DefineString(EmployeeZQ, "personalidentificator", 20, false, "JMBG");
    EmployeeZQorganizationunit = &DefineString(EmployeeZQ, "organizationunit", 30, false, "Organizaciona jed.");
    EmployeeZQsuborganizationunit = &DefineString(EmployeeZQ, "suborganizationunit", 30, false, "Pod organ. jed.");
    EmployeeZQworkingstateid = &Define<db::TIntegerField>(EmployeeZQ, "workingstateid", true, "Radni status");
    EmployeeZQarrangedsalaryvalue = &DefineFloat(EmployeeZQ, "arrangedsalaryvalue", true, "Bruto vrednost", "0.00");
    EmployeeZQarrangedpaymentvalue = &DefineFloat(EmployeeZQ, "arrangedpaymentvalue", true, "Neto vrednost", "0.00");
    EmployeeZQpaymentcode = &DefineString(EmployeeZQ, "paymentcode", 30, false, "Poziv na broj");
    EmployeeZQcommunitypaymentcode = &DefineString(EmployeeZQ, "communitypaymentcode", 30, false, "Poziv na broj opš.");
    EmployeeZQcommunitycode = &DefineString(EmployeeZQ, "communitycode", 10, false, "Šifra opš.");
    EmployeeZQnetcoefficient = &DefineFloat(EmployeeZQ, "netcoefficient", true, "Neto koeficient", "0.##");
    EmployeeZQaveragesalaryvalue = &DefineFloat(EmployeeZQ, "averagesalaryvalue", true, "Prosečna zarada", "0.00");
    EmployeeZQofficepaymentcode = &DefineString(EmployeeZQ, "officepaymentcode", 30, false, "Poziv na broj poslovnice");
    EmployeeZQvoluntarypensionname = &DefineString(EmployeeZQ, "voluntarypensionname", 50, false, "Naziv dobr. pen.");
    EmployeeZQvoluntarypensionbankaccount =
        &DefineString(EmployeeZQ, "voluntarypensionbankaccount", 50, false, "Dobr. pen. račun u banci");
    EmployeeZQvoluntarypensionpaymentcode =
        &DefineString(EmployeeZQ, "voluntarypensionpaymentcode", 30, false, "Dobr. pen. poziv na broj");
    EmployeeZQsex = &DefineString(EmployeeZQ, "sex", 1, true, "Pol");
    EmployeeZQcitizenship = &DefineString(EmployeeZQ, "citizenship", 20, false, "Državljanstvo");
    EmployeeZQeducationcode = &DefineString(EmployeeZQ, "educationcode", 10, true, "Šifra stručne spreme");
    EmployeeZQvocationcode = &DefineString(EmployeeZQ, "vocationcode", 10, false, "Šifra radnog mesta");
    EmployeeZQemploymenttype = &DefineString(EmployeeZQ, "employmenttype", 10, false, "Vrsta zaposlenja");
    EmployeeZQcommunityworkcode = &DefineString(EmployeeZQ, "communityworkcode", 10, false, "Šifra opš. rada");
    EmployeeZQemployeetransportzoneid = &Define<db::TLargeintField>(EmployeeZQ, "employeetransportzoneid", false, "");
    EmployeeZQcontracttype = &DefineString(EmployeeZQ, "contracttype", 30, true, "Tip ugovora");
    EmployeeZQstartworkingdate = &Define<db::TDateField>(EmployeeZQ, "startworkingdate", true, "Datum početka rada");
    EmployeeZQforeignvocation = &DefineString(EmployeeZQ, "foreignvocation", 100, false, "Strano radno mesto");
    EmployeeZQbirthplace = &DefineString(EmployeeZQ, "birthplace", 50, false, "Mesto rođenja");
    EmployeeZQcontactperson = &DefineString(EmployeeZQ, "contactperson", 50, false, "Kontakt osoba");
    EmployeeZQcontactrelationship = &DefineString(EmployeeZQ, "contactrelationship", 30, false, "Kontakt odnos");
    EmployeeZQcontactphone = &DefineString(EmployeeZQ, "contactphone", 50, false, "Kontakt telefon");
    EmployeeZQbankdetailchangedate =
        &Define<db::TDateField>(EmployeeZQ, "bankdetailchangedate", false, "Datum promene");
    EmployeeZQbankdetailchangeuserid = &Define<db::TLargeintField>(EmployeeZQ, "bankdetailchangeuserid", false, "");
    EmployeeZQnamedetailchangedate = &Define<db::TDateField>(EmployeeZQ, "namedetailchangedate", false, "");
    EmployeeZQnamedetailchangeuserid = &Define<db::TLargeintField>(EmployeeZQ, "namedetailchangeuserid", false, "");
    EmployeeZQcontactdetailchangedate = &Define<db::TDateField>(EmployeeZQ, "contactdetailchangedate", false, "");
    EmployeeZQcontactdetailchangeuserid =
        &Define<db::TLargeintField>(EmployeeZQ, "contactdetailchangeuserid", false, "");
    EmployeeZQschoolname = &DefineString(EmployeeZQ, "schoolname", 50, false, "Naziv škole");
    EmployeeZQeducationalprofile = &DefineString(EmployeeZQ, "educationalprofile", 50, false, "Obrazovni profil");
    EmployeeZQgraduationdate = &Define<db::TDateField>(EmployeeZQ, "graduationdate", false, "Datum diplomiranja");
    // Required, yet an empty value never stops a post: no rule covers it.
    EmployeeZQWorkingYears = &Define<db::TLargeintField>(EmployeeZQ, "WorkingYears", true, "Godine staža");
    EmployeeZQWorkingYears->SetCalculated(true);
    // WorkingStateZQ
    WorkingStateZQworkingstateid = &Define<db::TIntegerField>(WorkingStateZQ, "workingstateid", false, "");
    WorkingStateZQcode = &DefineString(WorkingStateZQ, "code", 2, true, "");
    WorkingStateZQdescription = &DefineString(WorkingStateZQ, "description", 50, true, "");
    // EmployeePreviousWorkingZQ
    EmployeePreviousWorkingZQemployeepreviousworkingid =
        &Define<db::TLargeintField>(EmployeePreviousWorkingZQ, "employeepreviousworkingid", false, "");
    EmployeePreviousWorkingZQemployeeid =
        &Define<db::TLargeintField>(EmployeePreviousWorkingZQ, "employeeid", true, "");
    EmployeePreviousWorkingZQemployer = &DefineString(EmployeePreviousWorkingZQ, "employer", 100, false, "Poslodavac");
    EmployeePreviousWorkingZQworkingstartdate =
        &Define<db::TDateField>(EmployeePreviousWorkingZQ, "workingstartdate", true, "Početni datum");
    EmployeePreviousWorkingZQworkingenddate =
        &Define<db::TDateField>(EmployeePreviousWorkingZQ, "workingenddate", true, "Krajnji datum");
    EmployeePreviousWorkingZQrelatedcompany =
        &Define<db::TBooleanField>(EmployeePreviousWorkingZQ, "relatedcompany", true, "Povezano lice");
    EmployeePreviousWorkingZQcontribution4 =
        &Define<db::TBooleanField>(EmployeePreviousWorkingZQ, "contribution4", true, "Uveć. radni staž");
    EmployeePreviousWorkingZQcontribution4months =
        &Define<db::TSmallintField>(EmployeePreviousWorkingZQ, "contribution4months", false, "Uveć. meseci");
    // EmployeeTransportZoneZQ
    EmployeeTransportZoneZQemployeetransportzoneid =
        &Define<db::TLargeintField>(EmployeeTransportZoneZQ, "employeetransportzoneid", false, "");
    EmployeeTransportZoneZQname = &DefineString(EmployeeTransportZoneZQ, "name", 50, true, "Ime");
    EmployeeTransportZoneZQprice = &DefineFloat(EmployeeTransportZoneZQ, "price", true, "Cena", "0.00");
    // EmployeePreviousAverageValueZQ
    EmployeePreviousAverageValueZQemployeepreviousaveragevalueid =
        &Define<db::TLargeintField>(EmployeePreviousAverageValueZQ, "employeepreviousaveragevalueid", false, "");
    EmployeePreviousAverageValueZQemployeeid =
        &Define<db::TLargeintField>(EmployeePreviousAverageValueZQ, "employeeid", true, "");
    EmployeePreviousAverageValueZQyear =
        &Define<db::TSmallintField>(EmployeePreviousAverageValueZQ, "year", true, "Godina");
    EmployeePreviousAverageValueZQmonth =
        &Define<db::TSmallintField>(EmployeePreviousAverageValueZQ, "month", true, "Mesec");
    EmployeePreviousAverageValueZQworkinghours =
        &Define<db::TSmallintField>(EmployeePreviousAverageValueZQ, "workinghours", true, "Radni sati");
    EmployeePreviousAverageValueZQworkingvalue =
        &DefineFloat(EmployeePreviousAverageValueZQ, "workingvalue", true, "Vrednost rada", "0.00");
    EmployeePreviousAverageValueZQworkinghourprice =
        &DefineFloat(EmployeePreviousAverageValueZQ, "workinghourprice", true, "Cena radnog sata", "0.00");
    // ZipCityFrameZQ
    ZipCityFrameZQzipcityframeid = &Define<db::TLargeintField>(ZipCityFrameZQ, "zipcityframeid", false, "");
    ZipCityFrameZQcity = &DefineString(ZipCityFrameZQ, "city", 50, false, "");
    ZipCityFrameZQzip = &DefineString(ZipCityFrameZQ, "zip", 20, false, "");
    // EmployeeCardZQ
    EmployeeCardZQcardcode = &Define<db::TLargeintField>(EmployeeCardZQ, "cardcode", true, "Kod");
    EmployeeCardZQname = &DefineString(EmployeeCardZQ, "name", 10, false, "Ime");
    EmployeeCardZQactive = &Define<db::TBooleanField>(EmployeeCardZQ, "active", true, "Aktivan");
    EmployeeCardZQcomment = &DefineString(EmployeeCardZQ, "comment", 100, false, "Komentar");
}

// The lambdas keep a plain this, so the datasets and fields must not call them once the data
// module is gone. Each event holds one handler here, so a later assignment to the same event would
// replace an earlier one.
void THResourcesDM::WireEvents() {
    auto beforePost = [this](db::TDataSet& dataSet) { CommonBeforePost(dataSet); };
    auto beforeDelete = [this](db::TDataSet& dataSet) { CommonBeforeDelete(dataSet); };
    for (db::TZQuery* query : {EmployeeZQ, EmployeePreviousWorkingZQ, EmployeePreviousAverageValueZQ})
        query->BeforePost = beforePost;
    // EmployeeZQ is not in this list because its BeforeDelete is set below to the handler that
    // deletes the employee's belongings.
    for (db::TZQuery* query : {EmployeePreviousWorkingZQ, EmployeePreviousAverageValueZQ, EmployeeTransportZoneZQ})
        query->BeforeDelete = beforeDelete;
    // The action returned decides what happens to the refused post: daRetry has the insert tried
    // again, daFail lets the error through to the caller.
    EmployeeZQ->OnPostError = [this](db::TDataSet& dataSet, const std::exception& error) {
        return EmployeeZQPostError(dataSet, error);
    };
    // DeleteEmployee asks, naming the employee, and opens the transaction this runs in.
    EmployeeZQ->BeforeDelete = [this](db::TDataSet&) { DeleteEmployeeBelongings(*this); };
    EmployeeZQ->OnNewRecord = [this](db::TDataSet& dataSet) { EmployeeZQNewRecord(dataSet); };
    // The kept pick lists are read again with what this clerk stored or deleted.
    EmployeeZQ->AfterPost = [this](db::TDataSet&) { RefreshPickLists(QStringLiteral("employee")); };
    EmployeeZQ->AfterDelete = [this](db::TDataSet&) { RefreshPickLists(QStringLiteral("employee")); };
    EmployeePreviousWorkingZQ->OnNewRecord = [this](db::TDataSet& dataSet) {
        EmployeePreviousWorkingZQNewRecord(dataSet);
    };
    EmployeePreviousAverageValueZQ->OnNewRecord = [this](db::TDataSet& dataSet) {
        EmployeePreviousAverageValueZQNewRecord(dataSet);
    };

    // These two fields fill each other. Setting one from the handler of the other raises OnChange
    // again, which SyncZipCity stops with its flag.
    EmployeeZQcity->OnChange = [this](db::TField& sender) { EmployeeZQcityChange(sender); };
    EmployeeZQzip->OnChange = [this](db::TField& sender) { EmployeeZQzipChange(sender); };
    // The displayText argument is not used by the text handlers, so a field gives the same word
    // whether it is shown or edited.
    EmployeeZQmaritalstatus->OnGetText = [this](db::TField& sender, QString& text, bool displayText) {
        EmployeeZQmaritalstatusGetText(sender, text, displayText);
    };
    EmployeeZQmaritalstatus->OnSetText = [this](db::TField& sender, const QString& text) {
        EmployeeZQmaritalstatusSetText(sender, text);
    };
    EmployeeZQsex->OnGetText = [this](db::TField& sender, QString& text, bool displayText) {
        EmployeeZQsexGetText(sender, text, displayText);
    };
    EmployeeZQsex->OnSetText = [this](db::TField& sender, const QString& text) { EmployeeZQsexSetText(sender, text); };
    // Both yes/no fields share one pair of handlers. These work on the sender alone, so they fit
    // either field even though their names mention only relatedcompany.
    for (db::TField* field : {static_cast<db::TField*>(EmployeePreviousWorkingZQrelatedcompany),
                              static_cast<db::TField*>(EmployeePreviousWorkingZQcontribution4)}) {
        field->OnGetText = [this](db::TField& sender, QString& text, bool displayText) {
            EmployeePreviousWorkingZQrelatedcompanyGetText(sender, text, displayText);
        };
        field->OnSetText = [this](db::TField& sender, const QString& text) {
            EmployeePreviousWorkingZQrelatedcompanySetText(sender, text);
        };
    }
    // A change of hours or value recalculates the hourly price, and a change of the price
    // recalculates the value. The hours are never calculated from the other two.
    auto hoursOrValue = [this](db::TField& sender) { EmployeePreviousAverageValueZQworkinghoursChange(sender); };
    EmployeePreviousAverageValueZQworkinghours->OnChange = hoursOrValue;
    EmployeePreviousAverageValueZQworkingvalue->OnChange = hoursOrValue;
    EmployeePreviousAverageValueZQworkinghourprice->OnChange = [this](db::TField& sender) {
        EmployeePreviousAverageValueZQworkinghourpriceChange(sender);
    };
}

void THResourcesDM::DataModuleCreate() {
    // The base builds the rules (CreateFieldValidations) and the validator from them.
    TCustomDM::DataModuleCreate();
    // The options are read once, when the data module is made. A setting changed later takes
    // effect only after LoadOptions runs again.
    LoadOptions();
    FAverageValueUpdating = false;
}

void THResourcesDM::CreateFieldValidations() {
    // The texts are fetched once and go into each rule, the first for a missing value and the
    // second for one the test rejects.
    const QString required = host::HostText(host::CMN_FIELD_REQUIRED_ERR);
    const QString invalid = host::HostText(host::CMN_FIELD_INVALIDE_ERR);
    // An entry with an empty test, written {}, has no condition beyond the value being there. That
    // is what refuses a period of previous employment whose employeeid was left NULL by
    // EmployeePreviousWorkingZQNewRecord.
    const std::pair<db::TField*, host::TFieldTest> rules[] = {
        {EmployeeZQlastname, host::TestZeroLength},
        {EmployeeZQfirstname, host::TestZeroLength},
        {EmployeeZQpersonalidentificator, TestUniquePersonalIdentificator},
        {EmployeeZQcode, [this](db::TField& field) { return TestEmployeeCode(field); }},
        {EmployeeZQcontracttype, host::TestZeroLength},
        {EmployeeZQcoefficient, host::TestMoneyNoZero},
        {EmployeeZQworkingfromdate, host::TestDate},
        {EmployeeZQworkingtodate, host::TestDate},
        {EmployeeZQworkingstateid, {}},
        {EmployeeZQcommunitycode, host::TestZeroLength},
        {EmployeePreviousWorkingZQemployeeid, {}},
        {EmployeePreviousWorkingZQworkingstartdate, host::TestDate},
        {EmployeePreviousWorkingZQworkingenddate, host::TestDate},
    };
    host::TFieldValidations& list = FieldValidations();
    // Clearing first means that building the rules again replaces them instead of running every
    // test twice.
    list.clear();
    // One place more than the table has, for the warning added at the end.
    list.reserve(std::size(rules) + 1);
    for (const auto& [field, test] : rules) list.push_back(host::FieldValidation(field, true, test, required, invalid));
    // Added as a warning beside the uniqueness rule on the same field: the two judge different
    // things, whether the number itself is well formed and whether another employee has it.
    list.push_back(host::FieldWarning(EmployeeZQpersonalidentificator, TestIdentityNumber, invalid));
}

namespace {

// After an insert whose outcome is unknown the next post first looks for the
// row that insert may have stored; a look-up before it would find that row and
// take it for another employee's. A value another employee really holds is
// refused by the unique index and named by EmployeeZQPostError.
bool OwnInsertMayHaveLanded(const db::TField& field) {
    // A field without a dataset, or in one that is not a TZQuery, gives null here, and the caller
    // goes on to the ordinary look-up.
    const auto* query = dynamic_cast<const db::TZQuery*>(field.DataSet());
    return query && query->State() == db::TDataSetState::dsInsert && query->InsertOutcomeUnknown();
}

// The uniqueness rule of an employee's column; a value another employee holds is
// refused naming that employee.
bool TestUniqueEmployeeColumn(db::TField& field, const QString& column) {
    // An empty value is turned down before any statement is sent, and with no holder to name.
    if (!host::TestZeroLength(field)) return false;
    if (OwnInsertMayHaveLanded(field)) return true;
    // An edit that leaves the value as it was read does not write the column:
    // nothing to look up (two statements of every post otherwise).
    const db::TDataSet* dataSet = field.DataSet();
    // Changing only the phone leaves the code unassigned, so it passes here. A code typed over and
    // then typed back to the value it was read with passes as well. An insert always goes on to
    // the look-up.
    if (dataSet && dataSet->State() == db::TDataSetState::dsEdit &&
        (!dataSet->FieldAssigned(field) || field.Value() == field.OldValue()))
        return true;
    // The ordinary case ends here with a single statement. Only when the value is taken does the
    // code below send a second one, to find out who has it.
    if (host::TestUnique(field, QStringLiteral("employee"), column, QStringLiteral("employeeid"), QString(), 0))
        return true;
    auto* query = dynamic_cast<db::TZQuery*>(field.DataSet());
    const db::TField* key = query ? query->FindField(QStringLiteral("employeeid")) : nullptr;
    // The row's own key keeps an edited employee from being named as the holder of its own value.
    // A new row has no key yet, and 0 excludes nobody.
    const std::int64_t self = key && !key->IsNull() ? key->AsLargeInt() : 0;
    const QString holder = query ? EmployeeHolding(*query->Connection(), column, field, self) : QString();
    // The holder may have been deleted or changed between the two look-ups. The rule then still
    // fails, with its general text instead of a name.
    if (holder.isEmpty()) return false;
    // Raises the error and does not return, so the function needs no return value after it.
    RefuseHeldValue(field, holder);
}

}  // namespace

bool TestUniquePersonalIdentificator(db::TField& field) {
    return TestUniqueEmployeeColumn(field, QStringLiteral("personalidentificator"));
}

// The plain rule for a code, which never changes the value. TestEmployeeCode uses it for every
// code except a proposal still untouched on a new row.
bool TestUniqueCode(db::TField& field) { return TestUniqueEmployeeColumn(field, QStringLiteral("code")); }

// --- storing a new employee -------------------------------------------------------

bool THResourcesDM::TestEmployeeCode(db::TField& field) {
    if (OwnInsertMayHaveLanded(field)) return true;  // the proposed code may be that row's
    // Three cases take the plain rule: the row is not a new one, nothing was proposed, or the
    // clerk typed another code. If 013 was proposed and the field holds 050, a taken 050 is
    // refused with the holder's name, never swapped for a free code behind the clerk's back.
    if (!field.DataSet() || field.DataSet()->State() != db::TDataSetState::dsInsert || FGeneratedCode.isEmpty() ||
        field.AsString() != FGeneratedCode)
        return TestUniqueCode(field);
    // The code proposed when the row was made may have gone to another clerk's
    // employee since: an untouched proposal takes the next free one. The unique
    // index has the last word at the insert (EmployeeZQPostError).
    for (int attempt = 0; attempt < kNewCodeAttempts; ++attempt) {
        // The value in the field is tested before it is replaced. If another clerk has stored 013
        // meanwhile, this pass sets 014 and the next one tests 014.
        if (host::TestUnique(field, QStringLiteral("employee"), QStringLiteral("code"), QStringLiteral("employeeid"),
                             QString(), 0))
            return true;
        // The field and FGeneratedCode have to change together. If they differed, the next check
        // would take the new code for one typed by hand and refuse it instead of renewing it.
        FGeneratedCode = GetNewEmployeeCode();
        field.SetAsString(FGeneratedCode);
    }
    throw db::ValidationError(NoFreeCodeMessage());
}

// Shared by the rule and the post error handler. The number in the text comes from
// kNewCodeAttempts, so the sentence follows a change of that constant.
QString THResourcesDM::NoFreeCodeMessage() {
    return QStringLiteral(
               "Novi zaposleni nije upisan: drugi korisnici u isto vreme dodaju zaposlene, pa slobodan kod "
               "nije dobijen ni posle %1 pokušaja. Pokušajte ponovo.")
        .arg(kNewCodeAttempts);
}

db::TDataAction THResourcesDM::EmployeeZQPostError(db::TDataSet& dataSet, const std::exception& error) {
    // Only an insert refused by a unique index is handled here. An edit, any other database error
    // or a missing connection keeps its original error.
    if (dataSet.State() != db::TDataSetState::dsInsert || !IsDuplicateKey(error) || !ZConnection())
        return db::TDataAction::daFail;
    // Another clerk stored the same value between the rule's look-up and this insert.
    db::TZConnection& conn = *ZConnection();
    const QString code = EmployeeZQcode->AsString();
    // The row being inserted is not stored, so there is no key to leave out and 0 is passed. An
    // empty result means that some other unique value was refused, and changing the code would not
    // help.
    const QString codeHolder = EmployeeHolding(conn, QStringLiteral("code"), *EmployeeZQcode, 0);
    // A code is replaced only while it is still the untouched proposal; one typed by the clerk
    // falls through to the refusal below.
    if (!codeHolder.isEmpty() && !FGeneratedCode.isEmpty() && code == FGeneratedCode) {
        const QString next = GetNewEmployeeCode();
        // The counter runs for the whole new record, so the refusal after kNewCodeAttempts retries
        // ends the post. It also ends when the look-up gives the refused code again, since a retry
        // with that code would meet the same index entry.
        if (++FCodeRetries > kNewCodeAttempts || next == code) throw db::ValidationError(NoFreeCodeMessage());
        // Clerks who collided all computed the same next code; a short pause of a
        // different length for each lets one of them store it before the others look again.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(QRandomGenerator::global()->bounded(1, 11) * FCodeRetries));
        // The pause is 1 to 10 ms times the number of the retry, so 3 to 30 ms at the third. Codes
        // stored during it make the value in next out of date, so the code is looked up again
        // after waking.
        FGeneratedCode = GetNewEmployeeCode();
        EmployeeZQcode->SetAsString(FGeneratedCode);
        return db::TDataAction::daRetry;
    }
    // Reached with a holder only when the code was the clerk's own choice, so the clerk has to
    // pick another.
    if (!codeHolder.isEmpty()) RefuseHeldValue(*EmployeeZQcode, codeHolder);
    // The code was free, so the identity number is tried next. It is never replaced, only refused
    // with the name of its holder.
    const QString idHolder =
        EmployeeHolding(conn, QStringLiteral("personalidentificator"), *EmployeeZQpersonalidentificator, 0);
    if (!idHolder.isEmpty()) RefuseHeldValue(*EmployeeZQpersonalidentificator, idHolder);
    // Neither value has a holder now, for instance because the other row was deleted in between.
    // The database's own error is passed on.
    return db::TDataAction::daFail;
}

// --- new rows ------------------------------------------------------------------

void THResourcesDM::EmployeeZQNewRecord(db::TDataSet&) {
    // The clock is read once, so the three dates set below are equal even when the row is made at
    // midnight.
    const QDate today = host::Date();
    EmployeeZQactive->SetAsBoolean(true);
    // The proposal is remembered beside the field, because later checks must tell an untouched
    // proposal from a code the clerk typed. Nothing reserves it in the database: two clerks who
    // add an employee at the same time can both be offered 013.
    FGeneratedCode = GetNewEmployeeCode();
    // The retries are counted per new record; without this reset the collisions of earlier
    // employees would use up the attempts of this one.
    FCodeRetries = 0;
    EmployeeZQcode->SetAsString(FGeneratedCode);
    EmployeeZQcoefficient->SetAsFloat(1.0);
    EmployeeZQnetcoefficient->SetAsFloat(1.0);
    // The code that EmployeeZQmaritalstatusGetText shows as MARITAL_N_CAP. Sex gets no default
    // here, so it shows empty until the clerk enters it.
    EmployeeZQmaritalstatus->SetAsString(QStringLiteral("s"));
    EmployeeZQminsalary->SetAsBoolean(false);
    EmployeeZQemployer->SetAsBoolean(false);
    EmployeeZQworkingfromdate->SetAsDate(today);
    EmployeeZQworkingtodate->SetAsDate(today);
    // The key of a row in workingstate, not a position in a list, so this default depends on how
    // that table is numbered.
    EmployeeZQworkingstateid->SetAsInteger(1);
    EmployeeZQcontracttype->SetAsString(ResText(CONTRACT_TYPE_DFLT));
    EmployeeZQstartworkingdate->SetAsDate(today);
}

void THResourcesDM::EmployeePreviousWorkingZQNewRecord(db::TDataSet&) {
    const QDate today = host::Date();
    // An employee not stored yet has no key to own the period; the required
    // rule on employeeid then refuses the post instead of storing an orphan.
    if (const int owner = EmployeeKey(*EmployeeZQemployeeid); owner >= 1)
        EmployeePreviousWorkingZQemployeeid->SetAsInteger(owner);
    // Both ends start at today, which gives a valid pair of dates for the clerk to change.
    EmployeePreviousWorkingZQworkingstartdate->SetAsDate(today);
    EmployeePreviousWorkingZQworkingenddate->SetAsDate(today);
    EmployeePreviousWorkingZQrelatedcompany->SetAsBoolean(false);
    EmployeePreviousWorkingZQcontribution4->SetAsBoolean(false);
}

void THResourcesDM::EmployeePreviousAverageValueZQNewRecord(db::TDataSet&) {
    // The period of earnings gets an owner only once the employee has a key; for an unstored
    // employee employeeid stays NULL here too. Year, month, hours and value are left for the
    // clerk.
    if (const int owner = EmployeeKey(*EmployeeZQemployeeid); owner >= 1)
        EmployeePreviousAverageValueZQemployeeid->SetAsInteger(owner);
}

// --- coded values --------------------------------------------------------------

void THResourcesDM::EmployeeZQmaritalstatusGetText(db::TField& sender, QString& text, bool) {
    // Only "s" gives the first word. Every other content, an empty field included, shows the
    // second.
    text = ResText(sender.AsString() == QLatin1String("s") ? MARITAL_N_CAP : MARITAL_Y_CAP);
}

void THResourcesDM::EmployeeZQmaritalstatusSetText(db::TField& sender, const QString& text) {
    // The reverse of the method above: the text has to equal the resource text exactly to store
    // "s", and anything else stores "m". A list that offers these words must take them from the
    // same resource.
    sender.SetAsString(text == ResText(MARITAL_N_CAP) ? QStringLiteral("s") : QStringLiteral("m"));
}

// An employee whose sex was never entered shows nothing: a word there would claim a
// value the record does not hold (and that the required rule still asks for).
void THResourcesDM::EmployeeZQsexGetText(db::TField& sender, QString& text, bool) {
    const QString code = sender.AsString();
    // The letter "m" here stands for SEX_M_CAP, while in maritalstatus it is the code shown as
    // MARITAL_Y_CAP. The two fields share the letter, not the meaning.
    text = code.isEmpty() ? QString() : ResText(code == QLatin1String("m") ? SEX_M_CAP : SEX_F_CAP);
}

void THResourcesDM::EmployeeZQsexSetText(db::TField& sender, const QString& text) {
    // Clears to NULL so that an emptied entry reads back as empty. Without this branch an empty
    // text would fall to the last line and store "f".
    if (text.isEmpty()) {
        sender.Clear();
        return;
    }
    sender.SetAsString(text == ResText(SEX_M_CAP) ? QStringLiteral("m") : QStringLiteral("f"));
}

void THResourcesDM::EmployeePreviousWorkingZQrelatedcompanyGetText(db::TField& sender, QString& text, bool) {
    // NULL reads as no, the same as a stored false.
    text = host::HostText(!sender.IsNull() && sender.AsBoolean() ? host::YES_CAP : host::NO_CAP);
}

void THResourcesDM::EmployeePreviousWorkingZQrelatedcompanySetText(db::TField& sender, const QString& text) {
    // Any text other than the host's word for yes stores false, so an entry made through this
    // handler never leaves the field NULL.
    sender.SetAsBoolean(text == host::HostText(host::YES_CAP));
}

// --- postal code and place -------------------------------------------------------

void THResourcesDM::EmployeeZQzipChange(db::TField& sender) {
    SyncZipCity(sender, QStringLiteral("zip"), *EmployeeZQcity);
}

void THResourcesDM::EmployeeZQcityChange(db::TField& sender) {
    SyncZipCity(sender, QStringLiteral("city"), *EmployeeZQzip);
}

// Entering zip 11000 finds its row and sets the city. That raises the city's OnChange, which calls
// this again, and the flag ends that second call. Without it the city would be looked up in turn,
// and since one city can have several postal codes, the first row found could overwrite the 11000
// just typed.
void THResourcesDM::SyncZipCity(db::TField& changed, const QString& lookupColumn, db::TField& other) {
    if (FZipCityUpdating) return;
    FZipCityUpdating = true;
    // Releases the flag on every way out, including an exception from Open; a flag left set would
    // switch off the filling for good.
    const auto release = qScopeGuard([this] { FZipCityUpdating = false; });
    // Opened at the first change and left open, so later entries search the rows already there and
    // send no new query.
    if (!ZipCityFrameZQ->Active()) ZipCityFrameZQ->Open();
    // A cleared entry looks nothing up, so it never copies a row without a value.
    if (changed.IsNull()) return;
    // An entry not in the table leaves the other field as it is, so places the table does not know
    // can still be typed by hand.
    if (ZipCityFrameZQ->Locate(lookupColumn, changed.AsString()))
        other.SetAsString(ZipCityFrameZQ->FieldByName(other.FieldName()).AsString());
}

// --- previous average earnings ---------------------------------------------------

void THResourcesDM::EmployeePreviousAverageValueZQworkinghoursChange(db::TField&) {
    // Both handlers of this group share the one flag. Setting the price below raises its own
    // OnChange, which would otherwise calculate the value back from the quotient and could shift
    // it by a rounding error.
    if (FAverageValueUpdating) return;
    FAverageValueUpdating = true;
    const auto release = qScopeGuard([this] { FAverageValueUpdating = false; });
    const int hours = IntegerOrZero(*EmployeePreviousAverageValueZQworkinghours);
    const long double value = FloatOrZero(*EmployeePreviousAverageValueZQworkingvalue);
    // A value of 80000 for 160 hours gives a price of 500. With no hours, or fewer than none, the
    // price is the value itself, which also avoids a division by zero. The division is done in
    // long double and narrowed only at the end.
    EmployeePreviousAverageValueZQworkinghourprice->SetAsFloat(static_cast<double>(hours <= 0 ? value : value / hours));
}

void THResourcesDM::EmployeePreviousAverageValueZQworkinghourpriceChange(db::TField&) {
    if (FAverageValueUpdating) return;
    FAverageValueUpdating = true;
    const auto release = qScopeGuard([this] { FAverageValueUpdating = false; });
    const int hours = IntegerOrZero(*EmployeePreviousAverageValueZQworkinghours);
    // The other direction: 160 hours at 510 give 81600. With empty hours the product is 0, so a
    // price entered before the hours sets the value to 0.
    EmployeePreviousAverageValueZQworkingvalue->SetAsFloat(
        hours * FloatOrZero(*EmployeePreviousAverageValueZQworkinghourprice));
}

// --- lookups ---------------------------------------------------------------------

QString THResourcesDM::GetNewEmployeeCode() {
    // Has to come before the next line, which dereferences the connection.
    db::RequireConnection(ZConnection());
    db::TZConnection& conn = *ZConnection();
    // Without a code of 1 to 4 characters the width is 3, and no code of that width exists.
    auto codes = conn.OpenCursor(Latin(kWidestCodes).arg(conn.Dialect().IndexedLength(Latin("code"))));
    // No row means no code of up to 4 characters, and a greatest length of 0 means that only empty
    // ones were found. Both start the numbering at 001. NULL codes never match the length
    // condition.
    if (!codes->Next() || codes->IsNull(0) || codes->Int64(0) <= 0) return FirstCode(3);
    // The new code keeps the width of the longest codes up to 4 characters. With 7, 001 and 012
    // stored, the width is 3 and only the codes of that width compete for the greatest.
    const int width = static_cast<int>(codes->Int64(0));
    double greatest = 0;
    // Within one width, text order and number order agree for codes made of digits, so the last in
    // text order is also the greatest number: 012 gives 013.
    if (rtl::TryStrToFloat(CursorText(*codes, 1), greatest)) return rtl::FormatZeroPattern(width, greatest + 1);
    // Closes the first cursor before another is opened on the same connection. The width and the
    // code's text have already been copied out of it.
    codes.reset();
    // Reached when the greatest code is not a number. Letters sort after digits, so a single A07
    // among codes of width 3 is enough to lead here.
    auto count = conn.OpenCursor(Latin(kEmployeeCount));
    if (!count->Next()) return FirstCode(width);
    // With 41 employees and a width of 3 the proposal is 042. It may already be taken, as the
    // count knows nothing of the codes themselves; the uniqueness rule and the unique index still
    // check it.
    return rtl::FormatZeroPattern(width, static_cast<double>(count->Int64(0)) + 1);
}

int THResourcesDM::GetEmployeeTransportZoneIndex(int zoneId) {
    db::RequireConnection(ZConnection());
    auto zones = ZConnection()->OpenCursor(Latin(kZoneKeys));
    // Positions start at 1, in the order of the zone keys.
    int position = 1;
    while (zones->Next()) {
        // A NULL key never matches, yet it still takes up a position.
        if (!zones->IsNull(0) && static_cast<int>(zones->Int64(0)) == zoneId) return position;
        ++position;
    }
    // An unknown zone gives one past the last: 4 when there are three zones, 1 when there are
    // none. Callers have to expect a position that has no zone.
    return position;
}

// The userId works both ways: unless currentUser is set it says whom to look up, and after a
// look-up it holds the user's ID, or -1 with an empty name when there is no such user.
void THResourcesDM::GetPublisher(int& userId, QString& name, bool currentUser) {
    host::TUserDesc user;
    // Without a console, or without a security module in it, both arguments stay as the caller set
    // them, so the caller has to give them usable values beforehand.
    if (!GlobalConsole) return;
    const auto security = GlobalConsole->FindModuleAs<host::ISecurityModule>();
    if (!security) return;
    if (!currentUser) user.ID = userId;
    if (security->GetUser(user, !currentUser)) {
        userId = user.ID;
        name = user.FirstName + QLatin1Char(' ') + user.LastName;
    } else {
        userId = -1;
        name.clear();
    }
}

// Uses the host's clock; the overload below takes the moment as an argument, so a result can be
// worked out for any chosen time.
int THResourcesDM::CalculateWorkingYears(int employeeId) {
    return CalculateWorkingYears(employeeId, rtl::DateTimeFromQDateTime(host::Now()));
}

// Works from the current row of EmployeeZQ and not from the key passed in, so the dataset has to
// stand on the wanted employee before the call.
int THResourcesDM::CalculateWorkingYears(int, rtl::TDateTime now) {
    // Without a starting date the result is 0, and previous service is not counted either.
    if (EmployeeZQworkingfromdate->IsNull()) return 0;
    // Turns an empty date into 0 for the calculation. The start was tested above, so of the two
    // dates only the end can still be empty.
    const auto day = [](const db::TField& field) {
        return field.IsNull() ? rtl::TDateTime(0) : rtl::DateTimeFromQDate(field.AsDate());
    };
    // Empty years, months or days of previous service count as 0. Whether previous service is
    // forced into the result is the option LoadOptions read.
    return WholeWorkingYears(day(*EmployeeZQworkingfromdate), day(*EmployeeZQworkingtodate),
                             IntegerOrZero(*EmployeeZQpreviousworkingyears),
                             IntegerOrZero(*EmployeeZQpreviousworkingmonths),
                             IntegerOrZero(*EmployeeZQpreviousworkingdays), FForceCalculationWithPreviousWork, now);
}

// --- settings --------------------------------------------------------------------

void THResourcesDM::LoadOptions() {
    // Without a connection both options keep the values they had.
    if (!ZConnection()) return;
    const host::TDBIniFile ini(ZConnection());
    // A setting that is not stored counts as false. The two options come from different sections,
    // HResources and Salary.
    FCalculateWorkingYears = ini.ReadBool(Latin(settings::HResources), Latin(settings::CalculateWorkingYears), false);
    FForceCalculationWithPreviousWork =
        ini.ReadBool(Latin(settings::Salary), Latin(settings::ForceCalculationWithPreviousWork), false);
}

void THResourcesDM::LoadSC() {
    // Once the library is loaded, later calls do nothing, so changed settings are not taken up. A
    // failed attempt leaves SCDLLLoaded false, and the next call goes through all the steps again.
    if (!ZConnection() || !ZConnection()->Connected() || SCDLLLoaded) return;
    const host::TDBIniFile ini(ZConnection());
    const QString section = Latin(settings::SC);
    const QString path = ini.ReadString(section, Latin(settings::DLL), QString());
    SC_MEM_ADDR = ini.ReadInteger(section, Latin(settings::MEM_ADDR), settings::MEM_ADDR_DEFAULT);
    SC_MEM_SIZE = ini.ReadInteger(section, Latin(settings::MEM_SIZE), settings::MEM_SIZE_DEFAULT);
    // A relative name would be found through the working directory or the
    // loader's search path, so another file could be loaded in its place.
    const QFileInfo file(path);
    // An empty path means no reader was set up. A missing file or a directory fails isFile. Each
    // of these ends the method without an error, so callers look at SCDLLLoaded for the outcome.
    if (path.isEmpty() || !file.isAbsolute() || !file.isFile()) return;
    // A cut copy would be mapped all the same and end the process at its first use.
    if (!host::LibraryFileProblem(file.absoluteFilePath()).isEmpty()) return;
    // RTLD_NOW resolves every function the library needs at once, so an unresolved one makes the
    // load fail here and not in the middle of a later call. RTLD_LOCAL keeps its symbols from
    // serving libraries loaded afterwards.
    void* library = dlopen(QFile::encodeName(file.absoluteFilePath()).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    // The cast takes the signature on trust: dlsym finds the entry by name only, so a library
    // whose function has other parameters would not be noticed here.
    auto entry = reinterpret_cast<ReadSCMemoryFunction>(dlsym(library, OVINTRA_CARDMEM_ENTRY));
    if (!entry) {
        // Unloads a library without the entry, so a failed attempt leaves nothing mapped and the
        // next one starts afresh.
        dlclose(library);
        return;
    }
    // The handle is not kept and the library is never unloaded after this point, so the pointer
    // stays valid until the process ends.
    ReadSCMemory = entry;
    SCDLLLoaded = true;
}

// --- the one instance ------------------------------------------------------------

THResourcesDM& DM() {
    // Raises an error the caller can show, where using the pointer directly would crash before the
    // module is loaded or after it is freed.
    if (!HResourcesDM) throw db::DataSetError(QStringLiteral("Modul kadrova nije učitan."));
    return *HResourcesDM;
}

void CreateHResourcesDM() {
    // A second call keeps the existing instance. It has no parent object, so only FreeHResourcesDM
    // deletes it.
    if (!HResourcesDM) HResourcesDM = new THResourcesDM();
}

void FreeHResourcesDM() {
    // Deleting null does nothing, so calling this twice, or without a data module, has no effect.
    // Field and dataset pointers taken from the instance are invalid afterwards.
    delete HResourcesDM;
    HResourcesDM = nullptr;
}

}  // namespace ovintra::hresources
