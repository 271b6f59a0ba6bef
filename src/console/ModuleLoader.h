#pragma once

// Loads module libraries by path: checks the framework version the library
// states, resolves its snap-in factory and asks it for its snap-in. A library
// that cannot be used is reported (one message naming the file and the reason)
// and skipped; loading goes on with the next.

#include "host/Interfaces.h"

#include <QLibrary>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace ovintra::console {

struct LoadedModule {
    QString path;
    std::unique_ptr<QLibrary> library;
    host::TIntfPtr<host::ISnapinFactory> factory;
    host::TIntfPtr<host::ISnapin> snapin;
};

class TModuleLoader {
public:
    using Reporter = std::function<void(const QString& message)>;
    explicit TModuleLoader(Reporter report);
    ~TModuleLoader();
    TModuleLoader(const TModuleLoader&) = delete;
    TModuleLoader& operator=(const TModuleLoader&) = delete;

    // False when the library was refused (and reported) or is loaded already.
    bool Load(const QString& path, host::IConsole* console);
    // Loads every library file of the folder, in name order; returns how many loaded.
    int LoadFolder(const QString& folder, host::IConsole* console);
    // The library files of a folder, dangling links included (they are reported as missing).
    static QStringList ModuleFiles(const QString& folder);

    const std::vector<std::unique_ptr<LoadedModule>>& Modules() const { return modules_; }
    // Releases the snap-ins and factories, then unloads the libraries, last
    // loaded first. False when a library stays mapped anyway (the system keeps
    // libraries with unique symbols): its module then lives until process exit.
    bool UnloadAll();

private:
    bool Refuse(const QString& path, const QString& reason);

    Reporter report_;
    std::vector<std::unique_ptr<LoadedModule>> modules_;
};

}  // namespace ovintra::console
