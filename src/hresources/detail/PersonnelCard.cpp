/*
 * Builds the employee card as one HTML string, loads it into a QTextDocument and sends that
 * document either to a PDF file or to the console's print wizard. PersonnelCard joins the
 * fragments its section helpers return, all read from the data module's current employee row. The
 * cell and heading helpers escape their text, so callers pass them plain text and join the results
 * as ready markup. The protected view right is read from the data module and decides in several
 * places what is queried and shown. Building has a side effect: the data module's previous
 * employment and earnings queries are reopened on this employee.
 */
#include "hresources/detail/PersonnelCard.h"

#include "host/Clock.h"
#include "host/DocumentPrint.h"
#include "host/HostTexts.h"
#include "host/ProtectedData.h"
#include "hresources/data/EmployeeAccess.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/detail/DetailFormEntries.h"
#include "hresources/detail/EmployeePhoto.h"
#include "hresources/module/HResourcesRegistration.h"
#include "hresources/service/LengthOfService.h"
#include "hresources/service/ServiceCalc.h"
#include "platform/db/DatabaseError.h"
#include "platform/rtl/DateUtils.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextOption>
#include <QUrl>

namespace ovintra::hresources {

namespace {

// Serves as the card's heading, the document's title and the tail of the print wizard's title.
const QString kCaption = QStringLiteral("Karton zaposlenog");
// Names the photo inside the document's own resources; the img tag must carry this same URL, or
// the picture is not found.
const QUrl kPhotoUrl(QStringLiteral("ovintra-card:photo"));
constexpr int kPhotoWidth = 150;

// Everything the card shows comes from the database or a user: never markup.
QString Html(const QString& text) { return text.toHtmlEscaped(); }

// On the job page the group is ignored; elsewhere an entry without a group falls through the
// switch to the general caption.
QString GroupCaption(TDetailPage page, TDetailGroup group) {
    if (page == TDetailPage::Job) return QStringLiteral("Detalji posla");
    switch (group) {
    case TDetailGroup::Name: return QStringLiteral("Lični podaci");
    case TDetailGroup::Contact: return QStringLiteral("Kontakt podaci");
    case TDetailGroup::Bank: return QStringLiteral("Bankovni podaci");
    case TDetailGroup::None: break;
    }
    return QStringLiteral("Opšti podaci");
}

// Gives an empty text for a null key, without running the query, and also when no row matches or
// its first column is null. The text is copied into a QString while the cursor is still open.
QString LookUp(db::TZConnection& conn, const QString& sql, const db::TField& key) {
    if (key.IsNull()) return {};
    auto cursor = conn.OpenCursor(sql, {{QStringLiteral("id"), static_cast<qlonglong>(key.AsLargeInt())}});
    if (!cursor->Next() || cursor->IsNull(0)) return {};
    const std::string_view text = cursor->Text(0);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What the form's control shows for the entry.
QString EntryText(THResourcesDM& dm, const TDetailEntry& entry, const db::TField& field, const TCardPrint& print) {
    db::TZConnection& conn = db::RequireConnection(dm.ZConnection());
    const QString column = QLatin1String(entry.column);
    // The field holds a user's key, not a name; without a resolver in the print settings the cell
    // stays empty rather than showing the bare number.
    if (entry.role == TDetailRole::StampUser) {
        if (field.IsNull() || !print.userName) return {};
        return print.userName(field.AsInteger());
    }
    // This column and the next one store keys that would mean nothing on paper, so the text is
    // fetched from their lookup tables.
    if (column == QLatin1String("workingstateid"))
        return LookUp(conn, QStringLiteral("SELECT description FROM workingstate WHERE workingstateid = :id"), field);
    if (column == QLatin1String("employeetransportzoneid"))
        return LookUp(
            conn, QStringLiteral("SELECT name FROM employeetransportzone WHERE employeetransportzoneid = :id"), field);
    // A null boolean prints as "no", the same as a stored false.
    if (field.DataType() == db::TFieldType::ftBoolean)
        return host::HostText(!field.IsNull() && field.AsBoolean() ? host::YES_CAP : host::NO_CAP);
    return field.DisplayText();
}

// A span of 3 years, 2 months and 5 days gives "3 g. 2 m. 5 d."; the one-letter units also keep
// IsFreeText from taking it for words.
QString SpanText(const TServiceSpan& span) {
    return QStringLiteral("%1 g. %2 m. %3 d.").arg(span.Years).arg(span.Months).arg(span.Days);
}

// Free text (words with spaces between them) may wrap at its spaces; anything
// else (a date, a number, an identity number, an account, a reference number,
// a period's length) is shown whole on one line.
bool IsFreeText(const QString& text) {
    // Free text needs both a space and two letters in a row. "Novi Sad" passes at "No"; "3 g. 2 m.
    // 5 d." has spaces, but each dot or space resets the run to 0, so it never reaches 2 and stays
    // on one line.
    if (!text.contains(u' ')) return false;
    int letters = 0;
    for (const QChar c : text) {
        letters = c.isLetter() ? letters + 1 : 0;
        if (letters == 2) return true;
    }
    return false;
}

// One cell of a value; its column is as wide as the value needs.
QString ValueCell(const QString& text) {
    // Both placeholders are filled by one arg call, so a "%1" occurring inside the value itself is
    // not replaced.
    return QStringLiteral("<td%1>%2</td>")
        .arg(IsFreeText(text) ? QString() : QStringLiteral(" style=\"white-space:nowrap\""), Html(text));
}

// Labels carry no nowrap style, unlike most short values, so they are what gives way when the
// table is tight.
QString LabelCell(const QString& text) { return QStringLiteral("<td style=\"color:#555555\">%1</td>").arg(Html(text)); }

using TPairs = std::vector<std::pair<QString, QString>>;

// Label and value pairs, `perRow` pairs a row, as rows of a table of 2 * perRow columns.
QString PairRows(const TPairs& pairs, std::size_t perRow) {
    // The last row is padded with empty cells to keep the column count: 5 pairs at 2 a row give
    // three rows, the third with one pair and two blank cells. perRow must be at least 1, since it
    // is the loop's step.
    QString html;
    for (std::size_t i = 0; i < pairs.size(); i += perRow) {
        html += QStringLiteral("<tr>");
        for (std::size_t j = i; j < i + perRow; ++j)
            html += j < pairs.size() ? LabelCell(pairs[j].first) + ValueCell(pairs[j].second)
                                     : QStringLiteral("<td></td><td></td>");
        html += QStringLiteral("</tr>");
    }
    return html;
}

// Only the opening tag: whoever uses it must append the rows and the closing tag.
const QString kPairsTable =
    QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" style=\"margin-bottom:8px\">");

QString PairsTable(const TPairs& pairs, std::size_t perRow) {
    return kPairsTable + PairRows(pairs, perRow) + QStringLiteral("</table>");
}

// A bordered table under its column titles; the footer's pairs below it, each
// label across all columns but the last and its value in the last, under its title.
QString GridTable(const QStringList& titles, const std::vector<QStringList>& rows, const TPairs& footer = {}) {
    // Each row must have as many cells as there are titles, as nothing is padded here; a footer
    // needs at least two titles, or its label would span no column.
    QString html = QStringLiteral(
        "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" border=\"1\" style=\"border-collapse:collapse; "
        "margin-bottom:8px\">"
        "<tr>");
    for (const QString& title : titles) html += QStringLiteral("<th align=\"left\">%1</th>").arg(Html(title));
    html += QStringLiteral("</tr>");
    for (const QStringList& row : rows) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : row) html += ValueCell(cell);
        html += QStringLiteral("</tr>");
    }
    // With five titles the label spans 4 columns and the value lands in the fifth. The number
    // fills %1 first, then one call fills %2 and %3 together, so percent signs in the data are
    // left alone.
    for (const auto& [label, value] : footer)
        html += QStringLiteral("<tr><td colspan=\"%1\" style=\"color:#555555\">%2</td>%3</tr>")
                    .arg(titles.size() - 1)
                    .arg(Html(label), ValueCell(value));
    return html + QStringLiteral("</table>");
}

