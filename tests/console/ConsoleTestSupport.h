#pragma once

// What the console's tests share: recorded message boxes, a console on a fresh
// host database, the stand-in module's call log and the text of a PDF.

#include "console/Console.h"
#include "host/Hooks.h"
#include "host/MessageBoxes.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace ovintra::console::test {

// Answers every message box (OK, or No) and keeps what was asked.
class MessageRecorder {
public:
    MessageRecorder();
    const std::vector<host::TMessageBoxRequest>& Boxes() const { return boxes_; }
    QString Texts() const;

private:
    std::vector<host::TMessageBoxRequest> boxes_;
    host::TScopedHook<host::TMessageBoxHook> hook_;
};

// A new SQLite file with the host schema, in the test's temporary folder.
QString NewHostDatabaseUrl();
host::TIntfPtr<TConsole> NewConsole(const QString& url = NewHostDatabaseUrl());
// The calls the stand-in module logged since it was loaded (empty when it is not loaded).
QStringList* StandinLog();
// The PDF's text as pdftotext gives it (layout kept).
QString PdfText(const QString& pdfFile);
int PdfPages(const QString& pdfFile);
// The first page's size in points.
double PdfPageWidth(const QString& pdfFile);
double PdfPageHeight(const QString& pdfFile);
// A folder that lives as long as the test process.
QString ScratchDir();

}  // namespace ovintra::console::test
