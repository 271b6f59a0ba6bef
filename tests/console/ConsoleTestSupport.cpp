#include "ConsoleTestSupport.h"

#include "PdfRead.h"

#include "hostdb/SchemaInstall.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include <dlfcn.h>

namespace ovintra::console::test {

MessageRecorder::MessageRecorder()
    : hook_(host::SetMessageBoxHook, [this](const host::TMessageBoxRequest& request) {
          boxes_.push_back(request);
          return request.buttons == host::TMsgDlgButtons::OK ? host::TModalResult::OK : host::TModalResult::No;
      }) {}

QString MessageRecorder::Texts() const {
    QStringList texts;
    for (const auto& box : boxes_) texts << box.text;
    return texts.join('\n');
}

QString ScratchDir() {
    static QTemporaryDir dir;
    return dir.path();
}

QString NewHostDatabaseUrl() {
    const QString url = "sqlite:" + QDir(ScratchDir()).filePath(QUuid::createUuid().toString(QUuid::Id128) + ".db");
    auto conn = db::TZConnection::FromUrl(url);
    conn->Connect();
    hostdb::CreateSchema(*conn);
    return url;
}

host::TIntfPtr<TConsole> NewConsole(const QString& url) {
    auto conn = db::TZConnection::FromUrl(url);
    return host::MakeIntf<TConsole>(std::move(conn));
}

QStringList* StandinLog() {
    // RTLD_NOLOAD: only look, so the tests never keep the module loaded themselves.
    void* handle = dlopen(CONSOLE_TEST_STANDIN, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return nullptr;
    auto log = reinterpret_cast<QStringList* (*)()>(dlsym(handle, "StandinLog"));
    QStringList* result = log ? log() : nullptr;
    dlclose(handle);
    return result;
}

QString PdfText(const QString& pdfFile) { return ovintra::test::PdfText(pdfFile); }

namespace {

QString PdfInfo(const QString& pdfFile) {
    QProcess process;
    process.start("pdfinfo", {pdfFile});
    if (!process.waitForFinished(30000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QRegularExpressionMatch PageSize(const QString& pdfFile) {
    return QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))").match(PdfInfo(pdfFile));
}

}  // namespace

int PdfPages(const QString& pdfFile) {
    const auto match = QRegularExpression(R"(Pages:\s+(\d+))").match(PdfInfo(pdfFile));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

double PdfPageWidth(const QString& pdfFile) { return PageSize(pdfFile).captured(1).toDouble(); }
double PdfPageHeight(const QString& pdfFile) { return PageSize(pdfFile).captured(2).toDouble(); }

}  // namespace ovintra::console::test