// The same room above and below every heading, in a table or not.
QString Heading(const QString& text) {
    return QStringLiteral("<h3 style=\"margin-top:12px; margin-bottom:4px\">%1</h3>").arg(Html(text));
}

// The form's groups; without the protected data in view their entries are left
// out, and a group left with only its change stamp with them.
QString FormGroups(THResourcesDM& dm, const TCardPrint& print) {
    const bool protectedView = dm.Access().ProtectedView;
    // One table for all groups, each under a heading row, so that their columns line up.
    QString rows;
    // Pairs, the data flag and the first entry describe the group being collected; flush writes
    // them out and resets the first two.
    TPairs pairs;
    bool data = false;
    // Points into the entry table and is still read by the flush after the loop, so the table must
    // outlive the loop.
    const TDetailEntry* first = nullptr;
    // Writes a group only if at least one column with the Entry role was kept; change stamps alone
    // do not earn a heading.
    auto flush = [&] {
        if (first && data)
            rows += QStringLiteral("<tr><td colspan=\"4\">%1</td></tr>")
                        .arg(Heading(GroupCaption(first->page, first->group))) +
                    PairRows(pairs, 2);
        pairs.clear();
        data = false;
    };
    for (const TDetailEntry& entry : DetailFormEntries()) {
        // A new group is recognised by comparing neighbours, so the entries of one group must
        // stand together in the table; a split group would come out under two headings.
        if (!first || entry.page != first->page || entry.group != first->group) {
            flush();
            first = &entry;
        }
        // Checked after the group change, so an entry without a column can still open a group
        // though it adds no pair.
        if (!entry.column) continue;
        // Skipped before the data flag is set, which is how a group whose entries are all
        // protected disappears entirely.
        if (!protectedView && host::IsProtectedEmployeeColumn(QLatin1String(entry.column))) continue;
        data = data || entry.role == TDetailRole::Entry;
        const db::TField& field = dm.EmployeeZQ->FieldByName(QLatin1String(entry.column));
        const QString label = entry.label ? QString::fromUtf8(entry.label) : field.DisplayLabel();
        pairs.emplace_back(label, EntryText(dm, entry, field, print));
    }
    // The last group has no following entry to trigger its output.
    flush();
    return rows.isEmpty() ? QString() : kPairsTable + rows + QStringLiteral("</table>");
}

