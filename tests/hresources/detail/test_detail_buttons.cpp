// The detail form's length-of-service buttons clicked as a user clicks them:
// "Radni staž" shows the service, the "..." beside the previous service opens
// the previous-employment window and stores the sum when it closes.

#include "DetailFormFixture.h"
#include "hresources/history/EmployeePreviousWorkingUnit.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace ovintra;
using namespace ovintra::hresources;

namespace {

class DetailButtons : public hrtest::DetailFormTest {};

TEST_P(DetailButtons, RadniStazAndTheDotsBesideThePreviousServiceDoTheirWork) {
    const int id = AddEmployee("001", QStringLiteral("Petrović"), QStringLiteral("0101990710009"));
    Conn().ExecSQL(
        "INSERT INTO employeepreviousworking (employeeid, workingstartdate, workingenddate) "
        "VALUES (:id, '2020-01-01', '2020-12-31')",
        {{"id", id}});
    OpenEmployee(id);
    ShowForm();

    QTest::mouseClick(form->WorkingYearsButton, Qt::LeftButton);
    ASSERT_EQ(Boxes.size(), 1u) << BoxTexts().toStdString();
    EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Information);
    EXPECT_TRUE(Boxes[0].text.startsWith(QStringLiteral("Zaposleni ima radni staž kod poslodavca:")));

    Boxes.clear();
    bool windowShown = false;
    QTimer::singleShot(0, [&] {
        if (auto* window = qobject_cast<TEmployeePreviousWorkingForm*>(QApplication::activeModalWidget())) {
            windowShown = true;
            window->close();
        }
    });
    QTest::mouseClick(form->PreviousWorkingYearsButton, Qt::LeftButton);
    ProcessDeletes();
    EXPECT_TRUE(windowShown);
    EXPECT_TRUE(Boxes.empty()) << BoxTexts().toStdString();
    EXPECT_EQ(Text(QStringLiteral("SELECT previousworkingyears FROM employee WHERE employeeid = %1").arg(id)), "1");
}

OVINTRA_INSTANTIATE_ENGINES(DetailButtons);

}  // namespace
