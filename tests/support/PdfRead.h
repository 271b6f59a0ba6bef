#pragma once

// What a PDF holds, read through poppler's command-line tools as a reader would.

#include <QRectF>
#include <QString>

#include <vector>

namespace ovintra::test {

// The text of every page, laid out as on the page (pdftotext -layout); empty when it cannot be read.
QString PdfText(const QString& pdfFile);
// A word as a page shows it: its text, its box and the width of its page, in points.
struct PdfWord {
    QString text;
    QRectF box;
    double pageWidth = 0;
};
// Every word of every page (pdftotext -bbox), ligatures as their letters; empty when it cannot be read.
std::vector<PdfWord> PdfWords(const QString& pdfFile);
// The number of pictures the pages show (pdfimages -list); -1 when it cannot be read.
int PdfImageCount(const QString& pdfFile);
// The text with the ligatures a font sets ("fi", "ff", ...) as their letters.
QString WithoutLigatures(const QString& text);
// The text with every run of white space made one space and ligatures as their letters, for looking up
// phrases a layout may break.
QString OneLine(const QString& text);

}  // namespace ovintra::test
