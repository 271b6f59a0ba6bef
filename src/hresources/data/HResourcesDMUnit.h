#pragma once

// The module's one data module: its seven datasets with their persistent
// fields, the data sources, the starting values of new rows, coded values shown
// as words, the postal code and place kept in step, the employee code generator,
// the validation rules, the module's settings and the card-memory library.

#include "cardmem/CardMemory.h"
#include "host/TCustomDM.h"
#include "hresources/data/EmployeeAccess.h"
#include "platform/Export.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"
#include "platform/db/TZQuery.h"
#include "platform/rtl/DateUtils.h"

#include <QImage>
#include <QString>

#include <vector>

namespace ovintra::hresources {

// EmployeeZQ's design query, a line an element; a search or OpenEmployee
// replaces it. Compile-time text: the data module is built while the library
// loads, when another unit's run-time constants may not have been made yet.
inline constexpr const char* EmployeeDesignSQL[] = {
    "SELECT e.*, (e.previousworkingyears + 0) AS WorkingYears",
    "FROM employee AS e LEFT JOIN workingstate AS ws ON e.workingstateid = ws.workingstateid",
    "WHERE e.employeeid = -1",
};

class OV_EXPORT THResourcesDM : public host::TCustomDM {
    Q_OBJECT

public:
    explicit THResourcesDM(QObject* parent = nullptr);
    ~THResourcesDM() override;

    // The module's icons; image 0 is the snap-in's (16 x 16).
    const std::vector<QImage>& ImageList();

    // --- handlers ------------------------------------------------------------
    void EmployeeZQNewRecord(db::TDataSet& dataSet);
    void DataModuleCreate() override;
    void EmployeeZQmaritalstatusGetText(db::TField& sender, QString& text, bool displayText);
    void EmployeeZQmaritalstatusSetText(db::TField& sender, const QString& text);
    void EmployeeZQsexGetText(db::TField& sender, QString& text, bool displayText);
    void EmployeeZQsexSetText(db::TField& sender, const QString& text);
    void EmployeePreviousWorkingZQNewRecord(db::TDataSet& dataSet);
    void EmployeePreviousAverageValueZQworkinghoursChange(db::TField& sender);
    void EmployeePreviousAverageValueZQworkinghourpriceChange(db::TField& sender);
    void EmployeePreviousAverageValueZQNewRecord(db::TDataSet& dataSet);
    // The code rule: TestUniqueCode, except that an untouched proposed code of a new
    // row that another clerk's employee took meanwhile moves on to the next one.
    bool TestEmployeeCode(db::TField& field);
    // A duplicate refused by the unique index: the proposed code is taken again a few
    // times, a value entered by hand is refused naming its holder.
    db::TDataAction EmployeeZQPostError(db::TDataSet& dataSet, const std::exception& error);
    void EmployeeZQzipChange(db::TField& sender);
    void EmployeeZQcityChange(db::TField& sender);
    void EmployeePreviousWorkingZQrelatedcompanyGetText(db::TField& sender, QString& text, bool displayText);
    void EmployeePreviousWorkingZQrelatedcompanySetText(db::TField& sender, const QString& text);

    // --- operations ----------------------------------------------------------
    // The code proposed for a new employee: the numbering the table holds,
    // continued at the width in use ("001", "0001" ...).
    QString GetNewEmployeeCode();
    // Loads the card-memory library named in the settings, once per process.
    void LoadSC();
    // Reads CalculateWorkingYears and ForceCalculationWithPreviousWork; without a
    // connection it does nothing.
    void LoadOptions();
    // Whole years of service of the current row of EmployeeZQ up to the host's
    // clock; the id selects nothing.
    int CalculateWorkingYears(int employeeId);
    // The same up to `now`, for a pass over many rows that reads the clock once.
    int CalculateWorkingYears(int employeeId, rtl::TDateTime now);
    // With currentUser the logged-in user's id and name, else the name of the
    // user whose id is given; -1 and an empty name for no such user. Without a
    // security module both are left as they are.
    void GetPublisher(int& userId, QString& name, bool currentUser);
    // The zone's 1-based position among all zones in key order; the number of
    // zones plus 1 for a key that is no zone's.
    int GetEmployeeTransportZoneIndex(int zoneId);

    // What the logged-in user may see and change: everything until the host tells
    // (the viewer's load step). A change closes EmployeeZQ and its design query
    // follows it.
    const TEmployeeAccess& Access() const { return FAccess; }
    void SetAccess(const TEmployeeAccess& access);
    // "SELECT ... FROM employee AS e LEFT JOIN workingstate AS ws ON ... " with the
    // columns the user may read; a search or an opening adds its WHERE.
    QString EmployeeSelectSQL() const;

    bool CalculateWorkingYearsOption() const { return FCalculateWorkingYears; }
    bool ForceCalculationWithPreviousWorkOption() const { return FForceCalculationWithPreviousWork; }

