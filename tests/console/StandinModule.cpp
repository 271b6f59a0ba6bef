// A small module library for the console's tests, built like a real module:
// exports GetFrameworkVersion and GetSnapinFactory, a factory made at load, one
// snap-in with a viewer (a grid of employees and two commands), a navigator,
// an options tab and an employee service. What the console calls is logged in
// StandinLog().

#include "host/ErrorDisplay.h"
#include "host/Interfaces.h"
#include "host/TActionList.h"
#include "host/TCustomNavigator.h"
#include "host/TCustomSnapin.h"
#include "host/TCustomSnapinFactory.h"
#include "host/TCustomViewer.h"

#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ovintra::host;

namespace {

// A static inside a function is created on first use, so the log is ready even if something writes
// to it while the library's other globals are still being built.
QStringList& Log() {
    static QStringList log;
    return log;
}

// The print test depends on these rows: it hides the one at index 2, Željko, and expects the other
// first names in this order. Change the two together.
const char* const kRows[][4] = {
    {"001", "Đorđe", "Petrović", "Beograd"}, {"002", "Ana", "Marić", "Novi Sad"},
    {"003", "Željko", "Šarić", "Niš"},       {"004", "Milica", "Čolić", "Kragujevac"},
    {"005", "Ćirilo", "Žunić", "Subotica"},  {"006", "Jelena", "Jovanović", "Pančevo"},
    {"007", "Nikola", "Ilić", "Čačak"},      {"008", "Marija", "Nikolić", "Šabac"},
};

class TStandinViewer : public TCustomViewer {
public:
    using TCustomViewer::TCustomViewer;

    // Logs the login only when the console has a security module and that module knows the user.
    // Otherwise "Load" stands alone.
    void Load(ISnapin*) override {
        Log() << "Load";
        if (auto security = Console()->FindModuleAs<ISecurityModule>()) {
            security->Connect();
            TUserDesc user;
            if (security->GetUser(user, false)) Log() << "user " + user.Login;
        }
    }
    void Show() override {
        TCustomViewer::Show();
        Log() << "Show";
        // The base class goes first, since the frame must exist by now: CurrentFrame is used at
        // once. The grid is found by the object name given in InternalCreateFrame.
        Console()->SetActiveGrid(CurrentFrame()->findChild<QTableView*>("DBG"));
    }
    void Hide() override {
        TCustomViewer::Hide();
        Log() << "Hide";
        // The grid of a hidden viewer must not stay the active one, or the print wizard would
        // still take it.
        Console()->SetActiveGrid(nullptr);
    }

protected:
    // Grid, model and actions are all children of the frame, so deleting the frame removes them
    // together.
    void InternalCreateFrame() override {
        auto* frame = new QWidget;
        frame->setObjectName("StandinViewerFrame");
        auto* grid = new QTableView(frame);
        grid->setObjectName("DBG");
        // The model needs the frame as parent because setModel does not take ownership. It has
        // five columns to the four of kRows; the fifth is made up for each row, "skriveno-001" for
        // the first.
        auto* model = new QStandardItemModel(0, 5, frame);
        model->setHorizontalHeaderLabels({"Šifra", "Ime", "Prezime", "Mesto", "Interni"});
        for (const auto& row : kRows) {
            QList<QStandardItem*> items;
            for (const char* cell : row) items << new QStandardItem(QString::fromUtf8(cell));
            items << new QStandardItem("skriveno-" + QString::fromUtf8(row[0]));
            model->appendRow(items);
        }
        grid->setModel(model);
        // Hidden so that the print test can check that a column not shown is not printed either.
        grid->setColumnHidden(4, true);
        auto* layout = new QVBoxLayout(frame);
        layout->addWidget(grid);
        auto* actions = new TActionList(frame);
        actions->AddAction("AddActn", "Dodaj", [] { Log() << "AddActn"; });
        actions->AddAction("EditActn", "Izmeni", [] { Log() << "EditActn"; });
        SetActionList(actions);
        SetFrame(frame);
    }
};

class TStandinNavigator : public TCustomNavigator {
public:
    using TCustomNavigator::TCustomNavigator;
    void ShowNavigator() override {
        TCustomNavigator::ShowNavigator();
        Log() << "ShowNavigator";
    }

protected:
    void InternalCreateFrame() override {
        auto* frame = new QWidget;
        frame->setObjectName("StandinNavigatorFrame");
        auto* edit = new QLineEdit(frame);
        edit->setObjectName("SearchEdit");
        (new QVBoxLayout(frame))->addWidget(edit);
        SetFrame(frame);
    }
};

// Answers IOptionsTab and IEmployeeService itself, while the viewer and the navigator are separate
// objects it owns and passes queries on to.
class TStandinSnapin : public TCustomSnapin, public IOptionsTab, public IEmployeeService {
public:
    explicit TStandinSnapin(IConsole* console)
        : TCustomSnapin(console),
          viewer_(MakeIntf<TStandinViewer>(console)),
          navigator_(MakeIntf<TStandinNavigator>(console)) {
        SetName("Probni modul");
        SetDescription("Modul za proveru konzole");
        QPixmap image(32, 32);
        image.fill(Qt::darkCyan);
        SetImage(image);
        SetSnapinType(4242);
    }

