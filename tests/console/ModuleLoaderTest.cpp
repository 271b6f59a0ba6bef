#include "ConsoleTestSupport.h"

#include "console/PrintWizard.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <elf.h>
#include <link.h>

using namespace ovintra;
using namespace ovintra::console;
using namespace ovintra::console::test;

namespace {

const QString kBroken = CONSOLE_TEST_BROKEN_DIR;

struct ConsoleGuard {
    host::TIntfPtr<TConsole> console = NewConsole();
    ~ConsoleGuard() { console->Shutdown(); }
};

}  // namespace

TEST(ModuleLoader, LoadsAModuleByPathAndAnswersItsInterfaces) {
    MessageRecorder boxes;
    ConsoleGuard guard;
    TConsole& console = *guard.console;
    ASSERT_TRUE(console.Loader().Load(CONSOLE_TEST_STANDIN, &console)) << boxes.Texts().toStdString();
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().toStdString();
    ASSERT_EQ(console.Loader().Modules().size(), 1u);

    host::ISnapin& snapin = *console.Loader().Modules().front()->snapin;
    EXPECT_EQ(snapin.GetName(), "Probni modul");
    EXPECT_EQ(snapin.GetDescription(), "Modul za proveru konzole");
    EXPECT_EQ(snapin.GetSnapinType(), 4242);
    EXPECT_FALSE(snapin.GetImage().isNull());

    // FindModule reaches the host's modules and whatever a snap-in answers.
    EXPECT_TRUE(console.FindModuleAs<host::IEmployeeService>());
    EXPECT_TRUE(console.FindModuleAs<host::IOptionsTab>());
    EXPECT_TRUE(console.FindModuleAs<host::IViewer>());
    EXPECT_TRUE(console.FindModuleAs<host::ISecurityModule>());
    EXPECT_TRUE(console.FindModuleAs<host::IUserRights>()) << "the modules ask the console for the user's rights";
    EXPECT_TRUE(console.FindModuleAs<IPrintWizard>());
    void* out = reinterpret_cast<void*>(1);
    EXPECT_FALSE(console.FindModule(host::TGUID::Parse("{11111111-2222-3333-4444-555555555555}"), &out));
    EXPECT_EQ(out, nullptr);

    // The same library again is not a second module.
    EXPECT_FALSE(console.Loader().Load(CONSOLE_TEST_STANDIN, &console));
    EXPECT_EQ(console.Loader().Modules().size(), 1u);
    EXPECT_TRUE(boxes.Boxes().empty());

    EXPECT_TRUE(console.Shutdown()) << "the module library stayed loaded";
    EXPECT_FALSE(console.FindModuleAs<host::IEmployeeService>());
    EXPECT_EQ(StandinLog(), nullptr) << "the module library stays loaded after Shutdown";
}

