// Loading the module by path and unloading it: the shutdown frees the data
// module first and then releases the factory and the console it kept.

#include "ModuleTestSupport.h"
#include "host/Interfaces.h"
#include "platform/db/TDataSource.h"

#include <QLibrary>

#include <dlfcn.h>

using namespace ovintra;
using namespace ovintra::hresources;

namespace {

// Notes, at every release of a reference, whether the module's datasets still exist.
class TWatchingConsole : public hrtest::TStandinConsole {
public:
    int Release() override {
        if (Watched) ReleasedWhileDataExisted |= Watched->DataSet() != nullptr;
        return TStandinConsole::Release();
    }
    db::TDataSource* Watched = nullptr;
    bool ReleasedWhileDataExisted = false;
};

TEST(ModuleUnload, ShutdownFreesTheDataModuleThenReleasesFactoryAndConsole) {
    const QString path = QString::fromUtf8(HRESOURCES_MODULE);
    // Before the consoles, so it outlives their last release.
    db::TDataSource source;
    auto console = host::MakeIntf<TWatchingConsole>();
    auto second = host::MakeIntf<TWatchingConsole>();
    {
        QLibrary library(path);
        ASSERT_TRUE(library.load()) << library.errorString().toStdString();
        auto version =
            reinterpret_cast<host::TGetFrameworkVersionFunc>(library.resolve(host::FRAMEWORK_VERSION_EXPORT));
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version(), host::FrameworkVersion());
        auto getFactory = reinterpret_cast<host::TGetSnapinFactoryFunc>(library.resolve(host::SNAPIN_FACTORY_EXPORT));
        ASSERT_NE(getFactory, nullptr);
        {
            auto factory = host::TIntfPtr<host::ISnapinFactory>::Adopt(getFactory());
            auto again = host::TIntfPtr<host::ISnapinFactory>::Adopt(getFactory());
            EXPECT_EQ(factory.get(), again.get());
            auto snapin = factory->GetSnapin(console.get());
            ASSERT_TRUE(snapin);
            EXPECT_EQ(factory->GetSnapin(second.get()).get(), snapin.get());
            source.SetDataSet(snapin->GetDataSet());
            ASSERT_NE(source.DataSet(), nullptr);
        }
        EXPECT_GT(console->RefCount(), 1);  // held by the snap-in
        EXPECT_GT(second->RefCount(), 1);   // held by GlobalConsole
        console->Watched = &source;
        second->Watched = &source;
        EXPECT_TRUE(library.unload());
    }
    const QByteArray file = path.toLocal8Bit();
    EXPECT_EQ(dlopen(file.constData(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module stayed loaded";
    EXPECT_EQ(source.DataSet(), nullptr);  // the data module and its datasets are gone
    EXPECT_FALSE(console->ReleasedWhileDataExisted);
    EXPECT_FALSE(second->ReleasedWhileDataExisted);
    EXPECT_EQ(console->RefCount(), 1);
    EXPECT_EQ(second->RefCount(), 1);  // GlobalConsole is empty
}

}  // namespace