    // --- datasets and data sources ----------------------------------------------
    db::TZQuery* EmployeeZQ = nullptr;
    db::TZQuery* WorkingStateZQ = nullptr;
    db::TZQuery* EmployeePreviousWorkingZQ = nullptr;
    db::TZQuery* EmployeeTransportZoneZQ = nullptr;
    db::TZQuery* EmployeePreviousAverageValueZQ = nullptr;
    db::TZQuery* ZipCityFrameZQ = nullptr;
    db::TZQuery* EmployeeCardZQ = nullptr;

    db::TDataSource* EmployeeDS = nullptr;
    db::TDataSource* EmployeePreviousWorkingDS = nullptr;
    db::TDataSource* EmployeeTransportZoneDS = nullptr;
    db::TDataSource* EmployeePreviousAverageValueDS = nullptr;

    // --- fields ----------------------------------------------------------------
    // EmployeeZQ
    db::TLargeintField* EmployeeZQemployeeid = nullptr;
    db::TBooleanField* EmployeeZQactive = nullptr;
    db::TStringField* EmployeeZQaddress = nullptr;
    db::TDateField* EmployeeZQbirthdate = nullptr;
    db::TSmallintField* EmployeeZQchildren = nullptr;
    db::TStringField* EmployeeZQcity = nullptr;
    db::TStringField* EmployeeZQcode = nullptr;
    db::TStringField* EmployeeZQregcode = nullptr;
    db::TStringField* EmployeeZQregcodeissuer = nullptr;
    db::TFloatField* EmployeeZQcoefficient = nullptr;
    db::TStringField* EmployeeZQdescription = nullptr;
    db::TStringField* EmployeeZQeducation = nullptr;
    db::TStringField* EmployeeZQemail = nullptr;
    db::TStringField* EmployeeZQfirstname = nullptr;
    db::TStringField* EmployeeZQlastname = nullptr;
    db::TStringField* EmployeeZQmaritalstatus = nullptr;
    db::TBooleanField* EmployeeZQminsalary = nullptr;
    db::TStringField* EmployeeZQphone = nullptr;
    db::TStringField* EmployeeZQvocation = nullptr;
    db::TDateField* EmployeeZQworkingfromdate = nullptr;
    db::TDateField* EmployeeZQworkingtodate = nullptr;
    db::TStringField* EmployeeZQzip = nullptr;
    db::TStringField* EmployeeZQaccount = nullptr;
    db::TStringField* EmployeeZQbankname = nullptr;
    db::TBooleanField* EmployeeZQemployer = nullptr;
    db::TSmallintField* EmployeeZQpreviousworkingyears = nullptr;
    db::TSmallintField* EmployeeZQpreviousworkingmonths = nullptr;
    db::TSmallintField* EmployeeZQpreviousworkingdays = nullptr;
    db::TStringField* EmployeeZQcommunity = nullptr;
    db::TStringField* EmployeeZQpersonalidentificator = nullptr;
    db::TStringField* EmployeeZQorganizationunit = nullptr;
    db::TStringField* EmployeeZQsuborganizationunit = nullptr;
    db::TIntegerField* EmployeeZQworkingstateid = nullptr;
    db::TFloatField* EmployeeZQarrangedsalaryvalue = nullptr;
    db::TFloatField* EmployeeZQarrangedpaymentvalue = nullptr;
    db::TStringField* EmployeeZQpaymentcode = nullptr;
    db::TStringField* EmployeeZQcommunitypaymentcode = nullptr;
    db::TStringField* EmployeeZQcommunitycode = nullptr;
    db::TFloatField* EmployeeZQnetcoefficient = nullptr;
    db::TFloatField* EmployeeZQaveragesalaryvalue = nullptr;
    db::TStringField* EmployeeZQofficepaymentcode = nullptr;
    db::TStringField* EmployeeZQvoluntarypensionname = nullptr;
    db::TStringField* EmployeeZQvoluntarypensionbankaccount = nullptr;
    db::TStringField* EmployeeZQvoluntarypensionpaymentcode = nullptr;
    db::TStringField* EmployeeZQsex = nullptr;
    db::TStringField* EmployeeZQcitizenship = nullptr;
    db::TStringField* EmployeeZQeducationcode = nullptr;
    db::TStringField* EmployeeZQvocationcode = nullptr;
    db::TStringField* EmployeeZQemploymenttype = nullptr;
    db::TStringField* EmployeeZQcommunityworkcode = nullptr;
    db::TLargeintField* EmployeeZQemployeetransportzoneid = nullptr;
    db::TStringField* EmployeeZQcontracttype = nullptr;
    db::TDateField* EmployeeZQstartworkingdate = nullptr;
    db::TStringField* EmployeeZQforeignvocation = nullptr;
    db::TStringField* EmployeeZQbirthplace = nullptr;
    db::TStringField* EmployeeZQcontactperson = nullptr;
    db::TStringField* EmployeeZQcontactrelationship = nullptr;
    db::TStringField* EmployeeZQcontactphone = nullptr;
    db::TDateField* EmployeeZQbankdetailchangedate = nullptr;
    db::TLargeintField* EmployeeZQbankdetailchangeuserid = nullptr;
    db::TDateField* EmployeeZQnamedetailchangedate = nullptr;
    db::TLargeintField* EmployeeZQnamedetailchangeuserid = nullptr;
    db::TDateField* EmployeeZQcontactdetailchangedate = nullptr;
    db::TLargeintField* EmployeeZQcontactdetailchangeuserid = nullptr;
    db::TStringField* EmployeeZQschoolname = nullptr;
    db::TStringField* EmployeeZQeducationalprofile = nullptr;
    db::TDateField* EmployeeZQgraduationdate = nullptr;
    // Not a column: the query's (previousworkingyears + 0), overwritten by the search.
    db::TLargeintField* EmployeeZQWorkingYears = nullptr;
    // WorkingStateZQ
    db::TIntegerField* WorkingStateZQworkingstateid = nullptr;
    db::TStringField* WorkingStateZQcode = nullptr;
    db::TStringField* WorkingStateZQdescription = nullptr;
    // EmployeePreviousWorkingZQ
    db::TLargeintField* EmployeePreviousWorkingZQemployeepreviousworkingid = nullptr;
    db::TLargeintField* EmployeePreviousWorkingZQemployeeid = nullptr;
    db::TStringField* EmployeePreviousWorkingZQemployer = nullptr;
    db::TDateField* EmployeePreviousWorkingZQworkingstartdate = nullptr;
    db::TDateField* EmployeePreviousWorkingZQworkingenddate = nullptr;
    db::TBooleanField* EmployeePreviousWorkingZQrelatedcompany = nullptr;
    db::TBooleanField* EmployeePreviousWorkingZQcontribution4 = nullptr;
    db::TSmallintField* EmployeePreviousWorkingZQcontribution4months = nullptr;
    // EmployeeTransportZoneZQ
    db::TLargeintField* EmployeeTransportZoneZQemployeetransportzoneid = nullptr;
    db::TStringField* EmployeeTransportZoneZQname = nullptr;
    db::TFloatField* EmployeeTransportZoneZQprice = nullptr;
    // EmployeePreviousAverageValueZQ
    db::TLargeintField* EmployeePreviousAverageValueZQemployeepreviousaveragevalueid = nullptr;
    db::TLargeintField* EmployeePreviousAverageValueZQemployeeid = nullptr;
    db::TSmallintField* EmployeePreviousAverageValueZQyear = nullptr;
    db::TSmallintField* EmployeePreviousAverageValueZQmonth = nullptr;
    db::TSmallintField* EmployeePreviousAverageValueZQworkinghours = nullptr;
    db::TFloatField* EmployeePreviousAverageValueZQworkingvalue = nullptr;
    db::TFloatField* EmployeePreviousAverageValueZQworkinghourprice = nullptr;
    // ZipCityFrameZQ
    db::TLargeintField* ZipCityFrameZQzipcityframeid = nullptr;
    db::TStringField* ZipCityFrameZQcity = nullptr;
    db::TStringField* ZipCityFrameZQzip = nullptr;
    // EmployeeCardZQ
    db::TLargeintField* EmployeeCardZQcardcode = nullptr;
    db::TStringField* EmployeeCardZQname = nullptr;
    db::TBooleanField* EmployeeCardZQactive = nullptr;
    db::TStringField* EmployeeCardZQcomment = nullptr;

protected:
    void CreateFieldValidations() override;

private:
    void CreateDataSets();
    void CreateFields();
    void WireEvents();
    // Looks the employee's new value up in zipcityframe and writes the other field.
    void SyncZipCity(db::TField& changed, const QString& lookupColumn, db::TField& other);

