#pragma once

// "Karton zaposlenog": one employee on paper. The card follows the detail form's
// entry table (DetailFormEntries), so every group of the form comes out in the
// form's order under the form's labels; then the photo, the previous employment
// with each period's length and the length of service as of the moment of
// printing, the previous average earnings, and who printed it when. A user
// without the right to see the protected data gets the card without them: no
// photo, no protected entries, no earnings, and a line saying so. Built as a
// text document: the console's print wizard previews and prints it, the admin
// tool writes it to PDF.

#include "platform/Export.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class QTextDocument;

namespace ovintra::hresources {

class THResourcesDM;

struct TCardPrint {
    QString printedBy;  // the user as the card names them
    QDateTime printedAt;
    // A host user's name by key, for the groups' change stamps; empty when not known.
    std::function<QString(int userId)> userName;
};

// The card of the current row of EmployeeZQ as stored; reopens the employee's
// previous employment and earnings.
OV_EXPORT std::unique_ptr<QTextDocument> PersonnelCard(THResourcesDM& dm, const TCardPrint& print);

// An A4 PDF of the document; a failure raises and leaves an existing file as it was.
OV_EXPORT void WriteCardPdf(const QTextDocument& card, const QString& fileName);

// The detail form's "Štampaj karton": runs `apply` (the form's CustomApply, so
// the card shows what is stored), then hands the card to the console's print
// wizard, the current user named as the one who printed it.
OV_EXPORT void PrintPersonnelCard(THResourcesDM& dm, const std::function<void()>& apply);

}  // namespace ovintra::hresources
