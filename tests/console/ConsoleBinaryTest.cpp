// The console executable as a user starts it.

#include "ConsoleProcess.h"
#include "ConsoleTestSupport.h"

#include "TestDatabase.h"
#include "hostdb/SchemaInstall.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <unistd.h>

using namespace ovintra;
using namespace ovintra::console::test;

namespace {

class ConsoleBinary : public ::testing::Test {
protected:
    QProcessEnvironment Environment() const { return ConsoleEnvironment(home); }
    ProcessResult Start(const QStringList& arguments, const QProcessEnvironment& env) const {
        return RunConsole(CONSOLE_BINARY, arguments, env);
    }
    ProcessResult Start(const QStringList& arguments) const { return Start(arguments, Environment()); }
    std::int64_t Employees(const QString& dbFile) const {
        auto conn = db::TZConnection::FromUrl("sqlite:" + dbFile);
        conn->Connect();
        auto cursor = conn->OpenCursor("SELECT COUNT(*) FROM employee");
        return cursor->Next() ? cursor->Int64(0) : -1;
    }

    QTemporaryDir home;
};

}  // namespace

TEST_F(ConsoleBinary, WithoutADisplayItSaysSoAndFails) {
    QProcessEnvironment env = Environment();
    env.remove("QT_QPA_PLATFORM");
    const ProcessResult run = Start({}, env);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.exitCode, -1) << "crashed: " << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("DISPLAY")) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("no display")) << run.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.filePath("data/ovintra/ovintra.db"))) << "nothing is created without a display";
}

TEST_F(ConsoleBinary, FirstRunMakesTheEmbeddedDatabaseAndScreenshotRendersTheWindow) {
    const QString shot = home.filePath("shot.png");
    const ProcessResult run = Start({"--module-dir", CONSOLE_TEST_GOOD_DIR, "--screenshot", shot});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 1000);
    EXPECT_GE(image.height(), 600);

    const QString dbFile = home.filePath("data/ovintra/ovintra.db");
    ASSERT_TRUE(QFileInfo::exists(dbFile));
    EXPECT_EQ(Employees(dbFile), 200);
    ASSERT_EQ(Start({"--module-dir", CONSOLE_TEST_GOOD_DIR, "--screenshot", shot}).exitCode, 0);
    EXPECT_EQ(Employees(dbFile), 200);
}

TEST_F(ConsoleBinary, TheSettingsFileNamesTheDatabaseAndTheOptionOverridesIt) {
    QDir().mkpath(home.filePath("config/ovintra"));
    QFile ini(home.filePath("config/ovintra/console.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QString("[database]\nurl=sqlite:%1\n").arg(home.filePath("from-settings.db")).toUtf8());
    ini.close();
    const QString shot = home.filePath("shot.png");
    ASSERT_EQ(Start({"--module-dir", home.path(), "--screenshot", shot}).exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(home.filePath("from-settings.db")));
    EXPECT_FALSE(QFileInfo::exists(home.filePath("data/ovintra/ovintra.db")));

    const QString option = home.filePath("from-option.db");
    ASSERT_EQ(Start({"--database", "sqlite:" + option, "--module-dir", home.path(), "--screenshot", shot}).exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(option));

    QFile named(home.filePath("named.ini"));
    ASSERT_TRUE(named.open(QIODevice::WriteOnly));
    named.write(QString("[database]\nurl=sqlite:%1\n").arg(home.filePath("from-named.db")).toUtf8());
    named.close();
    ASSERT_EQ(Start({"--settings", named.fileName(), "--module-dir", home.path(), "--screenshot", shot}).exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(home.filePath("from-named.db")));
}

TEST_F(ConsoleBinary, ASettingsFileThatCannotBeReadStopsTheConsoleBeforeAnyDatabaseIsMade) {
    QDir().mkpath(home.filePath("config/ovintra"));
    QDir().mkpath(home.filePath("a-folder.ini"));
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(home.filePath("unclosed.ini"), "[database\nurl=sqlite:/tmp/elsewhere.db\n");
    write(home.filePath("binary.ini"), QByteArray("\x7f"
                                                  "ELF\x02\x01\x01\0\0\0\xff\xfe\n",
                                                  14));
    struct Case {
        const char* name;
        QStringList arguments;
        QString file;  // named in the message
        const char* reason;
    };
    const Case cases[] = {
        {"named and missing", {"--settings", home.filePath("nonexistent.ini")}, "nonexistent.ini", "ne postoji"},
        {"named, a folder", {"--settings", home.filePath("a-folder.ini")}, "a-folder.ini", "ne može da se pročita"},
        {"named, not INI", {"--settings", home.filePath("unclosed.ini")}, "unclosed.ini", "nije ispravna INI"},
        {"named, binary", {"--settings", home.filePath("binary.ini")}, "binary.ini", "nije ispravna INI"},
        {"the default file, not INI", {}, "config/ovintra/console.ini", "nije ispravna INI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.arguments.isEmpty()) write(home.filePath("config/ovintra/console.ini"), "[database\n");
        const QStringList rest{"--module-dir", CONSOLE_TEST_GOOD_DIR, "--screenshot", home.filePath("x.png")};
        const ProcessResult run = Start(c.arguments + rest);
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(c.file)) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(c.reason)) << run.errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(home.filePath("data/ovintra/ovintra.db"))) << "an embedded database was made";
        EXPECT_FALSE(QFileInfo::exists(home.filePath("x.png")));
    }
    // A file the user may not read (only meaningful when the test does not run as root).
    if (geteuid() != 0) {
        write(home.filePath("locked.ini"), "[database]\n");
        QFile::setPermissions(home.filePath("locked.ini"), QFileDevice::WriteOwner);
        const ProcessResult run =
            Start({"--settings", home.filePath("locked.ini"), "--screenshot", home.filePath("x.png")});
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains("ne može da se pročita")) << run.errors.toStdString();
    }
}

