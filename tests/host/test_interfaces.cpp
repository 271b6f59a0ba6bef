// Interface identifiers, reference counting and queries, and the snap-in,
// viewer and navigator bases.

#include "host/Interfaces.h"
#include "host/TCustomNavigator.h"
#include "host/TCustomSnapin.h"
#include "host/TCustomSnapinFactory.h"
#include "host/TCustomViewer.h"
#include "host/UserRights.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTableView>

using namespace ovintra::host;

namespace {

// --- identifiers -----------------------------------------------------------

static_assert(IViewer::IID == TGUID::Parse("308dc058-773f-4eb7-a04e-6772c8a35d60"));
// Checked while compiling, like its neighbours, so a clash between the two identifiers stops the
// build.
static_assert(IViewer::IID != INavigable::IID);
// The first three groups are read as numbers and the rest as bytes: D4[0] is the first byte of
// A04E and D4[7] the last byte of the final group.
static_assert(IViewer::IID.D1 == 0x308DC058 && IViewer::IID.D2 == 0x773F && IViewer::IID.D3 == 0x4EB7 &&
              IViewer::IID.D4[0] == 0xA0 && IViewer::IID.D4[7] == 0x60);

TEST(GuidTest, ParsesTheTextFormsAndRefusesOthers) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Braces come as a pair or not at all, letter case does not matter and spaces around the text
    // are dropped. Refused are a dash in the wrong place, a letter beyond F, and a last group of
    // 11 or 13 digits.
    const Case cases[] = {
        {"{308DC058-773F-4EB7-A04E-6772C8A35D60}", true},  {"308DC058-773F-4EB7-A04E-6772C8A35D60", true},
        {"{308dc058-773f-4eb7-a04e-6772c8a35d60}", true},  {"  {308DC058-773F-4EB7-A04E-6772C8A35D60}  ", true},
        {"{308DC058-773F-4EB7-A04E-6772C8A35D60", false},  {"308DC058-773F-4EB7-A04E-6772C8A35D60}", false},
        {"{308DC058-773F-4EB7-A04E6772C8A35D60-}", false}, {"{308DC058-773F-4EB7-A04E-6772C8A35D6G}", false},
        {"{308DC058-773F-4EB7-A04E-6772C8A35D6}", false},  {"{308DC058-773F-4EB7-A04E-6772C8A35D600}", false},
        {"{308DC058-773F-4EB7-A04E-6772C8A35DČ}", false},  {"", false},
    };
    for (const auto& c : cases) {
        // The case ending in Č has 11 characters in its last group but 12 bytes in UTF-8, so a
        // length counted in bytes would look right.
        const auto parsed = TGUID::FromString(QString::fromUtf8(c.text));
        EXPECT_EQ(parsed.has_value(), c.valid) << c.text;
        if (parsed) {
            EXPECT_EQ(*parsed, IViewer::IID) << c.text;
        }
    }
}

TEST(GuidTest, PrintsTheBracedUpperCaseFormAndOrders) {
    EXPECT_EQ(IViewer::IID.ToString(), "{308DC058-773F-4EB7-A04E-6772C8A35D60}");
    const TGUID small = TGUID::Parse("{00000001-0000-0000-0000-00000000000A}");
    // Leading zeros have to be kept, or the text could not be parsed back.
    EXPECT_EQ(small.ToString(), "{00000001-0000-0000-0000-00000000000A}");
    EXPECT_EQ(TGUID::FromString(small.ToString()), small);
    // The first group decides here: 1 is less than 0x308DC058.
    EXPECT_LT(small, IViewer::IID);
    EXPECT_TRUE(TGUID{}.IsNull());
    EXPECT_FALSE(small.IsNull());
}

