// The employee's photo on the detail form: the size and extension checks, files
// that are no whole JPEG, the four statements and the form's photo key.

#include "DetailFormFixture.h"
#include "host/FileDialogs.h"
#include "hresources/detail/EmployeePhoto.h"
#include "hresources/resources/HResourcesResourceString.h"
#include "platform/widgets/TDBComboBox.h"
#include "platform/widgets/TDBEdit.h"

#include <gmock/gmock.h>

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace ovintra;
using namespace ovintra::hresources;
using hrtest::Type;
using testing::HasSubstr;

namespace {

QByteArray Encode(int width, int height, const char* format = "JPG", int seed = 1) {
    QImage image(width, height, QImage::Format_RGB32);
    // Noise, so the scan data is long enough to cut in the middle.
    quint32 x = static_cast<quint32>(seed) * 2654435761u;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            x = x * 1664525u + 1013904223u;
            image.setPixel(c, r, x >> 8);
        }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

// A JPEG whose frame header claims width x height.
QByteArray ClaimSize(QByteArray jpeg, int width, int height) {
    const qsizetype sof = jpeg.indexOf(QByteArrayView("\xFF\xC0", 2));
    jpeg[sof + 5] = static_cast<char>(height >> 8);
    jpeg[sof + 6] = static_cast<char>(height & 0xFF);
    jpeg[sof + 7] = static_cast<char>(width >> 8);
    jpeg[sof + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

class DetailPhoto : public hrtest::DetailFormTest {
protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Clicks "Učitaj..." with the dialog answering `path` (empty: cancelled).
    void Load(const QString& path) {
        host::TScopedHook<host::TOpenDialogHook> dialog(host::SetOpenDialogHook, [&](const host::TOpenDialogRequest& r) {
            requests.push_back(r);
            return path;
        });
        QTest::mouseClick(form->LoadButton, Qt::LeftButton);
    }
    int PhotoRows() { return Count("SELECT COUNT(*) FROM binarydata WHERE externaltable = 'employee' AND datatype = 'im'"); }
    QByteArray StoredPhoto(int employee) {
        auto cursor = Conn().OpenCursor("SELECT data FROM binarydata WHERE externalid = " + QString::number(employee));
        return cursor->next() ? cursor->blob(0) : QByteArray();
    }
    bool Shown() const { return !form->Image->pixmap().isNull(); }

    QTemporaryDir dir;
    std::vector<host::TOpenDialogRequest> requests;
};

TEST_P(DetailPhoto, TheSizeLimitAndTheExtensionDecideWhetherAPictureIsStored) {
    struct Case {
        const char* file;
        QByteArray bytes;
        bool stored;
    };
    const Case cases[] = {
        {"exact.jpg", Encode(250, 300), true},
        {"wide.jpg", Encode(251, 300), false},
        {"tall.jpg", Encode(250, 301), false},
        {"CAPITALS.JPG", Encode(100, 120), true},
        {"small.jpeg", Encode(80, 90), true},
        {"bitmap.bmp", Encode(80, 90, "BMP"), false},
        {"claims-enormous.jpg", ClaimSize(Encode(40, 40), 65000, 65000), false},
    };
    const QString warning = ResText(BAD_IMG_WRN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Conn().ExecSQL("DELETE FROM binarydata");
        const int id = AddEmployee(QString("E") + c.file, "Petrović");
        OpenEmployee(id);
        ShowForm();
        Boxes.clear();
        Load(Write(c.file, c.bytes));
        EXPECT_EQ(PhotoRows(), c.stored ? 1 : 0);
        EXPECT_EQ(Shown(), c.stored);
        if (c.stored) {
            EXPECT_TRUE(Boxes.empty()) << BoxTexts().toStdString();
            EXPECT_EQ(StoredPhoto(id), c.bytes);
            EXPECT_GT(form->ImageID(), 0);
        } else {
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Warning);
            EXPECT_EQ(Boxes[0].text, warning);
            EXPECT_EQ(form->ImageID(), -1);
        }
        CloseForm();
    }
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].filter, "JPG Image File (*.jpg);;JPEG Image File (*.jpeg)");
}

TEST_P(DetailPhoto, AFileThatIsNoWholeJpegGivesAClearErrorAndStoresNothing) {
    const QByteArray good = Encode(200, 240, "JPG", 7);
    struct Case {
        const char* file;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"truncated.jpg", good.left(good.size() / 2), "JPEG"},
        {"png-inside.jpg", Encode(50, 50, "PNG"), "JPEG"},
        {"text.jpg", QByteArray("not a picture at all\n"), "nije slika"},
        {"empty.jpeg", QByteArray(), "nije slika"},
        {"huge.jpg", good + QByteArray(5 * 1024 * 1024, '\0'), "5 MB"},
    };
    const int id = AddEmployee("001");
    OpenEmployee(id);
    ShowForm();
    Load(Write("first.jpg", good));
    ASSERT_EQ(PhotoRows(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Boxes.clear();
        Load(Write(c.file, c.bytes));
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Error);
        EXPECT_THAT(Boxes[0].text.toStdString(), HasSubstr(c.file));
        EXPECT_THAT(Boxes[0].text.toStdString(), HasSubstr(c.reason));
        EXPECT_EQ(StoredPhoto(id), good) << "the stored photo is kept";
        EXPECT_TRUE(Shown());
    }
    EXPECT_EQ(PhotoRows(), 1);
}

