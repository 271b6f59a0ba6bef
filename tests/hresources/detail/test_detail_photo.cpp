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
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace ovintra;
using namespace ovintra::hresources;
using hrtest::Type;
using testing::HasSubstr;

namespace {

// Fills the image from a seeded integer generator, so equal arguments give equal pixels and a test
// can compare stored bytes with what it wrote, while another seed gives another picture. Passing
// "BMP" or "PNG" yields real pictures of the wrong kind to put under a .jpg name.
QByteArray Encode(int width, int height, const char* format = "JPG", int seed = 1) {
    QImage image(width, height, QImage::Format_RGB32);
    // Noise, so the scan data is long enough to cut in the middle.
    quint32 x = static_cast<quint32>(seed) * 2654435761u;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            // The unsigned product wraps modulo 2^32. The lowest bits of such a generator repeat
            // with short periods, so the shift by 8 drops them and leaves 24 bits, one byte each
            // for red, green and blue.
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
    // Finds the baseline frame header, so the input must contain one. After the two marker bytes
    // come two of segment length and one of sample precision, which puts the height at offset 5
    // and the width at 7, both high byte first: 5600 is 0x15E0 and becomes 0x15, 0xE0. The scan
    // data is untouched, so a tiny file claims a huge picture.
    const qsizetype sof = jpeg.indexOf(QByteArrayView("\xFF\xC0", 2));
    jpeg[sof + 5] = static_cast<char>(height >> 8);
    jpeg[sof + 6] = static_cast<char>(height & 0xFF);
    jpeg[sof + 7] = static_cast<char>(width >> 8);
    jpeg[sof + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

// Caps the process's address space near what it uses now, for a case that would
// read without end if the code under test regressed: the read then fails fast
// instead of taking the machine's memory. Not under a sanitizer, whose shadow
// memory is reserved address space.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define OVINTRA_SHADOW_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
// The feature checks sit in a nested condition because a preprocessor without __has_feature could
// not parse them, even behind a defined() test on the same line.
#define OVINTRA_SHADOW_MEMORY 1
#endif
#endif

// Holds the lowered limit for its own lifetime. Only the soft limit changes, which a process may
// raise again up to the hard one, so the destructor can put the old value back. If any step fails,
// capped_ stays false and the test simply runs without a cap.
class AddressSpaceCap {
public:
    AddressSpaceCap() {
#if !defined(OVINTRA_SHADOW_MEMORY)
        QFile status("/proc/self/status");
        if (!status.open(QIODevice::ReadOnly) || getrlimit(RLIMIT_AS, &saved_) != 0) return;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:")) {
                // The line reads like "VmSize:   204800 kB": mid(7) cuts the label, trimming and
                // splitting leave 204800, and times 1024 gives 209715200 bytes.
                const rlim_t used = line.mid(7).trimmed().split(' ').value(0).toULongLong() * 1024;
                rlimit capped = saved_;
                // Leaves 1 GiB of headroom for ordinary work. A soft limit above the hard one
                // would be rejected by setrlimit, hence the minimum; an unlimited hard limit is
                // the largest rlim_t, so the computed value wins there.
                capped.rlim_cur = std::min<rlim_t>(saved_.rlim_max, used + (1ull << 30));
                capped_ = setrlimit(RLIMIT_AS, &capped) == 0;
            }
#endif
    }
    ~AddressSpaceCap() {
        if (capped_) setrlimit(RLIMIT_AS, &saved_);
    }

private:
    rlimit saved_{};
    bool capped_ = false;
};

class DetailPhoto : public hrtest::DetailFormTest {
protected:
    // Opening with WriteOnly truncates, so a name can be written again within a test. The data is
    // flushed when the QFile goes out of scope, before the caller hands the path to the form. The
    // files vanish with the temporary directory.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Clicks "Učitaj..." with the dialog answering `path` (empty: cancelled).
    void Load(const QString& path) {
        // The click is delivered synchronously, so the dialog asks its question while the hook and
        // the captured path are still alive. Each request is recorded, which lets a test prove
        // that no dialog was opened.
        host::TScopedHook<host::TOpenDialogHook> dialog(host::SetOpenDialogHook,
                                                        [&](const host::TOpenDialogRequest& r) {
                                                            requests.push_back(r);
                                                            return path;
                                                        });
        QTest::mouseClick(form->LoadButton, Qt::LeftButton);
    }
    // Counts the photos of all employees together, so a test that gives a second employee a photo
    // must include that row in its expectation.
    int PhotoRows() {
        return Count("SELECT COUNT(*) FROM binarydata WHERE externaltable = 'employee' AND datatype = 'im'");
    }
    // Returns an empty array when the employee has no row, so a comparison with a non-empty
    // picture also proves that a row exists.
    QByteArray StoredPhoto(int employee) {
        auto cursor = Conn().OpenCursor("SELECT data FROM binarydata WHERE externalid = " + QString::number(employee));
        return cursor->Next() ? cursor->Blob(0) : QByteArray();
    }
    bool Shown() const { return !form->Image->pixmap().isNull(); }

    QTemporaryDir dir;
    // Grows over all Load calls of a test and is not cleared between them.
    std::vector<host::TOpenDialogRequest> requests;
};

// The limits are inclusive: 250 x 300 is stored, while one pixel more in either direction is
// refused. The extension is matched without regard to case. Zero bytes appended after a JPEG's end
// leave its picture intact, so the 5 MB case can be refused only for its length.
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
        {"over-5-MB.jpg", Encode(100, 120) + QByteArray(5 * 1024 * 1024, '\0'), false},
    };
    const QString warning = ResText(BAD_IMG_WRN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Starting each row with no photos makes the expected count exactly 1 or 0. The employees
        // stay, so the file name in the key tells them apart.
        Conn().ExecSQL("DELETE FROM binarydata");
        const int id = AddEmployee(QString("E") + c.file, "Petrović");
        OpenEmployee(id);
        ShowForm();
        // Cleared after the form is shown, so the boxes counted below come from the load alone.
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
            // With no stored row there is no key, and -1 stands for that. Where an earlier photo
            // exists, a refusal keeps its key instead, as the byte limit test checks.
            EXPECT_EQ(form->ImageID(), -1);
        }
        CloseForm();
    }
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].filter, "JPG slika (*.jpg);;JPEG slika (*.jpeg)");
}