// Lists the earlier periods and, when the employee has a start date, adds the two length of
// service sums. The periods must be reopened before they are read, because the same list feeds
// both the rows and the total.
QString PreviousEmployment(THResourcesDM& dm, TDateTime now) {
    ReopenPreviousWorking(dm);
    const std::vector<TPreviousPeriod> periods = PreviousWorkingPeriods(dm);
    std::vector<QStringList> rows;
    for (const TPreviousPeriod& period : periods)
        rows.push_back({period.employer.value_or(QString()),
                        rtl::ToQDate(period.start).toString(QStringLiteral("dd.MM.yyyy")),
                        rtl::ToQDate(period.end).toString(QStringLiteral("dd.MM.yyyy")),
                        host::HostText(period.relatedCompany ? host::YES_CAP : host::NO_CAP),
                        SpanText(PeriodSpan(period.start, period.end))});

    // The length of service as of the moment of printing, under the periods' lengths.
    TPairs sums;
    // Without a start date no length of service can be counted, so the sums stay empty and only
    // the periods are printed.
    if (const db::TField& from = *dm.EmployeeZQworkingfromdate; !from.IsNull()) {
        // An empty end date is passed on as the start date itself; the fallback of 0 for the start
        // is not reached, as the start was just found not null.
        const auto day = [](const db::TField& field, TDateTime otherwise) {
            return field.IsNull() ? otherwise : rtl::DateTimeFromQDate(field.AsDate());
        };
        // Missing previous years, months or days count as 0.
        const auto small = [](const db::TField& field) { return field.IsNull() ? 0 : field.AsInteger(); };
        const TDateTime start = day(from, 0);
        const TLengthOfService service =
            LengthOfService(start, day(*dm.EmployeeZQworkingtodate, start),
                            {small(*dm.EmployeeZQpreviousworkingyears), small(*dm.EmployeeZQpreviousworkingmonths),
                             small(*dm.EmployeeZQpreviousworkingdays)},
                            periods, now);
        const QString asOf = rtl::ToQDateTime(now).toString(QStringLiteral("dd.MM.yyyy"));
        sums = {{QStringLiteral("Staž kod poslodavca na dan %1").arg(asOf), SpanText(service.atEmployer)},
                {QStringLiteral("Ukupan staž na dan %1").arg(asOf), SpanText(service.total)}};
    }

    const QString html = Heading(QStringLiteral("Prethodni radni staž"));
    // With no periods there is no grid to carry the sums as a footer, so they get a table of their
    // own, one pair a row.
    if (rows.empty())
        return html + QStringLiteral("<p>Nema prethodnog zaposlenja.</p>") +
               (sums.empty() ? QString() : PairsTable(sums, 1));
    return html + GridTable({QStringLiteral("Poslodavac"), QStringLiteral("Početni datum"),
                             QStringLiteral("Krajnji datum"), QStringLiteral("Povezano lice"), QStringLiteral("Staž")},
                            rows, sums);
}

