#include "hostdb/HostSchema.h"

#include <stdexcept>

namespace ovintra::hostdb {

namespace {

using enum Kind;
constexpr Need Req = Need::Required;
constexpr Need Opt = Need::Optional;

std::vector<Table> buildTables() {
    std::vector<Table> t;

    // Defaults: the required columns that a new employee row leaves empty get
    // neutral defaults so that the insert succeeds (zero service, zero money).
    // sex and educationcode default to the empty text rather than to a code:
    // "not chosen yet" stays apart from "m"/"f" and from every real education
    // code, while the row can still be saved.
    t.push_back({"employee",
                 {
                     KeyColumn("employeeid"),
                     Col("active", Boolean, Req, "Y"),
                     TextCol("address", 200),
                     Col("birthdate", Date),
                     Col("children", Int16),
                     TextCol("city", 50),
                     TextCol("code", 20),
                     TextCol("regcode", 20),
                     TextCol("regcodeissuer", 20),
                     Col("coefficient", Double, Req, "1"),
                     TextCol("description", 200),
                     TextCol("education", 20),
                     TextCol("email", 100),
                     TextCol("firstname", 20, Req),
                     TextCol("lastname", 30, Req),
                     TextCol("maritalstatus", 1, Req, "s"),
                     Col("minsalary", Boolean, Req, "N"),
                     TextCol("phone", 100),
                     TextCol("vocation", 100),
                     Col("workingfromdate", Date, Req),
                     Col("workingtodate", Date, Req),
                     TextCol("zip", 20),
                     TextCol("account", 50),
                     TextCol("bankname", 30),
                     Col("employer", Boolean, Req, "N"),
                     Col("previousworkingyears", Int16, Req, "0"),
                     Col("previousworkingmonths", Int16, Req, "0"),
                     Col("previousworkingdays", Int16, Req, "0"),
                     TextCol("community", 50),
                     TextCol("personalidentificator", 20),
                     TextCol("organizationunit", 30),
                     TextCol("suborganizationunit", 30),
                     Col("workingstateid", Int32, Req, "1"),
                     Col("arrangedsalaryvalue", Double, Req, "0"),
                     Col("arrangedpaymentvalue", Double, Req, "0"),
                     TextCol("paymentcode", 30),
                     TextCol("communitypaymentcode", 30),
                     TextCol("communitycode", 10),
                     Col("netcoefficient", Double, Req, "1"),
                     Col("averagesalaryvalue", Double, Req, "0"),
                     TextCol("officepaymentcode", 30),
                     TextCol("voluntarypensionname", 50),
                     TextCol("voluntarypensionbankaccount", 50),
                     TextCol("voluntarypensionpaymentcode", 30),
                     TextCol("sex", 1, Req, ""),
                     TextCol("citizenship", 20),
                     TextCol("educationcode", 10, Req, ""),
                     TextCol("vocationcode", 10),
                     TextCol("employmenttype", 10),
                     TextCol("communityworkcode", 10),
                     Col("employeetransportzoneid", Int64),
                     TextCol("contracttype", 30, Req),
                     Col("startworkingdate", Date, Req),
                     TextCol("foreignvocation", 100),
                     TextCol("birthplace", 50),
                     TextCol("contactperson", 50),
                     TextCol("contactrelationship", 30),
                     TextCol("contactphone", 50),
                     Col("bankdetailchangedate", Date),
                     Col("bankdetailchangeuserid", Int64),
                     Col("namedetailchangedate", Date),
                     Col("namedetailchangeuserid", Int64),
                     Col("contactdetailchangedate", Date),
                     Col("contactdetailchangeuserid", Int64),
                     TextCol("schoolname", 50),
                     TextCol("educationalprofile", 50),
                     Col("graduationdate", Date),
                 },
                 {{{"code"}},
                  {{"personalidentificator"}},
                  // Two clerks saving the same code or identity number at once: the
                  // second insert is refused, whatever the checks before it saw.
                  {{"code"}, true, IndexForm::Key},
                  {{"personalidentificator"}, true, IndexForm::Key},
                  // The new-employee code generator's widest codes.
                  {{"code"}, false, IndexForm::LengthThenText},
                  // The list's quick search finds by a prefix of the names as well as of
                  // the code and the identity number: with all four indexed, MariaDB
                  // answers it from the indexes instead of reading every row.
                  {{"lastname"}},
                  {{"firstname"}},
                  // The detail form's pick lists read the distinct values of these
                  // columns on every opening; an index answers that without
                  // reading the whole table.
                  {{"zip"}},
                  {{"city"}},
                  {{"birthplace"}},
                  {{"contracttype"}},
                  {{"vocation"}},
                  {{"foreignvocation"}},
                  {{"vocationcode"}},
                  {{"education"}},
                  {{"educationcode"}},
                  {{"organizationunit"}},
                  {{"suborganizationunit"}},
                  {{"community"}},
                  {{"communitypaymentcode"}},
                  {{"communitycode"}},
                  {{"officepaymentcode"}},
                  {{"communityworkcode"}}}});

    t.push_back({"workingstate",
                 {
                     KeyColumn("workingstateid", Int32),
                     TextCol("code", 2, Req),
                     TextCol("description", 50, Req),
                 },
                 {}});

    t.push_back({"employeepreviousworking",
                 {
                     KeyColumn("employeepreviousworkingid"),
                     Col("employeeid", Int64, Req),
                     TextCol("employer", 100),
                     Col("workingstartdate", Date, Req),
                     Col("workingenddate", Date, Req),
                     Col("relatedcompany", Boolean, Req, "N"),
                     Col("contribution4", Boolean, Req, "N"),
                     Col("contribution4months", Int16),
                 },
                 {{{"employeeid"}}}});

    t.push_back({"employeepreviousaveragevalue",
                 {
                     KeyColumn("employeepreviousaveragevalueid"),
                     Col("employeeid", Int64, Req),
                     Col("year", Int16, Req),
                     Col("month", Int16, Req),
                     Col("workinghours", Int16, Req, "0"),
                     Col("workingvalue", Double, Req, "0"),
                     Col("workinghourprice", Double, Req, "0"),
                 },
                 {{{"employeeid"}}}});

    t.push_back({"employeetransportzone",
                 {
                     KeyColumn("employeetransportzoneid"),
                     TextCol("name", 50, Req),
                     Col("price", Double, Req, "0"),
                 },
                 {}});

    t.push_back({"zipcityframe",
                 {
                     KeyColumn("zipcityframeid"),
                     TextCol("city", 50),
                     TextCol("zip", 20),
                 },
                 {}});

    t.push_back({"employeecard",
                 {
                     KeyColumn("employeecardid"),
                     Col("employeeid", Int64, Req),
                     Col("cardcode", Int64, Req),
                     TextCol("name", 10),
                     Col("active", Boolean, Req, "Y"),
                     TextCol("comment", 100),
                 },
                 {{{"employeeid"}}}});

    // password holds a hash string (at most 128 bytes); idstring is NULL while no
    // card is bound, and NULLs do not collide in a unique index on either engine.
    t.push_back({"employeelogin",
                 {
                     KeyColumn("employeeloginid"),
                     Col("employeeid", Int64, Req),
                     TextCol("password", 255, Req),
                     TextCol("idstring", 100),
                 },
                 {{{"employeeid"}, true}, {{"idstring"}, true}}});

    t.push_back({"binarydata",
                 {
                     KeyColumn("binarydataid"),
                     Col("externalid", Int64, Req),
                     TextCol("externaltable", 50, Req),
                     TextCol("datatype", 10, Req),
                     Col("data", Blob),
                 },
                 {{{"externaltable", "externalid", "datatype"}}}});

    // The host's settings store: one value per (section, ident), like an INI file.
    // These are the options every console shares (the module's, among them the
    // card library every console loads): the administrator's to write.
    t.push_back({"hostsettings",
                 {
                     KeyColumn("hostsettingsid"),
                     TextCol("section", 100, Req),
                     TextCol("ident", 100, Req),
                     TextCol("value", 4000),
                 },
                 {{{"section", "ident"}, true}}});

    // Each user's own settings (window places, list columns), by the user's login;
    // on MySQL an account reaches only its own rows, through kOwnSettingsView.
    t.push_back({kUserSettingsTable,
                 {
                     KeyColumn("hostusersettingsid"),
                     TextCol("login", 100, Req),
                     TextCol("section", 100, Req),
                     TextCol("ident", 100, Req),
                     TextCol("value", 4000),
                 },
                 {{{"login", "section", "ident"}, true}}});

    // Users of the host's security module.
    t.push_back({"hostuser",
                 {
                     KeyColumn("userid"),
                     TextCol("login", 100, Req),
                     TextCol("firstname", 50),
                     TextCol("lastname", 50),
                     Col("active", Boolean, Req, "Y"),
                     // The user's role (hostrole); what it allows is the host's rights.
                     Col("roleid", Int64),
                 },
                 {{{"login"}, true}}});

    // Roles: named sets of the host's rights (HostRoles.h names the shipped ones).
    t.push_back({"hostrole",
                 {
                     KeyColumn("roleid"),
                     TextCol("name", 50, Req),
                     TextCol("description", 200),
                 },
                 {{{"name"}, true}}});

    t.push_back({"hostroleright",
                 {
                     KeyColumn("hostrolerightid"),
                     Col("roleid", Int64, Req),
                     TextCol("rightname", 50, Req),
                 },
                 {{{"roleid", "rightname"}, true}}});

    // The change history: one entry per written row, only ever inserted. The
    // entries one transaction wrote share a changeset: NULL on its first entry
    // (the set is that entry's own id), the first entry's id on the others.
    // changes is a JSON array with one object per written column.
    t.push_back({"changelog",
                 {
                     KeyColumn("changelogid"),
                     Col("changeset", Int64),
                     Col("changedat", DateTime, Req),
                     Col("userid", Int64),
                     TextCol("username", 100),
                     TextCol("tablename", 64, Req),
                     Col("rowkey", Int64, Req),
                     Col("employeeid", Int64),
                     TextCol("kind", 1, Req),
                     Col("changes", Memo),
                 },
                 // One index: every frequent read goes by the employee (the history page, the
                 // deleted employees and their restore, the person's export, anonymising);
                 // each further index made every recorded write dearer.
                 {{{"employeeid", "changelogid"}}}});

    // Created last: its row marks a complete schema.
    t.push_back({"schemainfo",
                 {
                     TextCol("product", 50, Req),
                     Col("version", Int32, Req),
                 },
                 {{{"product"}, true}}});
    return t;
}

}  // namespace

const std::vector<Table>& HostTables() {
    static const std::vector<Table> tables = buildTables();
    return tables;
}

const Table& HostTable(const QString& name) {
    for (const Table& t : HostTables())
        if (t.name == name) return t;
    throw std::out_of_range("no host table " + name.toStdString());
}

}  // namespace ovintra::hostdb
