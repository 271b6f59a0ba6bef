/*
 * Describes the entries of the employee detail form as one constant table, so that the form's
 * controls, database fields, captions and click handlers are tied together by data and not by
 * separate code for each. Every row names a control and points to the THResourcesDetailForm member
 * for it; the remaining columns place it on a page and in a group, give its role and add what is
 * special to it. Handlers are stored as member pointers, so nothing runs here and a form object is
 * needed to call them. DetailFormEntries is the way to the table from outside.
 */
#include "hresources/detail/DetailFormEntries.h"

#include "hresources/detail/HResourcesDetailUnit.h"

namespace ovintra::hresources {

namespace {

using F = THResourcesDetailForm;
using TDetailPage::General;
using TDetailPage::Job;
using TDetailRole::Button;
using TDetailRole::StampButton;
using TDetailRole::StampDate;
using TDetailRole::StampUser;
// These constants keep the group column short. The general page's rows each carry one of the three
// named groups, and each group's rows stand together, closing with its stamp button, stamp date
// and stamp user.
constexpr TDetailGroup Name = TDetailGroup::Name;
constexpr TDetailGroup Contact = TDetailGroup::Contact;
constexpr TDetailGroup Bank = TDetailGroup::Bank;
// Written out on job page rows only where a later column has to be filled. Columns are positional,
// so EducationCodeDBCB must give None and Entry to reach its caption, while VocationDBCB stops
// after the page and leaves the rest to the defaults of TDetailEntry.
constexpr TDetailGroup None = TDetailGroup::None;
// Likewise spelled out only in rows that go on to a caption, marks, a side button or a handler;
// plain rows such as ZipDBCB end at the group.
constexpr TDetailRole Entry = TDetailRole::Entry;
using namespace detail_mark;

// Columns run: control name, member, database field, page, group, role, caption, marks, side
// button, the control's own handler, and a number that only two rows set. StartWorkingDateDBE, for
// example, has a null caption and 0 for marks just to reach its side button,
// StartWorkingDateButton, which brings its own click handler. Rows with a handler but no side
// button put {} in that place. Buttons with a row of their own have a null field, and marks
// combine with |, as in Required | NewRow. The compiler checks the member pointers but not the
// strings, so renaming a member or field means correcting its text by hand.
const TDetailEntry kEntries[] = {
    // general page: name details
    {"LastnameDBE", &F::LastnameDBE, "lastname", General, Name, Entry, nullptr, Required},
    {"FirstnameDBE", &F::FirstnameDBE, "firstname", General, Name, Entry, nullptr, Required},
    {"CodeDBE", &F::CodeDBE, "code", General, Name, Entry, nullptr, Required},
    {"PIDDBE", &F::PIDDBE, "personalidentificator", General, Name, Entry, nullptr, Required},
    {"RegCodeDBE", &F::RegCodeDBE, "regcode", General, Name},
    {"RegCodeIssuerDBE", &F::RegCodeIssuerDBE, "regcodeissuer", General, Name},
    {"StartWorkingDateDBE", &F::StartWorkingDateDBE, "startworkingdate", General, Name, Entry, nullptr, 0,
     {"StartWorkingDateButton", &F::StartWorkingDateButton, &F::StartWorkingDateButtonClick}},
    {"SexDBCB", &F::SexDBCB, "sex", General, Name},
    {"BirthDateDBE", &F::BirthDateDBE, "birthdate", General, Name, Entry, nullptr, 0,
     {"BirthDateButton", &F::BirthDateButton, &F::BirthDateButtonClick}},
    {"BirthPlaceDBCB", &F::BirthPlaceDBCB, "birthplace", General, Name},
    {"CitizenshipDBE", &F::CitizenshipDBE, "citizenship", General, Name},
    {"MaritalStatusDBCB", &F::MaritalStatusDBCB, "maritalstatus", General, Name},
    {"ChildrenDBE", &F::ChildrenDBE, "children", General, Name},
    {"DescriptionDBE", &F::DescriptionDBE, "description", General, Name},
    {"ActiveDBCB", &F::ActiveDBCB, "active", General, Name},
    {"NameDetailChangeDateButton", &F::NameDetailChangeDateButton, nullptr, General, Name, StampButton, "Promeni", 0,
     {}, &F::NameDetailChangeDateButtonClick},
    {"DBEdit19", &F::DBEdit19, "namedetailchangedate", General, Name, StampDate, "Datum promene"},
    {"NameDetailChangeDateEdit", &F::NameDetailChangeDateEdit, "namedetailchangeuserid", General, Name, StampUser,
     "Promenio korisnik"},
    // general page: contact details
    {"AddressDBE", &F::AddressDBE, "address", General, Contact, Entry, nullptr, LineBefore},
    {"ZipDBCB", &F::ZipDBCB, "zip", General, Contact},
    {"CityDBCB", &F::CityDBCB, "city", General, Contact},
    {"PhoneDBE", &F::PhoneDBE, "phone", General, Contact},
    {"EmailDBE", &F::EmailDBE, "email", General, Contact},
    {"ContactPersonDBE", &F::ContactPersonDBE, "contactperson", General, Contact},
    {"ContactRelationshipDBE", &F::ContactRelationshipDBE, "contactrelationship", General, Contact},
    {"ContactPhoneDBE", &F::ContactPhoneDBE, "contactphone", General, Contact},
    {"ContactDetailChangeDateButton", &F::ContactDetailChangeDateButton, nullptr, General, Contact, StampButton,
     "Promeni", NewRow, {}, &F::ContactDetailChangeDateButtonClick},
    {"DBEdit20", &F::DBEdit20, "contactdetailchangedate", General, Contact, StampDate, "Datum promene"},
    {"ContactDetailChangeDateEdit", &F::ContactDetailChangeDateEdit, "contactdetailchangeuserid", General, Contact,
     StampUser, "Promenio korisnik"},
    // general page: bank details
    {"BankAccountDBE", &F::BankAccountDBE, "account", General, Bank, Entry, nullptr, LineBefore},
    {"BankNameDBE", &F::BankNameDBE, "bankname", General, Bank},
    {"BankPaymentCodeDBE", &F::BankPaymentCodeDBE, "paymentcode", General, Bank},
    {"VoluntaryPensionBankAccountDBE", &F::VoluntaryPensionBankAccountDBE, "voluntarypensionbankaccount", General,
     Bank},
    {"VoluntaryPensionNameDBE", &F::VoluntaryPensionNameDBE, "voluntarypensionname", General, Bank},
    {"VoluntaryPensionPaymentCodeDBE", &F::VoluntaryPensionPaymentCodeDBE, "voluntarypensionpaymentcode", General,
     Bank},
    {"BankDetailChangeDateButton", &F::BankDetailChangeDateButton, nullptr, General, Bank, StampButton, "Promeni", 0,
     {}, &F::BankDetailChangeDateButtonClick},
    {"DBEdit31", &F::DBEdit31, "bankdetailchangedate", General, Bank, StampDate},
    {"BankDetailChangeDateEdit", &F::BankDetailChangeDateEdit, "bankdetailchangeuserid", General, Bank, StampUser,
     "Promenio korisnik"},

    // job page
    {"ContractTypeDBCB", &F::ContractTypeDBCB, "contracttype", Job, None, Entry, nullptr, Required},
    {"VocationDBCB", &F::VocationDBCB, "vocation", Job},
    {"ForeignVocationDBCB", &F::ForeignVocationDBCB, "foreignvocation", Job},
    {"VocationCodeDBCB", &F::VocationCodeDBCB, "vocationcode", Job},
    {"EducationDBCB", &F::EducationDBCB, "education", Job},
    {"EducationCodeDBCB", &F::EducationCodeDBCB, "educationcode", Job, None, Entry, "Šifra struč. spr."},
    {"DBEdit33", &F::DBEdit33, "schoolname", Job},
    {"DBEdit34", &F::DBEdit34, "educationalprofile", Job},
    {"DBEdit35", &F::DBEdit35, "graduationdate", Job, None, Entry, nullptr, 0,
     {"GraduationDateButton", &F::GraduationDateButton, &F::GraduationDateButtonClick}},
    {"OrganizationUnitDBCB", &F::OrganizationUnitDBCB, "organizationunit", Job},
    {"SubOrganizationUnitDBCB", &F::SubOrganizationUnitDBCB, "suborganizationunit", Job},
    {"DBCheckBox2", &F::DBCheckBox2, "employer", Job},
    {"MinSalDBCB", &F::MinSalDBCB, "minsalary", Job, None, Entry, "Min. neto zarada", SameCell},
    {"DBEdit10", &F::DBEdit10, "arrangedsalaryvalue", Job},
    {"DBEdit14", &F::DBEdit14, "arrangedpaymentvalue", Job},
    {"DBEdit13", &F::DBEdit13, "coefficient", Job},
    {"DBEdit16", &F::DBEdit16, "netcoefficient", Job, None, Entry, "Neto koef."},
    {"DBEdit17", &F::DBEdit17, "workingfromdate", Job, None, Entry, nullptr, Required,
     {"WorkingFromDateButton", &F::WorkingFromDateButton, &F::WorkingFromDateButtonClick}},
    {"DBEdit6", &F::DBEdit6, "workingtodate", Job, None, Entry, nullptr, Required,
     {"WorkingToDateButton", &F::WorkingToDateButton, &F::WorkingToDateButtonClick}},
    {"WorkingStateCB", &F::WorkingStateCB, "workingstateid", Job, None, Entry, nullptr, Required, {},
     &F::WorkingStateCBChange, 19},
    {"DBEdit2", &F::DBEdit2, "previousworkingyears", Job, None, Entry, nullptr, 0,
     {"PreviousWorkingYearsButton", &F::PreviousWorkingYearsButton, &F::PreviousWorkingYearsButtonClick}},
    {"DBEdit4", &F::DBEdit4, "previousworkingmonths", Job},
    {"DBEdit8", &F::DBEdit8, "previousworkingdays", Job},
    {"WorkingYearsButton", &F::WorkingYearsButton, nullptr, Job, None, Button, "Radni staž", 0, {},
     &F::WorkingYearsButtonClick},
    {"CommunityCodeDBCB", &F::CommunityCodeDBCB, "communitycode", Job, None, Entry, nullptr, Required | NewRow},
    {"CommunityDBCB", &F::CommunityDBCB, "community", Job},
    {"CommunityPaymentCodeDBCB", &F::CommunityPaymentCodeDBCB, "communitypaymentcode", Job},
    {"DBEdit18", &F::DBEdit18, "averagesalaryvalue", Job, None, Entry, nullptr, 0,
     {"PreviousAverageValuesButton", &F::PreviousAverageValuesButton, &F::PreviousAverageValuesButtonClick}},
    {"TransportZoneCB", &F::TransportZoneCB, "employeetransportzoneid", Job, None, Entry, "Zona prevoza", 0, {},
     &F::TransportZoneCBChange, 20},
    {"OfficePaymentCodeDBCB", &F::OfficePaymentCodeDBCB, "officepaymentcode", Job},
    {"CommunityWorkCodeDBCB", &F::CommunityWorkCodeDBCB, "communityworkcode", Job},
    {"DBEdit25", &F::DBEdit25, "employmenttype", Job},
};

}  // namespace

// The span holds just a pointer and a length, and copies no rows. It stays valid for the whole run
// because the table is static, and its length follows the array, so a new row needs no count
// changed. Callers get the rows read-only and in the order written above, so a new row belongs
// beside the others of its page and group, not simply at the end.
std::span<const TDetailEntry> DetailFormEntries() { return kEntries; }

}  // namespace ovintra::hresources