// Works on the data module's own query, the one the earnings window edits, so its rows, sorting
// and position change for other users of it too.
QString PreviousEarnings(THResourcesDM& dm) {
    db::TZQuery& values = *dm.EmployeePreviousAverageValueZQ;
    // Closed first so that the new employee key takes effect when the query is opened again; a
    // null key is sent as 0.
    values.Close();
    const db::TField& key = *dm.EmployeeZQemployeeid;
    values.ParamByName(QStringLiteral("idemployee")).SetAsInteger(key.IsNull() ? 0 : key.AsInteger());
    values.Open();
    values.SetSortedFields(QStringLiteral("year, month"));
    // This one list sets the column order for both the titles and the cells, so they cannot drift
    // apart.
    const db::TField* fields[] = {dm.EmployeePreviousAverageValueZQyear, dm.EmployeePreviousAverageValueZQmonth,
                                  dm.EmployeePreviousAverageValueZQworkinghours,
                                  dm.EmployeePreviousAverageValueZQworkingvalue,
                                  dm.EmployeePreviousAverageValueZQworkinghourprice};
    QStringList titles;
    for (const db::TField* field : fields) titles << field->DisplayLabel();
    std::vector<QStringList> rows;
    for (int row = 0; row < values.RecordCount(); ++row) {
        QStringList cells;
        for (const db::TField* field : fields) cells << values.CellText(row, *field);
        rows.push_back(cells);
    }
    // Leaves the shared query on its first row.
    values.First();
    const QString html = Heading(QStringLiteral("Prethodne prosečne zarade"));
    return html + (rows.empty() ? QStringLiteral("<p>Nema upisanih zarada.</p>") : GridTable(titles, rows));
}

}  // namespace