TEST(ModuleLoader, RefusesEachBrokenLibraryWithOneClearMessageAndGoesOn) {
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"libconsole_missing.so", "ne postoji"},
        {"libconsole_broken_not_a_library.so", "nije biblioteka"},
        {"libconsole_broken_no_version.so", "GetFrameworkVersion"},
        {"libconsole_broken_other_version.so", "verziju okvira 2"},
        {"libconsole_broken_no_factory.so", "GetSnapinFactory"},
    };
    ConsoleGuard guard;
    TConsole& console = *guard.console;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MessageRecorder boxes;
        EXPECT_FALSE(console.Loader().Load(QDir(kBroken).filePath(c.file), &console));
        ASSERT_EQ(boxes.Boxes().size(), 1u) << boxes.Texts().toStdString();
        const host::TMessageBoxRequest& box = boxes.Boxes().front();
        EXPECT_EQ(box.type, host::TMsgDlgType::Error);
        EXPECT_TRUE(box.text.contains(c.file)) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(c.reason)) << box.text.toStdString();
    }
    EXPECT_TRUE(console.Loader().Modules().empty());
    MessageRecorder boxes;
    EXPECT_TRUE(console.Loader().Load(CONSOLE_TEST_STANDIN, &console));
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Copies of the stand-in module cut short or made for another machine. The
// system loader maps a cut copy's segments past the end of the file and the
// process dies of SIGBUS at the first touch; each must be refused with one
// message before it is mapped, and loading goes on.
TEST(ModuleLoader, RefusesACutOrForeignLibraryBeforeTheSystemLoaderMapsIt) {
    QFile original(CONSOLE_TEST_STANDIN);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    ElfW(Ehdr) header{};
    ASSERT_EQ(original.read(reinterpret_cast<char*>(&header), sizeof header), static_cast<qint64>(sizeof header));
    quint64 segmentsEnd = 0;
    ASSERT_TRUE(original.seek(static_cast<qint64>(header.e_phoff)));
    for (int i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        ASSERT_EQ(original.read(reinterpret_cast<char*>(&segment), sizeof segment),
                  static_cast<qint64>(sizeof segment));
        if (segment.p_type == PT_LOAD)
            segmentsEnd = std::max<quint64>(segmentsEnd, segment.p_offset + segment.p_filesz);
    }
    ASSERT_TRUE(original.seek(0));
    const QByteArray bytes = original.readAll();
    ASSERT_GT(header.e_shoff, segmentsEnd) << "the stand-in's section table is expected after its segments";
    const auto altered = [&](auto change) {
        ElfW(Ehdr) h = header;
        change(h);
        return QByteArray(reinterpret_cast<const char*>(&h), sizeof h) + bytes.mid(sizeof h);
    };
    struct Case {
        const char* file;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"libcut_header.so", bytes.left(10), "nije ELF"},
        {"libcut_segment_table.so", bytes.left(sizeof header), "tabela segmenata"},
        {"libcut_in_a_segment.so", bytes.left(static_cast<qsizetype>(segmentsEnd / 2)), "segment"},
        {"libcut_section_table.so", bytes.left(static_cast<qsizetype>(segmentsEnd)), "tabela sekcija"},
        {"libother_class.so", altered([](ElfW(Ehdr) & h) { h.e_ident[EI_CLASS] ^= ELFCLASS32 ^ ELFCLASS64; }),
         "-bitni"},
        {"libother_machine.so",
         altered([](ElfW(Ehdr) & h) { h.e_machine = h.e_machine == EM_S390 ? EM_PPC : EM_S390; }), "arhitekturu"},
        {"libexecutable.so", altered([](ElfW(Ehdr) & h) { h.e_type = ET_EXEC; }), "nije deljena biblioteka"},
    };
    QTemporaryDir folder;
    ConsoleGuard guard;
    TConsole& console = *guard.console;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QFile copy(folder.filePath(c.file));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(c.bytes);
        copy.close();
        MessageRecorder boxes;
        EXPECT_FALSE(console.Loader().Load(copy.fileName(), &console));
        ASSERT_EQ(boxes.Boxes().size(), 1u) << boxes.Texts().toStdString();
        EXPECT_EQ(boxes.Boxes().front().type, host::TMsgDlgType::Error);
        EXPECT_TRUE(boxes.Texts().contains(c.file)) << boxes.Texts().toStdString();
        EXPECT_TRUE(boxes.Texts().contains(c.reason)) << boxes.Texts().toStdString();
    }
    EXPECT_TRUE(console.Loader().Modules().empty());
    MessageRecorder boxes;
    EXPECT_TRUE(console.Loader().Load(CONSOLE_TEST_STANDIN, &console)) << boxes.Texts().toStdString();
}

TEST(ModuleLoader, LoadsTheGoodLibrariesOfAFolderAndReportsTheOthers) {
    QTemporaryDir folder;
    const QStringList broken = {"libconsole_broken_not_a_library.so", "libconsole_broken_no_version.so",
                                "libconsole_broken_other_version.so", "libconsole_broken_no_factory.so"};
    for (const QString& file : broken) ASSERT_TRUE(QFile::link(QDir(kBroken).filePath(file), folder.filePath(file)));
    ASSERT_TRUE(QFile::link(CONSOLE_TEST_STANDIN, folder.filePath("libstandin.so")));
    ASSERT_TRUE(QFile::link(folder.filePath("gone.so"), folder.filePath("libdangling.so")));
    QFile readme(folder.filePath("README.txt"));
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));

    MessageRecorder boxes;
    ConsoleGuard guard;
    EXPECT_EQ(guard.console->Loader().LoadFolder(folder.path(), guard.console.get()), 1);
    EXPECT_EQ(boxes.Boxes().size(), 5u) << boxes.Texts().toStdString();
    EXPECT_TRUE(boxes.Texts().contains("libdangling.so"));
    EXPECT_FALSE(boxes.Texts().contains("README"));
    ASSERT_EQ(guard.console->Loader().Modules().size(), 1u);
    EXPECT_EQ(guard.console->Loader().Modules().front()->snapin->GetName(), "Probni modul");
}

TEST(ModuleLoader, AMissingModuleFolderLoadsNothingQuietly) {
    MessageRecorder boxes;
    ConsoleGuard guard;
    EXPECT_EQ(guard.console->Loader().LoadFolder(QDir(ScratchDir()).filePath("no-such-folder"), guard.console.get()),
              0);
    EXPECT_TRUE(boxes.Boxes().empty());
}
