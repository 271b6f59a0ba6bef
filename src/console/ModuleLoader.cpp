/*
 * Loads module libraries one by one and keeps those that produced a snap-in. Load tests the file,
 * opens it, compares framework versions, then gets the factory and from it the snap-in; a failure
 * at any step goes through Refuse and leaves modules_ untouched. Interface code lives inside the
 * library, so on every path the snap-in and factory are released before the library is unloaded.
 */
#include "console/ModuleLoader.h"

#include "host/LibraryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

#include <dlfcn.h>

namespace ovintra::console {

TModuleLoader::TModuleLoader(Reporter report) : report_(std::move(report)) {}

TModuleLoader::~TModuleLoader() { UnloadAll(); }

// Returns false in every case, so a caller can report and leave in one statement. Without a
// reporter the refusal is silent.
bool TModuleLoader::Refuse(const QString& path, const QString& reason) {
    if (report_) report_(QStringLiteral("Modul %1 nije učitan: %2").arg(QDir::toNativeSeparators(path), reason));
    return false;
}

bool TModuleLoader::Load(const QString& path, host::IConsole* console) {
    const QFileInfo file(path);
    if (!file.exists()) return Refuse(path, QStringLiteral("datoteka ne postoji."));
    // Canonical paths resolve links, so a library reached through a symbolic link counts as the
    // same module. A repeat returns false without a message, since nothing is wrong with it.
    const QString canonical = file.canonicalFilePath();
    for (const auto& module : modules_)
        if (QFileInfo(module->path).canonicalFilePath() == canonical) return false;
    if (const QString problem = host::LibraryFileProblem(path); !problem.isEmpty()) return Refuse(path, problem);

    auto module = std::make_unique<LoadedModule>();
    module->path = file.absoluteFilePath();
    module->library = std::make_unique<QLibrary>(module->path);
    if (!module->library->load())
        return Refuse(path,
                      QStringLiteral("nije biblioteka koja se može učitati (%1).").arg(module->library->errorString()));
    // Past this point every refusal unloads the library again.
    auto refuse = [&](const QString& reason) {
        module->snapin.reset();
        module->factory.reset();
        module->library->unload();
        return Refuse(path, reason);
    };

    // Checked before the factory is resolved, because the interfaces are only usable when both
    // sides were built for the same framework version.
    auto version =
        reinterpret_cast<host::TGetFrameworkVersionFunc>(module->library->resolve(host::FRAMEWORK_VERSION_EXPORT));
    if (!version)
        return refuse(QStringLiteral("ne navodi verziju okvira (nema izvoz %1).").arg(host::FRAMEWORK_VERSION_EXPORT));
    const int stated = version();
    if (stated != host::FrameworkVersion())
        return refuse(QStringLiteral("napravljen je za verziju okvira %1, a konzola radi sa verzijom %2.")
                          .arg(stated)
                          .arg(host::FrameworkVersion()));
    auto getFactory =
        reinterpret_cast<host::TGetSnapinFactoryFunc>(module->library->resolve(host::SNAPIN_FACTORY_EXPORT));
    if (!getFactory) return refuse(QStringLiteral("nema izvoz %1.").arg(host::SNAPIN_FACTORY_EXPORT));

    try {
        module->factory = host::TIntfPtr<host::ISnapinFactory>::Adopt(getFactory());
        if (!module->factory) return refuse(QStringLiteral("%1 nije dao fabriku.").arg(host::SNAPIN_FACTORY_EXPORT));
        module->snapin = module->factory->GetSnapin(console);
        if (!module->snapin) return refuse(QStringLiteral("fabrika nije dala snap-in."));
    } catch (const std::exception& error) {
        return refuse(QString::fromUtf8(error.what()));
    } catch (...) {
        return refuse(QStringLiteral("nepoznata greška pri pokretanju."));
    }
    // Reached only with both a factory and a snap-in, so users of Modules() needn't test either
    // for null.
    modules_.push_back(std::move(module));
    return true;
}

QStringList TModuleLoader::ModuleFiles(const QString& folder) {
    QStringList files;
    const QDir dir(folder);
    // QDir::System is what makes Qt list broken links; without it they would be passed over
    // silently.
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        if (QLibrary::isLibrary(entry.fileName())) files << entry.absoluteFilePath();
    return files;
}

int TModuleLoader::LoadFolder(const QString& folder, host::IConsole* console) {
    int loaded = 0;
    for (const QString& file : ModuleFiles(folder))
        if (Load(file, console)) ++loaded;
    return loaded;
}

bool TModuleLoader::UnloadAll() {
    bool gone = true;
    while (!modules_.empty()) {
        std::unique_ptr<LoadedModule> module = std::move(modules_.back());
        modules_.pop_back();
        module->snapin.reset();
        module->factory.reset();
        module->library->unload();
        const QByteArray path = QFile::encodeName(module->path);
        // RTLD_NOLOAD opens nothing new: it gives a handle only if the library is still mapped.
        // That handle adds a reference, which dlclose gives back. The loop goes on, so one
        // lingering library doesn't keep the others loaded.
        if (void* still = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD)) {
            dlclose(still);
            gone = false;
        }
    }
    return gone;
}

}  // namespace ovintra::console
