/*
 * Runs poppler's pdftotext and pdfimages as child processes and turns their standard output into
 * text, word boxes or a picture count. Each reader waits up to 30 seconds for its tool and gives
 * its failure value when the tool does not finish in time or exits with an error. PdfWords and
 * OneLine pass text through WithoutLigatures, while PdfText returns it as printed.
 */
#include "PdfRead.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace ovintra::test {

QString PdfText(const QString& pdfFile) {
    QProcess process;
    process.start("pdftotext", {"-layout", "-enc", "UTF-8", pdfFile, "-"});
    // The wait also fails when the tool cannot be started, so a missing poppler gives an empty
    // text too.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::vector<PdfWord> PdfWords(const QString& pdfFile) {
    QProcess process;
    process.start("pdftotext", {"-bbox", "-enc", "UTF-8", pdfFile, "-"});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    std::vector<PdfWord> words;
    double pageWidth = 0;
    QXmlStreamReader xml(process.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = xml.attributes();
        // A page element opens before its words, so the width kept here holds for each word up to
        // the next page.
        if (xml.name() == QLatin1String("page")) pageWidth = a.value("width").toDouble();
        if (xml.name() != QLatin1String("word")) continue;
        const QPointF topLeft(a.value("xMin").toDouble(), a.value("yMin").toDouble());
        const QPointF bottomRight(a.value("xMax").toDouble(), a.value("yMax").toDouble());
        words.push_back({WithoutLigatures(xml.readElementText()), QRectF(topLeft, bottomRight), pageWidth});
    }
    return words;
}

int PdfImageCount(const QString& pdfFile) {
    QProcess process;
    process.start("pdfimages", {"-list", pdfFile});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return -1;
    // Two title lines, then one line a picture.
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Five lines mean 3 pictures; the floor of 0 keeps empty output from counting as -2, and
    // leaves -1 to failure.
    return static_cast<int>(std::max<qsizetype>(0, lines.size() - 2));
}

QString WithoutLigatures(const QString& text) {
    // Fonts set "ff", "fi", "fl", "ffi" and "ffl" as one letter, which the text then holds.
    return QString(text)
        .replace(QChar(0xFB00), QStringLiteral("ff"))
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .replace(QChar(0xFB02), QStringLiteral("fl"))
        .replace(QChar(0xFB03), QStringLiteral("ffi"))
        .replace(QChar(0xFB04), QStringLiteral("ffl"));
}

QString OneLine(const QString& text) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // \s also matches line breaks and form feeds, so a phrase broken across lines or pages becomes
    // one line.
    return WithoutLigatures(text).replace(space, QStringLiteral(" ")).trimmed();
}

}  // namespace ovintra::test
