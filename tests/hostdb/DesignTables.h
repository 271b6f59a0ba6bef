/*
 * Turns short column strings into plain table records that a test can set beside another
 * description of the same schema. Each designTable call parses its specs from first to last, and
 * DesignTables gathers the results into one static list that its callers share by const reference.
 * Tables and columns keep the order in which they are written here, so a comparison may go by
 * position as well as by name. Adding a column means adding one spec at its right place in the
 * list.
 */
#pragma once

// The tables as the personnel module and the host expect them, written down here
// independently of the schema description, so that a slip in either shows up.
// Column spec: kind [width] [req] [key]; kinds int64 int32 int16 text double date bool blob.

#include <QString>
#include <QStringList>

#include <vector>

namespace ovintra::test {

// Width stays 0 for kinds other than text. A key column made by designTable also has required set,
// so key without required does not come out of the parser.
struct DesignColumn {
    QString name;
    QString kind;
    int width = 0;
    bool required = false;
    bool key = false;
};

struct DesignTable {
    QString name;
    std::vector<DesignColumn> columns;
};

// Each spec must hold at least a name and a kind, because the first two words are read without a
// check. Words after them that are neither req nor key are ignored.
inline DesignTable designTable(const QString& name, const QStringList& specs) {
    DesignTable t{name, {}};
    for (const QString& spec : specs) {
        // Repeated blanks between words do no harm, since empty parts are dropped before the words
        // are counted by position.
        const QStringList w = spec.split(' ', Qt::SkipEmptyParts);
        DesignColumn c{w[0], w[1]};
        // The width is glued to the kind: "text200" gives mid(4) = "200", so width 200, and the
        // kind becomes plain "text". The width has to be read before the kind is overwritten.
        if (c.kind.startsWith("text")) {
            c.width = c.kind.mid(4).toInt();
            c.kind = "text";
        }
        // A key counts as required even if the spec does not say so: "employeeid int64 key" sets
        // both flags. Whole words are compared, so a longer name that contains "key" does not set
        // them.
        c.required = w.contains("req") || w.contains("key");
        c.key = w.contains("key");
        t.columns.push_back(c);
    }
    return t;
}

inline const std::vector<DesignTable>& DesignTables() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and the specs are parsed once.
    static const std::vector<DesignTable> tables = {
        designTable("employee",
                    {"employeeid int64 key", "active bool req", "address text200", "birthdate date",
                     "children int16", "city text50", "code text20", "regcode text20", "regcodeissuer text20",
                     "coefficient double req", "description text200", "education text20", "email text100",
                     "firstname text20 req", "lastname text30 req", "maritalstatus text1 req", "minsalary bool req",
                     "phone text100", "vocation text100", "workingfromdate date req", "workingtodate date req",
                     "zip text20", "account text50", "bankname text30", "employer bool req",
                     "previousworkingyears int16 req", "previousworkingmonths int16 req",
                     "previousworkingdays int16 req", "community text50", "personalidentificator text20",
                     "organizationunit text30", "suborganizationunit text30", "workingstateid int32 req",
                     "arrangedsalaryvalue double req", "arrangedpaymentvalue double req", "paymentcode text30",
                     "communitypaymentcode text30", "communitycode text10", "netcoefficient double req",
                     "averagesalaryvalue double req", "officepaymentcode text30", "voluntarypensionname text50",
                     "voluntarypensionbankaccount text50", "voluntarypensionpaymentcode text30", "sex text1 req",
                     "citizenship text20", "educationcode text10 req", "vocationcode text10",
                     "employmenttype text10", "communityworkcode text10", "employeetransportzoneid int64",
                     "contracttype text30 req", "startworkingdate date req", "foreignvocation text100",
                     "birthplace text50", "contactperson text50", "contactrelationship text30",
                     "contactphone text50", "bankdetailchangedate date", "bankdetailchangeuserid int64",
                     "namedetailchangedate date", "namedetailchangeuserid int64", "contactdetailchangedate date",
                     "contactdetailchangeuserid int64", "schoolname text50", "educationalprofile text50",
                     "graduationdate date"}),
        designTable("workingstate", {"workingstateid int32 key", "code text2 req", "description text50 req"}),
        designTable("employeepreviousworking",
                    {"employeepreviousworkingid int64 key", "employeeid int64 req", "employer text100",
                     "workingstartdate date req", "workingenddate date req", "relatedcompany bool req",
                     "contribution4 bool req", "contribution4months int16"}),
        designTable("employeepreviousaveragevalue",
                    {"employeepreviousaveragevalueid int64 key", "employeeid int64 req", "year int16 req",
                     "month int16 req", "workinghours int16 req", "workingvalue double req",
                     "workinghourprice double req"}),
        designTable("employeetransportzone",
                    {"employeetransportzoneid int64 key", "name text50 req", "price double req"}),
        designTable("zipcityframe", {"zipcityframeid int64 key", "city text50", "zip text20"}),
        designTable("employeecard", {"employeecardid int64 key", "employeeid int64 req", "cardcode int64 req",
                                     "name text10", "active bool req", "comment text100"}),
        designTable("employeelogin", {"employeeloginid int64 key", "employeeid int64 req", "password text255 req",
                                      "idstring text100"}),
        designTable("binarydata", {"binarydataid int64 key", "externalid int64 req", "externaltable text50 req",
                                   "datatype text10 req", "data blob"}),
        designTable("hostsettings", {"hostsettingsid int64 key", "section text100 req", "ident text100 req",
                                     "value text4000"}),
        designTable("hostuser", {"userid int64 key", "login text100 req", "firstname text50", "lastname text50",
                                 "active bool req"}),
        designTable("schemainfo", {"product text50 req", "version int32 req"}),
    };
    return tables;
}

}  // namespace ovintra::test