TEST_F(ConsoleBinary, OpenEmployeeSavesEveryPageOfTheForm) {
    const QString shot = home.filePath("employee.png");
    const ProcessResult run =
        Start({"--module-dir", CONSOLE_TEST_GOOD_DIR, "--open-employee", "7", "--screenshot", shot});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    for (const char* page : {"employee-GeneralTS.png", "employee-JobTS.png", "employee.png"}) {
        EXPECT_FALSE(QImage(home.filePath(page)).isNull()) << page;
    }
}

TEST_F(ConsoleBinary, BrokenModulesAreReportedAndTheConsoleGoesOn) {
    const QString shot = home.filePath("broken.png");
    const ProcessResult run = Start({"--module-dir", CONSOLE_TEST_BROKEN_DIR, "--screenshot", shot});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(shot));
    for (const char* file : {"not_a_library", "no_version", "other_version", "no_factory"})
        EXPECT_TRUE(run.errors.contains(file)) << file << "\n" << run.errors.toStdString();
}

TEST_F(ConsoleBinary, BadArgumentsAreRefused) {
    const struct {
        QStringList arguments;
        const char* says;
    } cases[] = {
        {{"--open-employee", "abc"}, "--open-employee"},
        {{"--press", "F5", "--state", "x.json"}, "--screenshot"},
        {{"--screenshot", "x.png", "--press", "NoSuchKey"}, "--press"},
        {{"--screenshot", "x.png", "--press", "Ctrl+F, F5"}, "--press"},
    };
    for (const auto& c : cases) {
        const ProcessResult run = Start(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(c.says)) << run.errors.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(home.filePath("data/ovintra/ovintra.db")));
}

TEST_F(ConsoleBinary, AKeyThatRunsNoCommandIsReported) {
    const ProcessResult run = Start({"--module-dir", CONSOLE_TEST_GOOD_DIR, "--press", "Ctrl+Shift+F12", "--screenshot",
                                     home.filePath("x.png"), "--state", home.filePath("x.json")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("Ctrl+Shift+F12")) << run.errors.toStdString();
    // The rest of the run still shows what there is.
    EXPECT_FALSE(ReadState(home.filePath("x.json")).isEmpty());
}

TEST_F(ConsoleBinary, HelpNamesTheProgramInTheUsersLanguage) {
    const ProcessResult run = Start({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.startsWith("Upotreba: ovintra-console [opcije]")) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("\nOpcije:\n")) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("<executable_name>")) << run.output.toStdString();
}

TEST_F(ConsoleBinary, AFailedServerLoginNeverShowsThePassword) {
    const ProcessResult run = Start(
        {"--database", "mysql://ovt_nobody:S3cr3t-Pw@127.0.0.1:1/nothing", "--screenshot", home.filePath("x.png")});
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("ovt_nobody")) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains("S3cr3t-Pw")) << run.errors.toStdString();
}

TEST_F(ConsoleBinary, OpensAServerDatabaseAndLogsTheServerLoginIn) {
    OVINTRA_REQUIRE_ENGINE(db::Engine::MySQL);
    const QString url = ovintra::test::NewDatabaseUrl(db::Engine::MySQL);
    auto conn = db::TZConnection::FromUrl(url);
    conn->Connect();
    hostdb::CreateSchema(*conn);

    const ProcessResult run =
        Start({"--database", url, "--module-dir", CONSOLE_TEST_GOOD_DIR, "--screenshot", home.filePath("server.png")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    auto cursor = conn->OpenCursor("SELECT COUNT(*) FROM hostuser WHERE login = :login",
                                   {{"login", db::ConnectionSettings::Parse(url).user}});
    ASSERT_TRUE(cursor->Next());
    EXPECT_EQ(cursor->Int64(0), 1);
}
