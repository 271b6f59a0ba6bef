/*
 * Shows one employee's change history, and the data moves in two stages. Reload asks the stored
 * callback which employee to show, reads the entries of the chosen period from the database and
 * keeps the resulting lines in lines_. FillFieldChoice then rebuilds the field list from those
 * lines, and ApplyFieldFilter copies the matching ones into the grid's model. A change of period
 * therefore reads the database again, while a change of field only filters what is in memory. The
 * window at the end wraps the view for an employee fixed when it opens.
 */
#include "hresources/views/EmployeeHistoryView.h"

#include "host/Clock.h"
#include "host/ErrorDisplay.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/history/ConsolePrint.h"
#include "platform/widgets/TComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace ovintra::hresources {

namespace {

const QString kCaption = QStringLiteral("Istorija izmena");
// The order is the column order of the grid: the switch in data() and the sample widths in the
// view's constructor follow it position by position, so a new column has to be added in all three
// places.
const char* const kTitles[] = {"Vreme", "Korisnik", "Šta", "Polje", "Stara vrednost", "Nova vrednost"};
constexpr int kColumns = static_cast<int>(std::size(kTitles));
const QString kMomentFormat = QStringLiteral("dd.MM.yyyy HH:mm:ss");
const QString kDayFormat = QStringLiteral("dd.MM.yyyy");

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons inside a QDialog are auto-default, so Enter pressed in a date field could
    // otherwise set off Print or Close.
    button->setAutoDefault(false);
    return button;
}

QDateEdit* DayEdit(QWidget* parent, const char* name) {
    // Starts on today and disabled; the check box beside it enables it. An unticked bound is
    // ignored by Reload, whatever date the field shows.
    auto* edit = new QDateEdit(host::Date(), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(kDayFormat);
    edit->setCalendarPopup(true);
    edit->setEnabled(false);
    return edit;
}

}  // namespace

// --- the grid's model ----------------------------------------------------------------------

void THistoryModel::SetLines(std::vector<THistoryLine> lines) {
    // The swap has to lie between the two reset calls, so that attached views drop their indexes
    // into the old lines before they ask for new ones.
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

int THistoryModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gets 0; the same holds for the column count.
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int THistoryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant THistoryModel::data(const QModelIndex& index, int role) const {
    // Only text is supplied. For other roles the empty QVariant leaves alignment, colours and
    // fonts to the view's defaults.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const THistoryLine& line = lines_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case 0: return line.when.toString(kMomentFormat);
    case 1: return line.who;
    case 2: return line.what;
    case 3: return line.field;
    case 4: return line.before;
    case 5: return line.after;
    default: return {};
    }
}

QVariant THistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    // Titles are stored as UTF-8 bytes because of letters such as "Š", hence fromUtf8; a section
    // outside the table gives an empty value.
    return section >= 0 && section < kColumns ? QString::fromUtf8(kTitles[section]) : QVariant();
}

// --- the view --------------------------------------------------------------------------------

TEmployeeHistoryView::TEmployeeHistoryView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EmployeeHistoryView"));
    auto* layout = new QVBoxLayout(this);

    auto* filters = new QHBoxLayout;
    auto* fieldLabel = new QLabel(QStringLiteral("&Polje:"), this);
    FieldCB = new widgets::TComboBox(this);
    FieldCB->setObjectName(QStringLiteral("FieldCB"));
    FieldCB->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FieldCB->setMinimumContentsLength(16);
    fieldLabel->setBuddy(FieldCB);
    SinceCB = new QCheckBox(QStringLiteral("&Od"), this);
    SinceCB->setObjectName(QStringLiteral("SinceCB"));
    SinceEdit = DayEdit(this, "SinceEdit");
    UntilCB = new QCheckBox(QStringLiteral("&Do"), this);
    UntilCB->setObjectName(QStringLiteral("UntilCB"));
    UntilEdit = DayEdit(this, "UntilEdit");
    filters->addWidget(fieldLabel);
    filters->addWidget(FieldCB);
    filters->addSpacing(12);
    filters->addWidget(SinceCB);
    filters->addWidget(SinceEdit);
    filters->addWidget(UntilCB);
    filters->addWidget(UntilEdit);
    filters->addStretch();
    layout->addLayout(filters);

    HistoryGrid = new QTableView(this);
    HistoryGrid->setObjectName(QStringLiteral("HistoryGrid"));
    HistoryGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    HistoryGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HistoryGrid->setWordWrap(false);
    HistoryGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    HistoryGrid->verticalHeader()->setDefaultSectionSize(HistoryGrid->fontMetrics().height() + 6);
    HistoryGrid->verticalHeader()->hide();
    model_ = new THistoryModel(HistoryGrid);
    HistoryGrid->setModel(model_);
    // Wide enough for a moment and for the longer table names; the values get the rest.
    const QFontMetrics metrics = HistoryGrid->fontMetrics();
    // Measures a typical text in the grid's own font and adds 16 pixels for the cell margins, so
    // the columns follow the font size instead of fixed numbers.
    auto width = [&](const char* sample) { return metrics.horizontalAdvance(QString::fromUtf8(sample)) + 16; };
    // One sample per title, in the same order. A missing one would still compile and give that
    // column a width of 0.
    const int widths[kColumns] = {width("00.00.0000 00:00:00"),          width("korisnik.ime"),
                                  width("Prethodni radni staž: izmena"), width("Datum promene kontakta"),
                                  width("Stara vrednost polja"),         width("Nova vrednost polja")};
    for (int c = 0; c < kColumns; ++c) HistoryGrid->setColumnWidth(c, widths[c]);
    HistoryGrid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(HistoryGrid, 1);

    auto* bottom = new QHBoxLayout;
    NoteLabel = new QLabel(this);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    PrintButton = Button(this, "PrintButton", QStringLiteral("Š&tampaj"));
    bottom->addWidget(NoteLabel, 1);
    bottom->addWidget(PrintButton);
    layout->addLayout(bottom);

    // Wires one bound of the period. Ticking or unticking changes the query just as a new date
    // does, so both signals read the history again.
    auto period = [this](QCheckBox* check, QDateEdit* edit) {
        host::GuardedConnect(check, &QCheckBox::toggled, this, [this, edit](bool on) {
            edit->setEnabled(on);
            Reload();
        });
        host::GuardedConnect(edit, &QDateEdit::dateChanged, this, [this] { Reload(); });
    };
    period(SinceCB, SinceEdit);
    period(UntilCB, UntilEdit);
    // activated comes only from a choice by the user, not from code. FillFieldChoice can thus
    // clear and refill the list without setting off the filter halfway through; Reload applies it
    // once at the end.
    host::GuardedConnect(FieldCB, &QComboBox::activated, this, [this] { ApplyFieldFilter(); });
    host::GuardedConnect(PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
}