// A good photo is stored first, so each failure can be shown to leave the row, its bytes and the
// displayed picture alone. The half file still has its headers and breaks off in the scan data, so
// a look at the start of the file would not be enough to reject it.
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

// Walks one employee through insert, update, delete and insert again, watching the form's key: it
// appears with the first load, survives the second, falls back to -1 on clearing and comes back
// different.
TEST_P(DetailPhoto, LoadThenUpdateThenClearThenInsertAnewKeepsOneRowForTheEmployee) {
    const int id = AddEmployee("001");
    const int other = AddEmployee("002");
    // A bystander row: an update or delete not restricted to the open employee would change the
    // counts of 2 and 1 checked below.
    Conn().ExecSQL(
        "INSERT INTO binarydata (externalid, externaltable, datatype, data) VALUES (:e, 'employee', 'im', :d)",
        {{"e", other}, {"d", Encode(10, 10)}});
    OpenEmployee(id);
    ShowForm();
    EXPECT_EQ(form->ImageID(), -1);
    const QByteArray first = Encode(60, 60, "JPG", 1), second = Encode(70, 70, "JPG", 2),
                     third = Encode(80, 80, "JPG", 3);
    Load(Write("a.jpg", first));
    const int key = form->ImageID();
    EXPECT_EQ(Text("SELECT binarydataid FROM binarydata WHERE externalid = " + QString::number(id)),
              QString::number(key));
    EXPECT_EQ(Text("SELECT externaltable FROM binarydata WHERE binarydataid = " + QString::number(key)), "employee");
    EXPECT_EQ(Text("SELECT datatype FROM binarydata WHERE binarydataid = " + QString::number(key)), "im");
    Load(Write("b.jpg", second));
    // The same key with new bytes means the row was updated in place, not deleted and inserted.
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
    // The three pictures differ in size, so 80 x 80 proves the reopened form read the last one
    // stored.
    EXPECT_EQ(form->Image->pixmap().size(), QSize(80, 80));
    EXPECT_GT(form->ImageID(), 0);
    // Boxes is never cleared in this test, so this covers every step above, the cancelled dialog
    // included.
    EXPECT_TRUE(Boxes.empty()) << BoxTexts().toStdString();
}

// A photo row refers to its employee by key, which a new employee has only once posted. Loading
// therefore posts first, and a refused post ends the attempt before the file dialog.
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
    // Back in browse state, the employee's record is no longer pending: it was posted as part of
    // loading the photo.
    EXPECT_EQ(dm->EmployeeZQ->State(), db::TDataSetState::dsBrowse);
}

TEST_P(DetailPhoto, StoredBytesThatDoNotDecodeShowNothingAndSayNothing) {
    const int id = AddEmployee("001");
    const QByteArray good = Encode(100, 100);
    Conn().ExecSQL(
        "INSERT INTO binarydata (externalid, externaltable, datatype, data) VALUES (:e, 'employee', 'im', :d)",
        {{"e", id}, {"d", QByteArray("garbage")}});
    OpenEmployee(id);
    ShowForm();
    EXPECT_FALSE(Shown());
    // The key is taken from the row even though its bytes do not decode. Without it the next load
    // would take the employee for one with no photo and insert a second row.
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

// Only a regular file is read: a link to a device, a pipe or a folder under a
// picture's name is refused with a clear error before anything of it is read.
TEST_P(DetailPhoto, ANameThatIsNoRegularFileIsRefusedUnread) {
    const QByteArray good = Encode(120, 140, "JPG", 5);
    const int id = AddEmployee("001");
    OpenEmployee(id);
    ShowForm();
    Load(Write("first.jpg", good));
    ASSERT_EQ(PhotoRows(), 1);
    const QString device = dir.filePath("zero.jpg");
    // The device yields zeros without end and reports no useful size, so a size check alone would
    // not stop a read; this is the case the address space cap is for.
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    const QString pipe = dir.filePath("pipe.jpg");
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so
    // code that opened it first would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.filePath("folder.jpeg");
    ASSERT_TRUE(QDir().mkdir(folder));
    AddressSpaceCap cap;
    for (const QString& path : {device, pipe, folder}) {
        SCOPED_TRACE(path.toStdString());
        Boxes.clear();
        Load(path);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Error);
        // The message must name the link the user picked, zero.jpg, not the device it points to.
        EXPECT_THAT(Boxes[0].text.toStdString(), HasSubstr(QFileInfo(path).fileName().toStdString()));
        EXPECT_THAT(Boxes[0].text.toStdString(), HasSubstr("nije obična datoteka"));
        EXPECT_EQ(StoredPhoto(id), good);
        EXPECT_TRUE(Shown());
    }
}