TEST_P(DetailPhoto, LoadThenUpdateThenClearThenInsertAnewKeepsOneRowForTheEmployee) {
    const int id = AddEmployee("001");
    const int other = AddEmployee("002");
    Conn().ExecSQL("INSERT INTO binarydata (externalid, externaltable, datatype, data) VALUES (:e, 'employee', 'im', :d)",
                   {{"e", other}, {"d", Encode(10, 10)}});
    OpenEmployee(id);
    ShowForm();
    EXPECT_EQ(form->ImageID(), -1);
    const QByteArray first = Encode(60, 60, "JPG", 1), second = Encode(70, 70, "JPG", 2), third = Encode(80, 80, "JPG", 3);
    Load(Write("a.jpg", first));
    const int key = form->ImageID();
    EXPECT_EQ(Text("SELECT binarydataid FROM binarydata WHERE externalid = " + QString::number(id)), QString::number(key));
    EXPECT_EQ(Text("SELECT externaltable FROM binarydata WHERE binarydataid = " + QString::number(key)), "employee");
    EXPECT_EQ(Text("SELECT datatype FROM binarydata WHERE binarydataid = " + QString::number(key)), "im");
    Load(Write("b.jpg", second));
    EXPECT_EQ(form->ImageID(), key);
    EXPECT_EQ(StoredPhoto(id), second);
    EXPECT_EQ(PhotoRows(), 2);

    QTest::mouseClick(form->ClearButton, Qt::LeftButton);
    EXPECT_EQ(form->ImageID(), -1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(PhotoRows(), 1) << "the other employee's photo stays";
    Load(Write("c.jpg", third));
    EXPECT_NE(form->ImageID(), key);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM binarydata WHERE externalid = " + QString::number(id)), 1);
    // A cancelled dialog changes nothing.
    Load(QString());
    EXPECT_EQ(StoredPhoto(id), third);

    // Cancelling the form keeps the photo; reopening shows it.
    QTest::mouseClick(form->CancelButton, Qt::LeftButton);
    ProcessDeletes();
    OpenEmployee(id);
    ShowForm();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(form->Image->pixmap().size(), QSize(80, 80));
    EXPECT_GT(form->ImageID(), 0);
    EXPECT_TRUE(Boxes.empty()) << BoxTexts().toStdString();
}

TEST_P(DetailPhoto, LoadingForANewEmployeeStoresTheEmployeeFirstAndARefusedPostStoresNothing) {
    AppendEmployee();
    ShowForm();
    // No last name yet: Apply is refused and no dialog opens.
    Load(Write("a.jpg", Encode(50, 50)));
    EXPECT_TRUE(requests.empty());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Error);
    EXPECT_EQ(PhotoRows(), 0);

    Type(form->LastnameDBE, QString::fromUtf8("Ilić"));
    Type(form->FirstnameDBE, "Mila");
    Type(form->PIDDBE, "0101990710018");
    Type(form->CommunityCodeDBCB->lineEdit(), "101");
    Load(Write("a.jpg", Encode(50, 50)));
    const QString key = Text("SELECT employeeid FROM employee");
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(Text("SELECT externalid FROM binarydata"), key);
    EXPECT_EQ(dm->EmployeeZQ->State(), db::TDataSetState::dsBrowse);
}

TEST_P(DetailPhoto, StoredBytesThatDoNotDecodeShowNothingAndSayNothing) {
    const int id = AddEmployee("001");
    const QByteArray good = Encode(100, 100);
    Conn().ExecSQL("INSERT INTO binarydata (externalid, externaltable, datatype, data) VALUES (:e, 'employee', 'im', :d)",
                   {{"e", id}, {"d", QByteArray("garbage")}});
    OpenEmployee(id);
    ShowForm();
    EXPECT_FALSE(Shown());
    EXPECT_GT(form->ImageID(), 0);
    EXPECT_TRUE(Boxes.empty());
    // The known row is updated, not a second one inserted.
    Load(Write("a.jpg", good));
    EXPECT_EQ(PhotoRows(), 1);
    EXPECT_EQ(StoredPhoto(id), good);
    // A refused picture empties the area; the stored photo stays and shows again on reopening.
    Load(Write("wide.jpg", Encode(300, 100)));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(StoredPhoto(id), good);
    CloseForm();
    OpenEmployee(id);
    ShowForm();
    EXPECT_TRUE(Shown());
}

OVINTRA_INSTANTIATE_ENGINES(DetailPhoto);

}  // namespace