// Takes a callback and not a value, so the employee can change between two readings. While the
// view is hidden nothing is read; showEvent catches up later.
void TEmployeeHistoryView::SetEmployee(std::function<THistoryEmployee()> employee) {
    employee_ = std::move(employee);
    if (isVisible()) Reload();
}

void TEmployeeHistoryView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt calls this handler from its event delivery, which exceptions must not pass through, so a
    // failed read is dealt with inside the guard.
    host::RunGuarded([this] { Reload(); });
}

void TEmployeeHistoryView::Reload() {
    // The employee is asked for again at each reading. With no callback set the default has key 0
    // and takes the empty path below.
    shown_ = employee_ ? employee_() : THistoryEmployee{};
    lines_.clear();
    // Without a stored key or a connection no query runs and the read counter stays as it is, but
    // the field list and the grid are still refreshed so that no lines of a previous employee
    // remain.
    if (shown_.id < 1 || !DM().ZConnection()) {
        NoteLabel->setText(QStringLiteral("Zaposleni još nije upisan, pa nema izmena."));
        FillFieldChoice();
        ApplyFieldFilter();
        return;
    }
    THistoryQuery query;
    query.employeeId = shown_.id;
    if (SinceCB->isChecked()) query.since = QDateTime(SinceEdit->date(), QTime(0, 0));
    // The upper bound is midnight after the chosen day, so that the whole day belongs to the
    // period: for 31 March it is 1 April 00:00, and a change made on the 31st at 17:30 lies before
    // it.
    if (UntilCB->isChecked()) query.until = QDateTime(UntilEdit->date().addDays(1), QTime(0, 0));
    query.limit = kMaxEntries;
    const THResourcesDM& dm = DM();
    const std::vector<THistoryEntry> entries = ReadVisibleHistory(*dm.ZConnection(), query);
    ++reads_;
    lines_ = HistoryLines(dm, entries);
    // Compares the entries read, not the lines shown, because the limit applies to entries and one
    // entry can give several lines. Reaching the limit exactly also counts as a shortened list.
    if (static_cast<int>(entries.size()) >= kMaxEntries)
        NoteLabel->setText(
            QStringLiteral("Prikazano je najnovijih %1 izmena; starije se vide uz kraći period.").arg(kMaxEntries));
    else
        NoteLabel->setText(QStringLiteral("Izmena: %1").arg(entries.size()));
    FillFieldChoice();
    ApplyFieldFilter();
}

namespace {

// What the field filter tells fields apart by: the table and the column.
QString FieldKey(const THistoryLine& line) { return line.table + u'.' + line.column; }

}  // namespace

