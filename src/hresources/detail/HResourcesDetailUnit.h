#pragma once

// The modal editor of one employee, "Detalji o zaposlenom": it edits the data
// module's current EmployeeZQ row in place (browsing: an existing employee,
// inserting: a new one). Four pages: the general page with its three change-
// tracked groups, the job page, the photo and the identification page.
// Every opening makes a new form; it is released when it closes.

#include "host/TCustomDetailForm.h"
#include "platform/Export.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ovintra::db {
class TDataSet;
class TDataSource;
class TField;
}  // namespace ovintra::db

namespace ovintra::widgets {
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDBText;
}  // namespace ovintra::widgets

namespace ovintra::hresources {

class TIDCardBinding;

class OV_EXPORT THResourcesDetailForm : public host::TCustomDetailForm {
    Q_OBJECT

public:
    explicit THResourcesDetailForm(QWidget* parent = nullptr);
    ~THResourcesDetailForm() override;

    // --- general page: name details --------------------------------------------
    widgets::TDBEdit* LastnameDBE;
    widgets::TDBEdit* FirstnameDBE;
    widgets::TDBEdit* CodeDBE;
    widgets::TDBCheckBox* ActiveDBCB;
    widgets::TDBEdit* PIDDBE;
    widgets::TDBEdit* RegCodeDBE;
    widgets::TDBEdit* RegCodeIssuerDBE;
    widgets::TDBEdit* StartWorkingDateDBE;
    QPushButton* StartWorkingDateButton;
    widgets::TDBComboBox* SexDBCB;
    widgets::TDBEdit* BirthDateDBE;
    QPushButton* BirthDateButton;
    widgets::TDBComboBox* BirthPlaceDBCB;
    widgets::TDBEdit* CitizenshipDBE;
    widgets::TDBComboBox* MaritalStatusDBCB;
    widgets::TDBEdit* ChildrenDBE;
    widgets::TDBEdit* DescriptionDBE;
    QPushButton* NameDetailChangeDateButton;
    widgets::TDBEdit* DBEdit19;
    QLineEdit* NameDetailChangeDateEdit;
    // --- general page: contact details -----------------------------------------
    widgets::TDBEdit* AddressDBE;
    widgets::TDBComboBox* ZipDBCB;
    widgets::TDBComboBox* CityDBCB;
    widgets::TDBEdit* PhoneDBE;
    widgets::TDBEdit* EmailDBE;
    widgets::TDBEdit* ContactPersonDBE;
    widgets::TDBEdit* ContactRelationshipDBE;
    widgets::TDBEdit* ContactPhoneDBE;
    QPushButton* ContactDetailChangeDateButton;
    widgets::TDBEdit* DBEdit20;
    QLineEdit* ContactDetailChangeDateEdit;
    // --- general page: bank details --------------------------------------------
    widgets::TDBEdit* BankAccountDBE;
    widgets::TDBEdit* BankNameDBE;
    widgets::TDBEdit* BankPaymentCodeDBE;
    widgets::TDBEdit* VoluntaryPensionBankAccountDBE;
    widgets::TDBEdit* VoluntaryPensionNameDBE;
    widgets::TDBEdit* VoluntaryPensionPaymentCodeDBE;
    QPushButton* BankDetailChangeDateButton;
    widgets::TDBEdit* DBEdit31;
    QLineEdit* BankDetailChangeDateEdit;

    // --- job page ---------------------------------------------------------------
    QWidget* JobTS;
    widgets::TDBComboBox* ContractTypeDBCB;
    widgets::TDBComboBox* VocationDBCB;
    widgets::TDBComboBox* ForeignVocationDBCB;
    widgets::TDBComboBox* VocationCodeDBCB;
    widgets::TDBComboBox* EducationDBCB;
    widgets::TDBComboBox* EducationCodeDBCB;
    widgets::TDBEdit* DBEdit33;
    widgets::TDBEdit* DBEdit34;
    widgets::TDBEdit* DBEdit35;
    QPushButton* GraduationDateButton;
    widgets::TDBComboBox* OrganizationUnitDBCB;
    widgets::TDBComboBox* SubOrganizationUnitDBCB;
    widgets::TDBCheckBox* DBCheckBox2;
    widgets::TDBCheckBox* MinSalDBCB;
    widgets::TDBEdit* DBEdit10;
    widgets::TDBEdit* DBEdit14;
    widgets::TDBEdit* DBEdit13;
    widgets::TDBEdit* DBEdit16;
    widgets::TDBEdit* DBEdit17;
    QPushButton* WorkingFromDateButton;
    widgets::TDBEdit* DBEdit6;
    QPushButton* WorkingToDateButton;
    QComboBox* WorkingStateCB;
    widgets::TDBEdit* DBEdit2;
    QPushButton* PreviousWorkingYearsButton;
    widgets::TDBEdit* DBEdit4;
    widgets::TDBEdit* DBEdit8;
    QPushButton* WorkingYearsButton;
    widgets::TDBComboBox* CommunityCodeDBCB;
    widgets::TDBComboBox* CommunityDBCB;
    widgets::TDBComboBox* CommunityPaymentCodeDBCB;
    widgets::TDBEdit* DBEdit18;
    QPushButton* PreviousAverageValuesButton;
    QComboBox* TransportZoneCB;
    widgets::TDBComboBox* OfficePaymentCodeDBCB;
    widgets::TDBComboBox* CommunityWorkCodeDBCB;
    widgets::TDBEdit* DBEdit25;

