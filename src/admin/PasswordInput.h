#pragma once

// A password read the way every command of ovintra-admin reads one: the first
// line of standard input, never a command-line argument; at a terminal the
// typing is not shown.

#include "AdminCommand.h"

#include <QString>

#include <optional>

namespace ovintra::admin {

inline constexpr int kMaxPasswordBytes = 64 * 1024;

// The line without its line end; nothing when it is longer than kMaxPasswordBytes.
// `prompt` is shown on standard error at a terminal only.
std::optional<QString> ReadPasswordLine(CommandIo& io, const QString& prompt = QStringLiteral("Lozinka: "));

}  // namespace ovintra::admin