    // The interfaces of this class and of its two members come first, and everything else is left
    // to the base class. For IViewer and INavigable the caller receives a pointer to the member
    // object, not to the snap-in.
    bool QueryInterface(const TGUID& iid, void** out) override {
        if (iid == IOptionsTab::IID) return Answer<IOptionsTab>(this, out);
        if (iid == IEmployeeService::IID) return Answer<IEmployeeService>(this, out);
        if (iid == IViewer::IID) return viewer_->QueryInterface(iid, out);
        if (iid == INavigable::IID) return navigator_->QueryInterface(iid, out);
        return TCustomSnapin::QueryInterface(iid, out);
    }

    // The frame is made without a parent and lent to the dialog, but deleting it stays the task of
    // DestroyFrame. Each call must therefore be followed by DestroyFrame before the next, as
    // frame_ remembers only one.
    QWidget* CreateFrame() override {
        Log() << "CreateFrame";
        frame_ = new QWidget;
        frame_->setObjectName("StandinOptionsFrame");
        auto* refuse = new QCheckBox("Odbij vrednosti", frame_);
        refuse->setObjectName("RefuseCB");
        (new QVBoxLayout(frame_))->addWidget(refuse);
        return frame_;
    }
    void DestroyFrame() override {
        // Logged before the deletion, while the parent can still be asked for. "set" would mean
        // that the dialog had not yet let go of the frame.
        Log() << QString("DestroyFrame parent=%1").arg(frame_ && frame_->parent() ? "set" : "none");
        delete frame_;
        frame_ = nullptr;
    }
    bool CheckValues() override {
        Log() << "CheckValues";
        // Without a frame there is no box to refuse with, so the values are accepted.
        return !(frame_ && frame_->findChild<QCheckBox*>("RefuseCB")->isChecked());
    }
    void Update() override { Log() << "Update"; }
    QString GetTabCaption() override { return "Probni"; }

    // All three forms report that there is no employee and leave the argument untouched.
    bool GetEmployee(ovintra::db::TDataSet*&) override { return false; }
    bool GetEmployee(TEmployeeDesc&) override { return false; }
    bool GetEmployee(TEmployeeDescArr&) override { return false; }
    // The call is logged before exec, which does not return until the form is closed, so a test
    // can find the entry while the form is still open. For id 7 the pages hold "GeneralTS 7" and
    // "JobTS 7".
    void OpenEmployee(std::int32_t id) override {
        Log() << QString("OpenEmployee %1").arg(id);
        QDialog form;
        form.setObjectName("StandinDetailForm");
        auto* pages = new QTabWidget(&form);
        pages->setObjectName("PageControl");
        for (const char* name : {"GeneralTS", "JobTS"}) {
            auto* page = new QLineEdit(QString("%1 %2").arg(name).arg(id));
            page->setObjectName(name);
            pages->addTab(page, name);
        }
        (new QVBoxLayout(&form))->addWidget(pages);
        form.exec();
    }

protected:
    // Protected, so outside code cannot delete the snap-in directly; its life ends through its
    // references.
    ~TStandinSnapin() override = default;

private:
    TIntfPtr<IViewer> viewer_;
    TIntfPtr<INavigable> navigator_;
    // Points to the frame between CreateFrame and DestroyFrame and is null outside that time.
    QWidget* frame_ = nullptr;
};

class TStandinFactory : public TCustomSnapinFactory {
public:
    // The snap-in is made on the first call and handed out again afterwards, so while it is held
    // the console passed in later calls is not used.
    TIntfPtr<ISnapin> GetSnapin(IConsole* console) override {
        if (!Snapin()) SetSnapin(MakeIntf<TStandinSnapin>(console));
        return Snapin();
    }
};

// The module's own reference, made at load and released at unload.
TIntfPtr<ISnapinFactory> Factory = MakeIntf<TStandinFactory>();

}  // namespace

OCOMMON_DECLARE_MODULE_VERSION()

extern "C" OV_EXPORT ISnapinFactory* GetSnapinFactory() { return TIntfPtr<ISnapinFactory>(Factory).Detach(); }

// Hands out the address of the list itself, so a test that clears it empties the module's own log.
// The pointer is good only while the library stays loaded.
extern "C" OV_EXPORT QStringList* StandinLog() { return &Log(); }
