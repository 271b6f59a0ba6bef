#pragma once

// A whole document a module hands to the console's print wizard, where a grid
// will not do (a personnel card: headings, a photo, tables of their own). The
// module finds it as a host module: GlobalConsole->FindModuleAs<IDocumentPrint>().

#include "host/Interfaces.h"
#include "platform/Export.h"

#include <QString>

class QTextDocument;

namespace ovintra::host {

class OV_EXPORT IDocumentPrint : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{0EDD659B-10F2-49DC-9270-06466F5AB4FC}");
    // Opens the wizard (preview, printer, PDF) on the document, borrowed for the
    // call; `params` as for the grid: "title:<title>;header:<header>".
    virtual void PrintDocument(const QString& params, const QTextDocument& document) = 0;

protected:
    ~IDocumentPrint() = default;
};

}  // namespace ovintra::host