TEST(GuidTest, InterfacesCarryTheirPublishedIdentifiers) {
    // Written out as text, so that a change to one of these identifiers in the code fails here.
    const std::pair<TGUID, const char*> ids[] = {
        {IViewer::IID, "{308DC058-773F-4EB7-A04E-6772C8A35D60}"},
        {INavigable::IID, "{AAFF7BDF-545F-48E3-9486-9655678906C3}"},
        {IOptionsTab::IID, "{29280858-1CC9-415D-B0E5-4668E3CCEC11}"},
        {IEmployeeService::IID, "{8324FD38-EC88-40D3-9412-6D0DEFFDAB99}"},
        {ISecurityModule::IID, "{3495C3AC-F17F-440C-8571-96AAA091CAF2}"},
    };
    for (const auto& [id, text] : ids) EXPECT_EQ(id.ToString(), text);
    const TGUID all[] = {IInterface::IID,      ISnapin::IID,    ISnapinFactory::IID, IConsole::IID,
                         IViewer::IID,         INavigable::IID, IOptionsTab::IID,    IEmployeeService::IID,
                         ISecurityModule::IID, IUserRights::IID};
    // Starting j after i compares each pair once and no identifier with itself: ten identifiers
    // make 45 pairs.
    for (std::size_t i = 0; i < std::size(all); ++i)
        for (std::size_t j = i + 1; j < std::size(all); ++j) EXPECT_NE(all[i], all[j]) << i << " " << j;
}

// --- counting --------------------------------------------------------------

// Records its own destruction, and whether the subclass was still whole then.
class TProbe : public TInterfacedObject, public IOptionsTab, public IEmployeeService {
public:
    explicit TProbe(int* destroyed, bool* wholeAtTeardown = nullptr) : destroyed_(destroyed), whole_(wholeAtTeardown) {
        // Handing `this` out and back during construction must not free it.
        TIntfPtr<IOptionsTab> self(this);
    }
    // The pointer handed out has to be that of the interface asked for, because the bases of one
    // object lie at different addresses. Identifiers not known here go on to the base class.
    bool QueryInterface(const TGUID& iid, void** out) override {
        if (iid == IOptionsTab::IID) return Answer<IOptionsTab>(this, out);
        if (iid == IEmployeeService::IID) return Answer<IEmployeeService>(this, out);
        return TInterfacedObject::QueryInterface(iid, out);
    }
    QWidget* CreateFrame() override { return nullptr; }
    void DestroyFrame() override {}
    bool CheckValues() override { return true; }
    void Update() override {}
    QString GetTabCaption() override { return "probe"; }
    bool GetEmployee(ovintra::db::TDataSet*&) override { return false; }
    bool GetEmployee(TEmployeeDesc&) override { return false; }
    bool GetEmployee(TEmployeeDescArr&) override { return false; }
    void OpenEmployee(std::int32_t) override {}

protected:
    // Protected, so outside code cannot delete a probe directly and its life ends through the
    // reference count. The counter it points to has to outlive it.
    ~TProbe() override { ++*destroyed_; }
    void BeforeDestruction() override {
        // The virtual call reaches this class only while its part of the object still exists, so a
        // true result shows that BeforeDestruction runs ahead of the destructors.
        if (whole_) *whole_ = GetTabCaption() == "probe";
        // A reference taken and dropped while tearing down must not free it again.
        TIntfPtr<IOptionsTab> again(this);
    }

private:
    int* destroyed_;
    bool* whole_;
};

TEST(InterfaceTest, TheObjectGoesExactlyWithItsLastReference) {
    int destroyed = 0;
    bool whole = false;
    auto probe = MakeIntf<TProbe>(&destroyed, &whole);
    // MakeIntf returns the first reference, so the count starts at one and not at zero.
    EXPECT_EQ(probe->RefCount(), 1);
    TIntfPtr<IOptionsTab> tab = probe.Query<IOptionsTab>();
    TIntfPtr<IEmployeeService> service = tab.Query<IEmployeeService>();
    ASSERT_TRUE(tab);
    ASSERT_TRUE(service);
    EXPECT_EQ(probe->RefCount(), 3) << "all interfaces share one count";

    TIntfPtr<IEmployeeService> copy = service;
    // Moving hands the reference over: copy becomes null, and the count of 4 comes from probe,
    // tab, service and moved.
    TIntfPtr<IEmployeeService> moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_EQ(probe->RefCount(), 4);

    probe.reset();
    tab.reset();
    service.reset();
    EXPECT_EQ(destroyed, 0);
    // The last of the four references. The object was still alive after the other three were
    // released.
    moved = nullptr;
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(whole) << "BeforeDestruction reaches the subclass";
}