// Rebuilds the list from the lines just read while keeping the user's choice. The key and its text
// are saved first because clear() discards both.
void TEmployeeHistoryView::FillFieldChoice() {
    const QString chosen = FieldCB->currentData().toString();
    const QString chosenText = FieldCB->currentText();
    std::map<QString, QString> fields;  // what the list shows -> the key, in the shown order
    for (const THistoryLine& line : lines_) {
        // A line that names no column offers nothing to filter by; it is seen only under "(sva
        // polja)".
        if (line.column.isEmpty()) continue;
        // The employee's own fields plainly, another table's with its name.
        const QString text = line.table == u"employee"
                                 ? line.field
                                 : line.field + QStringLiteral(" (") + HistoryTableName(line.table) + u')';
        // emplace keeps the first key when two fields would show the same text, so a text appears
        // once in the list.
        fields.emplace(text, FieldKey(line));
    }
    FieldCB->clear();
    // The empty key of this first entry is what ApplyFieldFilter takes as "no filter".
    FieldCB->addItem(QStringLiteral("(sva polja)"), QString());
    for (const auto& [text, key] : fields) FieldCB->addItem(text, key);
    // A field chosen before stays chosen, also when the period holds none of its changes.
    int index = FieldCB->findData(chosen);
    if (index < 0 && !chosen.isEmpty()) {
        FieldCB->addItem(chosenText, chosen);
        index = FieldCB->count() - 1;
    }
    // With no earlier choice the search may give -1; the lower limit of 0 then selects "(sva
    // polja)".
    FieldCB->setCurrentIndex(std::max(index, 0));
}

// Filters from lines_, which stays complete, so going from one field to another or back to all of
// them needs no new reading.
void TEmployeeHistoryView::ApplyFieldFilter() {
    const QString key = FieldCB->currentData().toString();
    if (key.isEmpty()) {
        model_->SetLines(lines_);
        return;
    }
    std::vector<THistoryLine> shown;
    std::copy_if(lines_.begin(), lines_.end(), std::back_inserter(shown),
                 [&](const THistoryLine& line) { return FieldKey(line) == key; });
    model_->SetLines(std::move(shown));
}

// Describes the print by the filters in force. With a field and a first day chosen, the part after
// "header:" reads "polje: X, od dd.MM.yyyy"; with no filter it stays empty. The name is that of
// the last Reload, so it belongs to the lines in the grid.
QString TEmployeeHistoryView::PrintParams() const {
    QStringList filters;
    if (FieldCB->currentIndex() > 0) filters << QStringLiteral("polje: ") + FieldCB->currentText();
    if (SinceCB->isChecked()) filters << QStringLiteral("od ") + SinceEdit->date().toString(kDayFormat);
    if (UntilCB->isChecked()) filters << QStringLiteral("do ") + UntilEdit->date().toString(kDayFormat);
    return QStringLiteral("title:") + shown_.name + QStringLiteral(" - ") + kCaption + QStringLiteral(";header:") +
           filters.join(QStringLiteral(", "));
}

// Hands over the grid itself, whose model holds just the filtered lines, so the print matches the
// filters named in its header.
void TEmployeeHistoryView::PrintButtonClick() { PrintThroughConsole(HistoryGrid, PrintParams()); }

// --- the window ----------------------------------------------------------------------------------

TEmployeeHistoryForm::TEmployeeHistoryForm(QWidget* owner, const THistoryEmployee& employee) : QDialog(owner) {
    setObjectName(QStringLiteral("EmployeeHistoryForm"));
    setWindowTitle(kCaption + QStringLiteral(" – ") + employee.name);
    // The window is freed when it closes, so it has to be created with new and its pointer is not
    // to be used after exec() returns.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    resize(980, 560);
    auto* layout = new QVBoxLayout(this);
    view_ = new TEmployeeHistoryView(this);
    // The lambda holds its own copy of the employee, so the window keeps to that one even if the
    // current row of the list moves.
    view_->SetEmployee([employee] { return employee; });
    layout->addWidget(view_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    QPushButton* close = Button(this, "CloseButton", QStringLiteral("&Zatvori"));
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

THistoryEmployee CurrentHistoryEmployee() {
    const THResourcesDM& dm = DM();
    THistoryEmployee employee;
    // A closed or empty dataset has no current row to read, so the default with key 0 is returned,
    // which callers take as "no stored employee".
    if (!dm.EmployeeZQ->Active() || dm.EmployeeZQ->IsEmpty()) return employee;
    // A row still being added can have a null key; it becomes 0 like any other unstored employee.
    // Trimming the name below removes the stray space when one of its two parts is empty.
    employee.id = dm.EmployeeZQemployeeid->IsNull() ? 0 : dm.EmployeeZQemployeeid->AsLargeInt();
    employee.name = (dm.EmployeeZQfirstname->AsString() + u' ' + dm.EmployeeZQlastname->AsString()).trimmed();
    return employee;
}

void ShowEmployeeHistory(QWidget* owner) {
    const THistoryEmployee employee = CurrentHistoryEmployee();
    // Checked before the window is built, so nothing flashes up for an empty list or an unsaved
    // row.
    if (employee.id < 1) return;
    auto* form = new TEmployeeHistoryForm(owner, employee);
    form->exec();
}

}  // namespace ovintra::hresources
