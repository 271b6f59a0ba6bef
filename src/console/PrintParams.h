#pragma once

// The parameter text modules hand to the print wizard: "title:<title>;header:<header>".

#include <QString>

namespace ovintra::console {

struct PrintParams {
    QString title;
    QString header;
};

// Tolerant: the title runs from "title:" to the LAST ";header:", so a title may
// hold ';' or even "header:"; without the "title:" prefix the whole text (up to
// ";header:") is the title; keys match without regard to case. Never fails.
PrintParams ParsePrintParams(const QString& text);

}  // namespace ovintra::console
