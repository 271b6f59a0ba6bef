#pragma once

// The interfaces between the console and its modules, their identifiers, the
// records they exchange and the framework version both sides are built against.
//
// Ownership across these interfaces: an interface returned as TIntfPtr carries a
// reference for the caller; raw interface pointers passed as arguments are
// borrowed for the call; FindModule and QueryInterface hand out a reference
// through their `void**` (adopt it with TIntfPtr::Adopt, or use the templates).

#include "host/Guid.h"
#include "host/Interface.h"
#include "platform/Export.h"

#include <QPixmap>
#include <QString>

#include <cstdint>
#include <vector>

class QTableView;
class QWidget;

namespace ovintra::db {
class TDataSet;
class TZConnection;
}  // namespace ovintra::db

// Raised whenever an interface, a record or a base class here changes in a way
// that a module built against the old headers would misuse. The console refuses
// a module that states another version.
#define OCOMMON_FRAMEWORK_VERSION 1

namespace ovintra::host {

class TActionList;

// The version of the framework library that is loaded (the one the console runs
// on); a module states its own through OCOMMON_DECLARE_MODULE_VERSION.
OV_EXPORT int FrameworkVersion();

struct TEmployeeDesc {
    std::int32_t ID = 0;
    QString FirstName;
    QString LastName;
    QString PersonalIdentificator;
    QString City;
    QString Address;
};
using TEmployeeDescArr = std::vector<TEmployeeDesc>;

struct TUserDesc {
    std::int32_t ID = 0;
    QString Login;
    QString FirstName;
    QString LastName;
};

class IConsole;

class OV_EXPORT ISnapin : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{A410E293-E060-4E8F-AFC4-B8636F40CE76}");
    virtual QString GetName() = 0;
    virtual QString GetDescription() = 0;
    virtual QPixmap GetImage() = 0;
    virtual db::TDataSet* GetDataSet() = 0;
    virtual int GetSnapinType() = 0;

protected:
    ~ISnapin() = default;
};

class OV_EXPORT ISnapinFactory : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{CD4C45B9-B830-45BC-B3B4-C3FB9D1327CA}");
    virtual TIntfPtr<ISnapin> GetSnapin(IConsole* console) = 0;

protected:
    ~ISnapinFactory() = default;
};

class OV_EXPORT IConsole : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{DCFAC651-047B-4A49-8A7F-55AB6D0BEADC}");
    // Starts a host module (such as the print wizard) by its name.
    virtual void RunModule(const QString& name, const QString& params) = 0;
    // The grid the console's grid tools work on; null when none is on screen.
    virtual QTableView* GetActiveGrid() = 0;
    virtual void SetActiveGrid(QTableView* grid) = 0;
    // True when a loaded module answers the interface; *out then holds a reference.
    virtual bool FindModule(const TGUID& iid, void** out) = 0;

    // A different name from the virtual, so overriding it does not hide this.
    template <Interface I>
    TIntfPtr<I> FindModuleAs() {
        void* out = nullptr;
        if (!FindModule(I::IID, &out) || !out) return {};
        return TIntfPtr<I>::Adopt(static_cast<I*>(out));
    }

protected:
    ~IConsole() = default;
};

class OV_EXPORT IViewer : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{308DC058-773F-4EB7-A04E-6772C8A35D60}");
    // The frame for the console's main area, made on first use; the viewer owns it.
    virtual QWidget* GetFrame() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The frame's commands, for the console's tool bar and menu.
    virtual TActionList* GetActionList() = 0;
    virtual void Load(ISnapin* snapin) = 0;

protected:
    ~IViewer() = default;
};

class OV_EXPORT INavigable : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{AAFF7BDF-545F-48E3-9486-9655678906C3}");
    // The frame for the console's search area, made on first use; the navigator owns it.
    virtual QWidget* GetFrame() = 0;
    virtual void ShowNavigator() = 0;
    virtual void HideNavigator() = 0;

protected:
    ~INavigable() = default;
};

class OV_EXPORT IOptionsTab : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{29280858-1CC9-415D-B0E5-4668E3CCEC11}");
    // The console reparents the frame into its dialog and hands it back through
    // DestroyFrame, which frees it.
    virtual QWidget* CreateFrame() = 0;
    virtual void DestroyFrame() = 0;
    virtual bool CheckValues() = 0;
    virtual void Update() = 0;
    virtual QString GetTabCaption() = 0;

protected:
    ~IOptionsTab() = default;
};

class OV_EXPORT IEmployeeService : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{8324FD38-EC88-40D3-9412-6D0DEFFDAB99}");
    // Each picker returns true when the user chose; otherwise the argument is left alone.
    virtual bool GetEmployee(db::TDataSet*& dataSet) = 0;
    virtual bool GetEmployee(TEmployeeDesc& employee) = 0;
    virtual bool GetEmployee(TEmployeeDescArr& employees) = 0;
    virtual void OpenEmployee(std::int32_t id) = 0;

protected:
    ~IEmployeeService() = default;
};

class OV_EXPORT ISecurityModule : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{3495C3AC-F17F-440C-8571-96AAA091CAF2}");
    // The host's one connection; the security module owns it.
    virtual db::TZConnection* GetConnection() = 0;
    virtual void Connect() = 0;
    // With byId the user whose ID the record holds, else the logged-in user.
    virtual bool GetUser(TUserDesc& user, bool byId) = 0;

protected:
    ~ISecurityModule() = default;
};

// The two C exports of a module library, resolved by the console by name.
// GetSnapinFactory returns a factory pointer carrying one reference for the caller.
inline constexpr char SNAPIN_FACTORY_EXPORT[] = "GetSnapinFactory";
inline constexpr char FRAMEWORK_VERSION_EXPORT[] = "GetFrameworkVersion";
// A module library's description of itself: a NUL-terminated text.
inline constexpr char MODULE_DESCRIPTION_EXPORT[] = "ModuleDescription";
using TGetSnapinFactoryFunc = ISnapinFactory* (*)();
using TGetFrameworkVersionFunc = int (*)();

}  // namespace ovintra::host

// Placed once in a module library: states the framework version it was built with.
#define OCOMMON_DECLARE_MODULE_VERSION() \
    extern "C" OV_EXPORT int GetFrameworkVersion() { return OCOMMON_FRAMEWORK_VERSION; }

// Placed once in a module library: its description as plain data, read from the
// library's exports without running any of its code.
#define OCOMMON_DECLARE_MODULE_DESCRIPTION(text) extern "C" OV_EXPORT const char ModuleDescription[] = text;
