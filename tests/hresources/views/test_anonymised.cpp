// An anonymised former employee through the real list, search, detail form and
// card, on both engines: the emptied row reads like any other (the detail form's
// required rules apply to a post, not to showing it).

#include "ViewsFixture.h"
#include "hresources/changes/EmployeeAnonymise.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/detail/HResourcesDetailUnit.h"
#include "hresources/detail/PersonnelCard.h"
#include "hresources/module/HResourcesSnapin.h"
#include "hresources/views/HResourcesNavigatorUnit.h"
#include "hresources/views/HResourcesViewerUnit.h"
#include "platform/widgets/TDBComboBox.h"
#include "platform/widgets/TDBEdit.h"
#include "platform/widgets/TDBGrid.h"

#include <QApplication>
#include <QTextDocument>

using namespace ovintra;
using namespace ovintra::hresources;

namespace {

// Stores two employees, anonymises one and follows the emptied row through the shared data module
// HResourcesDM. The list and the navigator fill its EmployeeZQ, the quick search narrows that to
// one row, and the detail form and the card then read that current row. The order matters, because
// neither the form nor the card is given an employee key.
class AnonymisedTest : public viewtest::ViewsTest {};

TEST_P(AnonymisedTest, TheListTheDetailFormAndTheCardShowTheEmptiedRow) {
    const int id = Employee("Đurić", "Ana", "0042",
                            {{"personalidentificator", "0101990710001"},
                             {"account", "160-1"},
                             {"maritalstatus", "m"},
                             {"sex", "f"},
                             {"workingfromdate", QDate(2015, 3, 15)},
                             {"workingtodate", QDate(2023, 6, 30)},
                             {"vocation", "Računovođa"},
                             {"active", "N"}});
    Employee("Anić", "Petar", "0043");
    // The employment ended on 30 June 2023, before the 10 January 2024 passed here. The assert
    // stops the test if nothing was emptied, since the checks below would then read an ordinary
    // row.
    const TAnonymiseOutcome outcome = AnonymiseEmployee(Conn(), id, QDate(2024, 1, 10));
    ASSERT_TRUE(outcome.Changed());
    host::MakeIntf<THResourcesViewer>(console.get())->Load(nullptr);

    THResourcesViewerForm list;
    list.resize(1000, 300);
    list.show();
    THResourcesNavigatorForm navigator;
    navigator.FindButton->click();
    THResourcesDM& dm = *HResourcesDM;
    ASSERT_EQ(dm.EmployeeZQ->RecordCount(), 2);
    // The code survives anonymising: searching for it narrows two rows to one.
    list.QuickSearchEdit->setText("0042");
    list.QuickSearchRun();
    ASSERT_EQ(dm.EmployeeZQ->RecordCount(), 1);
    EXPECT_EQ(dm.EmployeeZQlastname->AsString(), AnonymisedLastName());
    EXPECT_TRUE(dm.EmployeeZQpersonalidentificator->IsNull());

    auto* form = new THResourcesDetailForm();
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(form->LastnameDBE->text(), AnonymisedLastName());
    EXPECT_EQ(form->PIDDBE->text(), "");
    EXPECT_EQ(form->MaritalStatusDBCB->currentText(), "Sam");
    EXPECT_EQ(form->SexDBCB->currentText(), "");
    // Nothing typed, nothing to post: applying refuses nothing and writes nothing.
    form->ActionList->Execute(form->CustomApply);
    // Showing the emptied row must not put the dataset into edit state, or applying would have
    // something to post.
    EXPECT_EQ(dm.EmployeeZQ->State(), db::TDataSetState::dsBrowse);
    EXPECT_TRUE(Boxes.empty());
    delete form;

    const std::unique_ptr<QTextDocument> card =
        PersonnelCard(dm, {QStringLiteral("Marko"), QDateTime(QDate(2024, 1, 10), QTime(9, 0)), {}});
    const QString text = card->toPlainText();
    // The vocation is kept, which proves the card was filled from this row before the absence
    // checks below.
    EXPECT_TRUE(text.contains("Računovođa"));
    EXPECT_TRUE(text.contains(AnonymisedLastName()));
    EXPECT_FALSE(text.contains("Đurić"));
    EXPECT_FALSE(text.contains("0101990710001"));
    EXPECT_FALSE(text.contains("Ženski"));
}

OVINTRA_INSTANTIATE_ENGINES(AnonymisedTest);

}  // namespace