    // --- photo page ---------------------------------------------------------------
    QWidget* ImageTS;
    QFrame* ImagePanel;
    QLabel* Image;
    QPushButton* LoadButton;
    QPushButton* ClearButton;
    widgets::TDBText* DBText1;
    widgets::TDBText* DBText2;

    // --- identification page ------------------------------------------------------
    QWidget* TimerTS;
    QGroupBox* RFIDGB;
    widgets::TDBEdit* DBEdit1;
    widgets::TDBCheckBox* DBCheckBox3;
    widgets::TDBEdit* DBEdit15;
    QGroupBox* SmartCardGB;
    QPushButton* PasswordButton;
    QPushButton* IDCardBtn;
    QPushButton* RemoveIDCardBtn;

    // "Štampaj karton", at the left of the bottom buttons: the personnel card through the print wizard.
    QPushButton* PrintCardButton;

    // The card rows of the employee (EmployeeCardZQ), the form's own.
    db::TDataSource* DataSource1;

    // The card reader and the binding of a card to the employee; null when it could not start.
    TIDCardBinding* IDCardBinding() const { return FIDCardBinding; }

    // The key of the employee's photo row, -1 while the form knows of none.
    int ImageID() const { return FImageID; }

    // --- handlers -------------------------------------------------------------------
    void FormCreate();
    // True when the form may close; asks whether to save a changed record.
    bool FormCloseQuery();
    void WorkingStateCBChange();
    void TransportZoneCBChange();

    // Date pickers: the host's picker, always starting at today.
    void ChangeDateField(db::TDataSet& dataSet, const QString& fieldName);
    void BirthDateButtonClick();
    void StartWorkingDateButtonClick();
    void GraduationDateButtonClick();
    void WorkingFromDateButtonClick();
    void WorkingToDateButtonClick();
    // Change stamps: the group is stamped with today and the current user and unlocked.
    void NameDetailChangeDateButtonClick();
    void ContactDetailChangeDateButtonClick();
    void BankDetailChangeDateButtonClick();

    // Photo.
    void OpenImage();
    void SaveImage();
    void DeleteImage();
    void LoadButtonClick();
    void ClearButtonClick();

    // Buttons into length of service, history and identification.
    void WorkingYearsButtonClick();
    void PreviousWorkingYearsButtonClick();
    void PreviousAverageValuesButtonClick();
    void PasswordButtonClick();
    void RemoveIDCardBtnClick();
    void PrintCardButtonClick();

    // Whether a change-tracked group is unlocked.
    bool NameDetailsUnlocked() const;
    bool ContactDetailsUnlocked() const;
    bool BankDetailsUnlocked() const;

    void done(int result) override;

protected:
    void CustomApplyExecute() override;
    void CustomApplyUpdate() override;
    void CustomCancelExecute() override;
    void closeEvent(QCloseEvent* event) override;
    // The entry the table gives the field, the key selectors too.
    QWidget* EntryOf(const db::TField& field) const override;

private:
    struct TChangeGroup;

    // The general and job pages from DetailFormEntries().
    void CreateEntryPages();
    void CreateImagePage();
    void CreateIdentificationPage();
    void ExecuteApply();
    void StampGroup(TChangeGroup& group);
    // Locked: read-only, each entry saying how to unlock it; unlocked: editable.
    void LockGroup(TChangeGroup& group, bool locked);
    void ShowStamp(db::TField& userField, QLineEdit* edit);
    void ClearImage();
    int EmployeeId() const;

    std::vector<TChangeGroup> FGroups;
    TIDCardBinding* FIDCardBinding = nullptr;
    int FImageID = -1;
    QByteArray FImageData;
};

// Opens a new detail form on the current row of EmployeeZQ, modal, with no owner.
OV_EXPORT void ShowHResourcesDetailForm();

}  // namespace ovintra::hresources