std::unique_ptr<QTextDocument> PersonnelCard(THResourcesDM& dm, const TCardPrint& print) {
    db::TZConnection& conn = db::RequireConnection(dm.ZConnection());
    const db::TZQuery& employees = *dm.EmployeeZQ;
    // The key is needed for the photo and the other lookups, so a new employee not yet stored is
    // refused just like an empty or closed list.
    if (!employees.Active() || employees.IsEmpty() || dm.EmployeeZQemployeeid->IsNull())
        throw db::DataSetError(QStringLiteral("Karton se štampa za upisanog zaposlenog; izaberite zaposlenog."));
    auto card = std::make_unique<QTextDocument>();
    // WriteCardPdf reads this title back for the PDF's own title.
    card->setMetaInformation(QTextDocument::DocumentTitle, kCaption);
    QFont font = card->defaultFont();
    font.setPointSizeF(9);
    card->setDefaultFont(font);
    // Lines break between words only, never inside one (a table squeezed for
    // room would otherwise cut a date or a code anywhere).
    QTextOption wrap = card->defaultTextOption();
    wrap.setWrapMode(QTextOption::WordWrap);
    card->setDefaultTextOption(wrap);

    const int id = dm.EmployeeZQemployeeid->AsInteger();
    // The photo is protected data: not even read without the right to see it.
    const bool protectedView = dm.Access().ProtectedView;
    const QImage photo = protectedView ? DecodePhoto(ReadEmployeePhoto(conn, id).data) : QImage();
    QString photoCell;
    if (!photo.isNull()) {
        card->addResource(QTextDocument::ImageResource, kPhotoUrl, photo);
        // Keeps the photo's proportions in whole pixels: 600 by 800 becomes 150 wide and 800 * 150
        // / 600 = 200 high. The lower bound of 1 rules out a division by zero.
        const int height = photo.height() * kPhotoWidth / std::max(1, photo.width());
        photoCell = QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
                        .arg(kPhotoUrl.toString())
                        .arg(kPhotoWidth)
                        .arg(height);
    } else if (protectedView) {
        // Said only to a user who may see photos and when none could be read or decoded; without
        // the right the cell stays empty and the notice below the heading explains why.
        photoCell = QStringLiteral("<i>Bez fotografije</i>");
    }
    const QString name = dm.EmployeeZQfirstname->AsString() + u' ' + dm.EmployeeZQlastname->AsString();
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral(
                "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr><td valign=\"top\">"
                "<h1>%1</h1><h2>%2</h2><p>Kod: %3</p></td><td align=\"right\" valign=\"top\">%4</td></tr></table>")
                .arg(Html(kCaption), Html(name), Html(dm.EmployeeZQcode->AsString()), photoCell);
    if (!protectedView)
        html += QStringLiteral(
                    "<p><i>Zaštićeni podaci (lični, kontakt i bankovni podaci, zarade, fotografija) nisu "
                    "prikazani: %1</i></p>")
                    .arg(Html(AccessRefusal(dm.Access(), host::rights::kProtectedView)));
    html += FormGroups(dm, print);
    // The service sums and the printed footer use the same moment, so their dates agree.
    const TDateTime now = rtl::DateTimeFromQDateTime(print.printedAt);
    html += PreviousEmployment(dm, now);
    // Without the right the earnings are not even queried.
    if (protectedView) html += PreviousEarnings(dm);
    html += QStringLiteral("<hr><p>Štampano %1, korisnik: %2</p>")
                .arg(Html(print.printedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm"))), Html(print.printedBy));
    html += QStringLiteral("</body></html>");
    card->setHtml(html);
    return card;
}

void WriteCardPdf(const QTextDocument& card, const QString& fileName) {
    // Writes to a temporary file that replaces the target only on commit; if anything throws
    // before that, the temporary file is discarded.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw OvintraError(QStringLiteral("Datoteka '%1' nije upisana: %2").arg(fileName, file.errorString()));
    {
        // The inner block destroys the writer before commit, so nothing still holds the device
        // when the file is finalised.
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // QTextDocument::print keeps 2 cm of its own on every side (and 2 mm more on a
        // page without margins): the writer adds none, or the card's columns lose 3 cm.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        pdf.setTitle(card.metaInformation(QTextDocument::DocumentTitle));
        pdf.setCreator(QStringLiteral("Ovintra Kadrovi"));
        card.print(&pdf);
    }
    // Write errors met during printing also surface here, since commit fails after any earlier
    // failed write.
    if (!file.commit())
        throw OvintraError(QStringLiteral("Datoteka '%1' nije upisana: %2").arg(fileName, file.errorString()));
}

void PrintPersonnelCard(THResourcesDM& dm, const std::function<void()>& apply) {
    // Runs before anything is read, so the card shows stored values; if it throws, nothing is
    // printed.
    apply();
    // Held for the call: the console may be let go while the wizard runs.
    const host::TIntfPtr<host::IConsole> console = GlobalConsole;
    const QString wizard = host::HostText(host::CMN_PRINT_WIZ_NAME);
    // A missing console and a console without the print module end in the same error, raised
    // before the card is built.
    const auto printer =
        console ? console->FindModuleAs<host::IDocumentPrint>() : host::TIntfPtr<host::IDocumentPrint>();
    if (!printer) throw OvintraError(host::HostText(host::CMN_NO_MODULE, {wizard}));
    int userId = 0;
    QString user;
    dm.GetPublisher(userId, user, true);
    // The resolver captures the data module by reference, which is enough because it is only
    // called while the card is being built below.
    TCardPrint print{user, host::Now(), [&dm](int id) {
                         QString name;
                         dm.GetPublisher(id, name, false);
                         return name;
                     }};
    const std::unique_ptr<QTextDocument> card = PersonnelCard(dm, print);
    const QString title = dm.EmployeeZQfirstname->AsString() + u' ' + dm.EmployeeZQlastname->AsString() +
                          QStringLiteral(" - ") + kCaption;
    // The title reads "first last - Karton zaposlenog" and the header part is left empty. The card
    // is passed by reference and stays owned here until the call returns.
    printer->PrintDocument(QStringLiteral("title:") + title + QStringLiteral(";header:"), *card);
}

}  // namespace ovintra::hresources