    static constexpr int kNewCodeAttempts = 8;
    static QString NoFreeCodeMessage();
    // The code proposed for the new row, and how often its insert took the next one.
    QString FGeneratedCode;
    int FCodeRetries = 0;
    bool FAverageValueUpdating = false;
    bool FZipCityUpdating = false;
    bool FCalculateWorkingYears = false;
    bool FForceCalculationWithPreviousWork = false;
    std::vector<QImage> FImageList;
    TEmployeeAccess FAccess;
};

// The validation tests the module adds: not empty, and no other employee holds it.
OV_EXPORT bool TestUniquePersonalIdentificator(db::TField& field);
OV_EXPORT bool TestUniqueCode(db::TField& field);

// The one data module, from load to unload.
OV_EXPORT extern THResourcesDM* HResourcesDM;
// Made and freed by the module's start-up and shutdown, in their order.
// The module's data module; a DataSetError while the module has none (not loaded, or unloaded).
OV_EXPORT THResourcesDM& DM();
OV_EXPORT void CreateHResourcesDM();
OV_EXPORT void FreeHResourcesDM();

// The card-memory library, for the process: set by the first LoadSC that finds it.
OV_EXPORT extern bool SCDLLLoaded;
OV_EXPORT extern ReadSCMemoryFunction ReadSCMemory;
OV_EXPORT extern int SC_MEM_ADDR;
OV_EXPORT extern int SC_MEM_SIZE;

}  // namespace ovintra::hresources
