#include "VerifyLoginCommand.h"

#include "AdminDatabase.h"
#include "CommandLine.h"
#include "host/LoginCheck.h"
#include "platform/db/TZConnection.h"

#include <sodium.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace ovintra::admin {

namespace {

constexpr int kMaxPasswordBytes = 64 * 1024;

// Typing at a terminal shows nothing.
class NoEcho {
public:
    NoEcho() {
        if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~NoEcho() {
        if (active_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;
    bool active() const { return active_; }

private:
    termios saved_{};
    bool active_ = false;
};

// The first line of standard input without its line end; nothing when it is too long.
std::optional<QString> ReadPasswordLine(CommandIo& io) {
    const bool terminal = isatty(STDIN_FILENO);
    if (terminal) {
        io.err << "Lozinka: ";
        io.err.flush();
    }
    std::vector<char> line;
    {
        const NoEcho quiet;
        for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
            if (line.size() >= kMaxPasswordBytes) break;
            line.push_back(static_cast<char>(c));
        }
    }
    if (terminal) io.err << "\n";
    const bool tooLong = line.size() >= kMaxPasswordBytes;
    // Text piped from Windows tools ends its line with CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const QString password = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    sodium_memzero(line.data(), line.size());
    if (tooLong) return std::nullopt;
    return password;
}

}  // namespace

int RunVerifyLoginCommand(const QStringList& args, CommandIo& io) {
    const QString command = "verify-login";
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString("Proverava lozinku zaposlenog onako kako je proverava konzola. Lozinka se čita kao jedan red sa "
                "standardnog ulaza, nikad iz komandne linije. Izlazni kod 0: lozinka je prihvaćena; 1: odbijena "
                "(pogrešna lozinka, nepoznat zaposleni, zaposleni bez lozinke ili sačuvana vrednost koja nije "
                "heš). %1")
            .arg(DatabaseOption::PasswordNote()));
    const DatabaseOption database;
    const QCommandLineOption employee("employee", "Šifra zaposlenog.", "code");
    parser.addOptions({database.option(), employee});
    if (const int done = ParseCommandLine(parser, command, args, io); done >= 0) return done;

    auto usage = [&](const QString& message) { return Report(io, command, message, ExitUsage); };
    auto refuse = [&](const QString& message) { return Report(io, command, message); };
    if (!parser.positionalArguments().isEmpty())
        return usage("neočekivan argument (lozinka se zadaje na standardnom ulazu)");
    if (!parser.isSet(database.option())) return usage("--database URL je obavezan");
    if (!parser.isSet(employee) || parser.value(employee).isEmpty()) return usage("--employee ŠIFRA je obavezan");
    const QString code = parser.value(employee);

    const std::optional<db::ConnectionSettings> settings = database.Settings(parser, command, io);
    if (!settings) return ExitUsage;

    const std::optional<QString> password = ReadPasswordLine(io);
    if (!password) return usage(QString("lozinka je duža od %1 bajtova").arg(kMaxPasswordBytes));

    try {
        const auto connection = OpenDatabase(*settings, Access::ReadOnly);
        db::TZConnection& conn = *connection;
        std::vector<int> found;
        auto cursor = conn.OpenCursor("SELECT employeeid, code FROM employee WHERE code = :code", {{"code", code}});
        while (cursor->next()) {
            const std::string_view stored = cursor->text(1);
            if (QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size())) == code)
                found.push_back(static_cast<int>(cursor->int64(0)));
        }
        cursor.reset();
        if (found.empty()) return refuse("nema zaposlenog sa šifrom " + code);
        if (found.size() > 1) return refuse("više zaposlenih ima šifru " + code);
        if (!host::VerifyEmployeeLogin(conn, found.front(), *password)) return refuse("lozinka nije prihvaćena");
    } catch (const OvintraError& e) {
        return refuse(e.message());
    }
    io.out << "Lozinka je prihvaćena.\n";
    return ExitOk;
}

}  // namespace ovintra::admin
