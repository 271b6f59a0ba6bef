// Loading the card-memory library named in the settings, once per process,
// through the data module; the steps run in order in one process because a
// loaded library stays for the process.

#include "TestDatabase.h"
#include "host/TDBIniFile.h"
#include "hostdb/SchemaInstall.h"
#include "hresources/data/HResourcesDMUnit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace ovintra;
using namespace ovintra::hresources;

// Takes LoadSC through one process's worth of settings: no connection, no library named, seven
// paths that must be refused, then a usable one. The outcome is read from the globals SCDLLLoaded,
// ReadSCMemory, SC_MEM_ADDR and SC_MEM_SIZE. The order is fixed: after a successful load further
// calls change nothing, so the refusals have to come before it.
TEST(CardLibrary, OnlyAnAbsolutePathToALibraryWithTheEntryPointLoadsAndOnlyOnce) {
    CreateHResourcesDM();
    ASSERT_TRUE(HResourcesDM);
    HResourcesDM->SetZConnection(nullptr);
    HResourcesDM->LoadSC();
    EXPECT_EQ(SC_MEM_SIZE, 0) << "without a connection the settings are not read";

    auto conn = db::TZConnection::FromUrl(test::NewDatabaseUrl(db::Engine::SQLite));
    conn->Connect();
    hostdb::CreateSchema(*conn);
    HResourcesDM->SetZConnection(conn.get());
    host::TDBIniFile ini(conn.get());

    // Nothing is stored under SC yet, so these are the defaults; the size going from 0 to 50 shows
    // that the settings were read this time.
    HResourcesDM->LoadSC();
    EXPECT_FALSE(SCDLLLoaded) << "no library configured";
    EXPECT_EQ(SC_MEM_ADDR, 0);
    EXPECT_EQ(SC_MEM_SIZE, 50);

    QTemporaryDir dir;
    const QString text = dir.filePath("notalibrary.so");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text contains the entry point's name, so finding those bytes in a file is not enough
        // to accept it.
        f.write("ReadSCMemory\n");
    }
    const QFileInfo cardmem(QStringLiteral(OVINTRA_CARDMEM_PATH));
    // A copy cut short: mapped as it is, it would end the process at its first use.
    const QString cut = dir.filePath("libcut.so");
    {
        QFile whole(cardmem.absoluteFilePath());
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(whole.read(whole.size() / 8));
    }
    const QString previous = QDir::currentPath();
    // Makes the bare file name resolvable, so its refusal is due to the relative path and not to a
    // missing file.
    ASSERT_TRUE(QDir::setCurrent(cardmem.absolutePath()));
    const struct {
        const char* name;
        QString path;
    } refused[] = {
        {"missing", dir.filePath("missing.so")},
        {"relative, though found from the working directory", cardmem.fileName()},
        {"relative to the working directory", "./" + cardmem.fileName()},
        {"a folder", dir.path()},
        {"not a library", text},
        {"a library cut short", cut},
        {"a library without the entry point", QStringLiteral(OVINTRA_OTHER_LIBRARY_PATH)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        ini.WriteString("SC", "DLL", c.path);
        HResourcesDM->LoadSC();
        EXPECT_FALSE(SCDLLLoaded);
        EXPECT_EQ(hresources::ReadSCMemory, nullptr);
    }
    QDir::setCurrent(previous);

    ini.WriteString("SC", "DLL", cardmem.absoluteFilePath());
    ini.WriteInteger("SC", "MEM_ADDR", 4);
    ini.WriteInteger("SC", "MEM_SIZE", 8);
    HResourcesDM->LoadSC();
    ASSERT_TRUE(SCDLLLoaded);
    ASSERT_NE(hresources::ReadSCMemory, nullptr);
    EXPECT_EQ(SC_MEM_ADDR, 4);
    EXPECT_EQ(SC_MEM_SIZE, 8);
    // Filled beforehand so that an empty string afterwards must have been written by the library.
    char buffer[32] = "untouched";
    EXPECT_EQ(hresources::ReadSCMemory(SC_MEM_ADDR, SC_MEM_SIZE, 0, buffer, sizeof buffer), 0)
        << "no card behind handle 0";
    EXPECT_EQ(buffer[0], '\0');

    // Reading the settings again would bring in a bad path and a size of 20; the old pointer and
    // the 8 show that neither was taken over.
    const ReadSCMemoryFunction loaded = hresources::ReadSCMemory;
    ini.WriteString("SC", "DLL", text);
    ini.WriteInteger("SC", "MEM_SIZE", 20);
    HResourcesDM->LoadSC();
    EXPECT_EQ(hresources::ReadSCMemory, loaded) << "a changed setting takes effect in a new process";
    EXPECT_EQ(SC_MEM_SIZE, 8);
    // The data module outlives this test's connection, so it has to let go of the pointer first.
    HResourcesDM->SetZConnection(nullptr);
}