TEST(InterfaceTest, AnUnknownIdentifierFailsAndLeavesOutNull) {
    int destroyed = 0;
    {
        auto probe = MakeIntf<TProbe>(&destroyed);
        // Starts as a value that is not null, so finding null afterwards proves that the failed
        // query wrote to it.
        void* out = reinterpret_cast<void*>(0x1);
        EXPECT_FALSE(probe->QueryInterface(IViewer::IID, &out));
        EXPECT_EQ(out, nullptr);
        EXPECT_FALSE(probe.Query<ISecurityModule>());
        // The identifier is supported, but with nowhere to put the pointer the query has to fail
        // and must not count a reference.
        EXPECT_FALSE(probe->QueryInterface(IOptionsTab::IID, nullptr));
        EXPECT_EQ(probe->RefCount(), 1) << "failed queries add no reference";

        ASSERT_TRUE(probe->QueryInterface(IInterface::IID, &out));
        // The successful query already counted a reference for the raw pointer. Adopt takes that
        // one over; an ordinary TIntfPtr built from it would add another, which nobody would
        // release.
        auto root = TIntfPtr<IInterface>::Adopt(static_cast<IInterface*>(out));
        EXPECT_EQ(probe->RefCount(), 2);
        EXPECT_TRUE(root.Query<IEmployeeService>());
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(InterfaceTest, AdoptAndDetachMoveAReferenceWithoutCounting) {
    int destroyed = 0;
    auto probe = MakeIntf<TProbe>(&destroyed);
    // Detach takes the reference out of the temporary pointer without releasing it, so the count
    // stays at 2 and raw has to be given back to an owner.
    IOptionsTab* raw = probe.Query<IOptionsTab>().Detach();
    EXPECT_EQ(probe->RefCount(), 2);
    auto adopted = TIntfPtr<IOptionsTab>::Adopt(raw);
    EXPECT_EQ(probe->RefCount(), 2);
    // Building from a raw pointer adds a reference, where Adopt did not: 2 becomes 3.
    TIntfPtr<IOptionsTab> shared(raw);
    EXPECT_EQ(probe->RefCount(), 3);
    EXPECT_EQ(shared, adopted);
    probe = nullptr;
    adopted = nullptr;
    shared = nullptr;
    EXPECT_EQ(destroyed, 1);
}

// --- snap-in, viewer, navigator ---------------------------------------------

class TFakeConsole : public TInterfacedObject, public IConsole {
public:
    bool QueryInterface(const TGUID& iid, void** out) override {
        if (iid == IConsole::IID) return Answer<IConsole>(this, out);
        return TInterfacedObject::QueryInterface(iid, out);
    }
    void RunModule(const QString&, const QString&) override {}
    QTableView* GetActiveGrid() override { return grid; }
    void SetActiveGrid(QTableView* g) override { grid = g; }
    // Passes the question to the one module set, which counts the reference it hands out. With no
    // module set, the answer is false and out is cleared, as for a failed query.
    bool FindModule(const TGUID& iid, void** out) override {
        if (module) return module->QueryInterface(iid, out);
        if (out) *out = nullptr;
        return false;
    }
    QTableView* grid = nullptr;
    TIntfPtr<IInterface> module;
};

// Sets its values once in the constructor and leaves every answer to the base class.
class TTestSnapin : public TCustomSnapin {
public:
    explicit TTestSnapin(IConsole* console) : TCustomSnapin(console) {
        SetName("Kadrovi");
        SetDescription("Opis");
        SetSnapinType(1015);
        QPixmap image(16, 16);
        image.fill(Qt::red);
        SetImage(image);
    }
};

TEST(CustomSnapinTest, AnswersFromTheValuesItsSubclassSet) {
    auto console = MakeIntf<TFakeConsole>();
    TIntfPtr<ISnapin> snapin = MakeIntf<TTestSnapin>(console.get());
    EXPECT_EQ(snapin->GetName(), "Kadrovi");
    EXPECT_EQ(snapin->GetDescription(), "Opis");
    EXPECT_EQ(snapin->GetSnapinType(), 1015);
    EXPECT_EQ(snapin->GetImage().size(), QSize(16, 16));
    EXPECT_EQ(snapin->GetDataSet(), nullptr);
    // One reference is the test's own, the other the snap-in's. It falls back to 1 when the
    // snap-in is released.
    EXPECT_EQ(console->RefCount(), 2) << "the snap-in holds its console";
    EXPECT_FALSE(snapin.Query<IViewer>());
    snapin = nullptr;
    EXPECT_EQ(console->RefCount(), 1);
}

class TTestFactory : public TCustomSnapinFactory {
public:
    TIntfPtr<ISnapin> GetSnapin(IConsole* console) override {
        // Made on the first request, with that request's console; later calls get the stored
        // snap-in back.
        if (!Snapin()) SetSnapin(MakeIntf<TTestSnapin>(console));
        return TCustomSnapinFactory::GetSnapin(console);
    }
};

TEST(CustomSnapinTest, TheFactoryHoldsOneSnapin) {
    auto console = MakeIntf<TFakeConsole>();
    TIntfPtr<ISnapinFactory> factory = MakeIntf<TTestFactory>();
    EXPECT_TRUE(factory.Query<ISnapinFactory>());
    auto first = factory->GetSnapin(console.get());
    auto second = factory->GetSnapin(console.get());
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    // Both have to be dropped first, so that the factory holds the last reference and its end is
    // what frees the snap-in.
    first = second = nullptr;
    factory = nullptr;
    EXPECT_EQ(console->RefCount(), 1) << "the snap-in went with the factory";
}

// Shared by a test and the object under test, and it outlives that object. The QPointer turns null
// when the widget is deleted, so the test can ask about the frame without touching freed memory.
struct FrameLog {
    int created = 0;
    int destroyed = 0;
    QPointer<QWidget> frame;
};

// Builds a plain widget with one action as its frame, and counts each making and freeing in the
// log.
class TTestViewer : public TCustomViewer {
public:
    TTestViewer(IConsole* console, FrameLog* log) : TCustomViewer(console), log_(log) { SetViewerType(1015); }

protected:
    void InternalCreateFrame() override {
        ++log_->created;
        auto* frame = new QWidget;
        // The action list is a child of the frame and is deleted with it, so a new frame needs a
        // new list as well.
        auto* actions = new TActionList(frame);
        actions->AddAction("EmployeeAdd", "Dodaj");
        SetFrame(frame);
        SetActionList(actions);
        log_->frame = frame;
    }
    void InternalDestroyFrame() override {
        ++log_->destroyed;
        // Only the counting is added here; the freeing itself is left to the base class.
        TCustomViewer::InternalDestroyFrame();
    }

private:
    FrameLog* log_;
};

TEST(CustomViewerTest, MakesItsFrameOnFirstUseAndFreesItWithItself) {
    auto console = MakeIntf<TFakeConsole>();
    FrameLog log;
    TIntfPtr<IViewer> viewer = MakeIntf<TTestViewer>(console.get(), &log);
    EXPECT_EQ(console->RefCount(), 2);

    viewer->Hide();
    EXPECT_EQ(log.created, 0) << "hiding makes no frame";
    // The list is built together with the frame, so asking for it is enough to make the frame.
    ASSERT_NE(viewer->GetActionList(), nullptr);
    EXPECT_EQ(viewer->GetActionList()->Actions().size(), 1);
    EXPECT_EQ(log.created, 1);
    viewer->Show();
    EXPECT_TRUE(log.frame->isVisible());
    viewer->Hide();
    EXPECT_FALSE(log.frame->isVisible());
    EXPECT_EQ(viewer->GetFrame(), log.frame.data());
    EXPECT_EQ(log.created, 1) << "one frame for the object's life";

    viewer = nullptr;
    // The count comes from the override, so the call has to happen before the subclass part is
    // destroyed. From a base class destructor it would miss the override and leave 0.
    EXPECT_EQ(log.destroyed, 1) << "the subclass frees its frame";
    EXPECT_TRUE(log.frame.isNull());
    EXPECT_EQ(console->RefCount(), 1);
}

TEST(CustomViewerTest, AFrameFreedByItsNewParentIsMadeAgain) {
    auto console = MakeIntf<TFakeConsole>();
    FrameLog log;
    auto viewer = MakeIntf<TTestViewer>(console.get(), &log);
    {
        QWidget area;
        // The frame now belongs to area, which deletes its children when the block ends, while the
        // viewer still lives.
        viewer->GetFrame()->setParent(&area);
    }
    EXPECT_TRUE(log.frame.isNull());
    EXPECT_FALSE(viewer->HasFrame());
    // Asking for the actions has to notice the lost frame and build both again, which makes the
    // second creation.
    EXPECT_EQ(viewer->GetActionList()->Actions().size(), 1);
    EXPECT_EQ(log.created, 2);
    viewer = nullptr;
    // The first frame was deleted by its parent and not through InternalDestroyFrame, so only the
    // second one is counted.
    EXPECT_EQ(log.destroyed, 1);
}

// The navigator's counterpart of the test viewer: a bare widget as frame, with no actions.
class TTestNavigator : public TCustomNavigator {
public:
    TTestNavigator(IConsole* console, FrameLog* log) : TCustomNavigator(console), log_(log) {}

protected:
    void InternalCreateFrame() override {
        ++log_->created;
        log_->frame = new QWidget;
        SetFrame(log_->frame);
    }

private:
    FrameLog* log_;
};

TEST(CustomNavigatorTest, ShowsAndHidesItsOneFrame) {
    auto console = MakeIntf<TFakeConsole>();
    FrameLog log;
    auto navigator = MakeIntf<TTestNavigator>(console.get(), &log);
    TIntfPtr<INavigable> navigable = navigator.Query<INavigable>();
    ASSERT_TRUE(navigable);
    EXPECT_FALSE(navigable.Query<IViewer>());
    // Hiding before the first show must not create a frame just to hide it.
    navigable->HideNavigator();
    EXPECT_EQ(log.created, 0);
    navigable->ShowNavigator();
    EXPECT_TRUE(log.frame->isVisible());
    navigable->HideNavigator();
    EXPECT_FALSE(log.frame->isVisible());
    EXPECT_EQ(navigator->Console(), console.get());
    navigator = nullptr;
    EXPECT_FALSE(log.frame.isNull()) << "the host's reference keeps it";
    // This was the last reference, so the navigator goes and takes its frame with it.
    navigable = nullptr;
    EXPECT_TRUE(log.frame.isNull());
}

TEST(ConsoleTest, FindModuleHandsOutACountedReference) {
    auto console = MakeIntf<TFakeConsole>();
    EXPECT_FALSE(console->FindModuleAs<IOptionsTab>());
    int destroyed = 0;
    // The temporary from MakeIntf ends with this statement, which leaves the console's module as
    // the one reference.
    console->module = MakeIntf<TProbe>(&destroyed).Query<IInterface>();
    {
        auto tab = console->FindModuleAs<IOptionsTab>();
        ASSERT_TRUE(tab);
        EXPECT_EQ(tab->GetTabCaption(), "probe");
        EXPECT_FALSE(console->FindModuleAs<ISecurityModule>());
    }
    // tab was released at the end of the block, so clearing the module frees the probe. A
    // reference not given back by either lookup would keep destroyed at 0.
    console->module = nullptr;
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
