#include "host/Localization.h"

#include "platform/rtl/NumberFormat.h"

#include <QCoreApplication>
#include <QTranslator>

namespace ovintra::host {

QLocale SerbianLocale() { return QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia); }

bool InstallSerbianLocale() {
    const QLocale serbian = SerbianLocale();
    QLocale::setDefault(serbian);
    rtl::SetDisplaySeparators({serbian.decimalPoint().at(0), serbian.groupSeparator().at(0)});
    // Owned by the application: it translates for as long as the program runs.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral(":/ovintra/i18n/qtbase_sr_Latn.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace ovintra::host