// A file over the byte limit gets the warning every too-large picture gets and
// empties the image area; it is not read (a sparse file of gigabytes costs
// nothing to refuse). The stored photo stays, and shows again on reopening.
TEST_P(DetailPhoto, AFileOverTheByteLimitGetsTheTooLargeWarningUnread) {
    const QByteArray good = Encode(120, 140, "JPG", 6);
    const QString justOver = Write("just-over.jpg", Encode(100, 120) + QByteArray(5 * 1024 * 1024, '\0'));
    const QString sparse = Write("sparse.jpg", Encode(100, 120));
    // 8ll << 30 is 8 GiB; the ll matters because the shift would overflow a 32-bit int. The file
    // still begins with a valid 100 x 120 JPEG, so only its length can refuse it, and reading it
    // whole would run into the cap.
    ASSERT_TRUE(QFile::resize(sparse, 8ll << 30));
    const int id = AddEmployee("001");
    OpenEmployee(id);
    ShowForm();
    AddressSpaceCap cap;
    for (const QString& path : {justOver, sparse}) {
        SCOPED_TRACE(path.toStdString());
        // Loaded anew each round because the refusal before it emptied the image area, and the
        // check below needs a picture there to lose.
        Load(Write("first.jpg", good));
        ASSERT_TRUE(Shown());
        const int key = form->ImageID();
        Boxes.clear();
        Load(path);
        ASSERT_EQ(Boxes.size(), 1u) << BoxTexts().toStdString();
        EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Warning);
        EXPECT_EQ(Boxes[0].text, ResText(BAD_IMG_WRN));
        EXPECT_FALSE(Shown());
        // Only the display is emptied. The key still points to the stored row, so a later load
        // updates that row.
        EXPECT_EQ(form->ImageID(), key);
        EXPECT_EQ(StoredPhoto(id), good);
    }
    CloseForm();
    OpenEmployee(id);
    ShowForm();
    EXPECT_TRUE(Shown());
}

// Showing a stored photo is held to the limits that guard loading one, read from
// its header before anything is decoded: a stored picture claiming 5600 x 5600
// would take 125 MB to show.
TEST_P(DetailPhoto, AStoredPhotoBeyondTheLimitsIsNotDecoded) {
    const struct {
        const char* what;
        QByteArray bytes;
        bool shown;
    } cases[] = {
        {"at the limit", Encode(250, 300), true},
        {"wider", Encode(251, 300), false},
        {"taller", Encode(250, 301), false},
        {"claims 5600 x 5600", ClaimSize(Encode(40, 40), 5600, 5600), false},
        {"over 5 MB", Encode(100, 120) + QByteArray(5 * 1024 * 1024, '\0'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Conn().ExecSQL("DELETE FROM binarydata");
        // The index of the case, 0 to 4, makes the employee's key distinct. The subtraction works
        // only because c is a reference into the array; a copy would have an unrelated address.
        const int id = AddEmployee(QString("S") + QString::number(&c - cases), "Petrović");
        Conn().ExecSQL(
            "INSERT INTO binarydata (externalid, externaltable, datatype, data) VALUES (:e, 'employee', 'im', :d)",
            {{"e", id}, {"d", c.bytes}});
        Boxes.clear();
        OpenEmployee(id);
        ShowForm();
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_GT(form->ImageID(), 0);
        // Unlike a refused load, a stored photo that is not shown brings up no box: opening an
        // employee stays silent.
        EXPECT_TRUE(Boxes.empty()) << BoxTexts().toStdString();
        CloseForm();
    }
    // Calls the decoder directly, since an empty image area alone would not tell where the picture
    // was dropped. At four bytes a pixel, 5600 x 5600 comes to 125,440,000 bytes. The second check
    // shows that a picture exactly at the limit keeps its full size.
    EXPECT_TRUE(DecodePhoto(ClaimSize(Encode(40, 40), 5600, 5600)).isNull());
    EXPECT_EQ(DecodePhoto(Encode(250, 300)).size(), QSize(250, 300));
}

// Bodies written with TEST_P run only for the parameters a suite is instantiated with, so without
// this line none of the cases above would execute.
OVINTRA_INSTANTIATE_ENGINES(DetailPhoto);

}  // namespace
