/*
 * Reads one line from standard input byte by byte, with terminal echo off meanwhile, and decodes
 * it as UTF-8.
 */
#include "PasswordInput.h"

#include <sodium.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace ovintra::admin {

namespace {

// Typing at a terminal shows nothing.
class NoEcho {
public:
    NoEcho() {
        if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // Set only when the terminal really changed, so the destructor doesn't write settings that
        // were never read.
        active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~NoEcho() {
        if (active_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

private:
    termios saved_{};
    bool active_ = false;
};

}  // namespace

std::optional<QString> ReadPasswordLine(CommandIo& io, const QString& prompt) {
    const bool terminal = isatty(STDIN_FILENO);
    if (terminal) {
        io.err << prompt;
        io.err.flush();
    }
    std::vector<char> line;
    {
        // Lives for this block only, so echo is back before anything more is printed.
        const NoEcho quiet;
        for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
            if (line.size() >= kMaxPasswordBytes) break;
            line.push_back(static_cast<char>(c));
        }
    }
    // The Enter typed wasn't echoed, so the line is ended here.
    if (terminal) io.err << "\n";
    // Taken before the CR is removed, which would shorten a full buffer to below the limit.
    const bool tooLong = line.size() >= kMaxPasswordBytes;
    // Text piped from Windows tools ends its line with CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const QString password = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    sodium_memzero(line.data(), line.size());
    if (tooLong) return std::nullopt;
    return password;
}

}  // namespace ovintra::admin
