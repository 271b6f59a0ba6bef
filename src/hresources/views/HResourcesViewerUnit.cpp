/*
 * Builds the employee list: a grid over the shared EmployeeZQ, with its commands, status line and
 * quick search. Both the quick search and the navigator fill the same dataset, so the grid and the
 * count follow whichever ran last. Each command has a short handler that passes the work to the
 * module's own dialogs and export routines. The years-of-service column is shown by two conditions
 * together, the module's option and the user's choice, and the code keeps them apart so that
 * saving the list's settings stores only the choice.
 */
#include "hresources/views/HResourcesViewerUnit.h"

#include "host/ErrorDisplay.h"
#include "host/TDBIniFile.h"
#include "host/TGridSorter.h"
#include "hresources/data/EmployeeDelete.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/data/HResourcesOptionsUnit.h"
#include "hresources/history/ConsolePrint.h"
#include "hresources/history/JubileeReportUnit.h"
#include "hresources/history/ServiceReportUnit.h"
#include "hresources/history/TransportZoneUnit.h"
#include "hresources/import/ImportWizard.h"
#include "hresources/module/HResourcesFrames.h"
#include "hresources/views/GridCsvExport.h"
#include "hresources/views/GridXlsxExport.h"
#include "hresources/views/HResourcesNavigatorUnit.h"
#include "hresources/views/ListColumns.h"
#include "hresources/views/ViewerChangeCommands.h"
#include "platform/widgets/TDBGrid.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>

#include <cmath>

namespace ovintra::hresources {

namespace {

constexpr const char* kWorkingYears = kWorkingYearsColumn;

// The values are indexes into FImageList, which the constructor fills in this order. A new image
// goes before ImageCount and needs its own case in PaintIcon.
enum Image {
    ImgAdd,
    ImgEdit,
    ImgDelete,
    ImgExport,
    ImgPrint,
    ImgZones,
    ImgOptions,
    ImgService,
    ImgJubilee,
    ImageCount
};

// Draws each icon in code on a transparent 16 by 16 pixmap. The thin grey pen is the default;
// cases that want a colour set their own.
QIcon PaintIcon(Image image) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    switch (image) {
    case ImgAdd:
        p.setPen(QPen(QColor(0, 130, 0), 3));
        p.drawLine(8, 2, 8, 14);
        p.drawLine(2, 8, 14, 8);
        break;
    case ImgEdit:
        p.setPen(QPen(QColor(30, 80, 170), 3));
        p.drawLine(3, 13, 13, 3);
        break;
    case ImgDelete:
        p.setPen(QPen(QColor(190, 0, 0), 3));
        p.drawLine(3, 3, 13, 13);
        p.drawLine(13, 3, 3, 13);
        break;
    case ImgExport:
        p.drawRect(3, 2, 10, 12);
        p.drawLine(5, 6, 11, 6);
        p.drawLine(5, 9, 11, 9);
        break;
    case ImgPrint:
        p.drawRect(2, 6, 12, 6);
        p.drawRect(4, 2, 8, 4);
        break;
    case ImgZones:
        p.drawEllipse(QPointF(8, 8), 6, 6);
        p.drawEllipse(QPointF(8, 8), 2, 2);
        break;
    case ImgOptions:
        p.drawEllipse(QPointF(8, 8), 4, 4);
        // Eight teeth, one every 45 degrees, each from the edge of the circle (radius 4) out to 7.
        // Saving and restoring keeps the turns from adding up.
        for (int a = 0; a < 360; a += 45) {
            p.save();
            p.translate(8, 8);
            p.rotate(a);
            p.drawLine(0, 4, 0, 7);
            p.restore();
        }
        break;
    case ImgService:
        p.drawEllipse(QPointF(8, 8), 6, 6);
        p.drawLine(8, 8, 8, 4);
        p.drawLine(8, 8, 11, 10);
        break;
    case ImgJubilee: {
        QPolygonF star;
        // A five-pointed star has ten corners 36 degrees apart, alternately on the outer and the
        // inner radius. The -90 starts it at the top: i = 0 gives (8, 1.5), and i = 1 gives about
        // (9.6, 5.7) on the inner radius.
        for (int i = 0; i < 10; ++i) {
            const qreal radius = i % 2 ? 2.8 : 6.5;
            const qreal angle = (i * 36 - 90) * 3.14159265 / 180;
            star << QPointF(8 + radius * std::cos(angle), 8 + radius * std::sin(angle));
        }
        p.setBrush(QColor(220, 170, 30));
        p.drawPolygon(star);
        break;
    }
    // Not an image; the case keeps the switch complete and would leave the pixmap transparent.
    case ImageCount: break;
    }
    return QIcon(pixmap);
}

}  // namespace

THResourcesViewerForm::THResourcesViewerForm(QWidget* parent) : TCustomViewerForm(parent) {
    setObjectName(QStringLiteral("THResourcesViewerForm"));
    // The icons come first because the two helpers below look them up while making the actions.
    for (int i = 0; i < ImageCount; ++i) FImageList.push_back(PaintIcon(static_cast<Image>(i)));

    DBG->SetDataSource(DM().EmployeeDS);
    std::vector<widgets::TColumn> columns;
    for (const QString& field : EmployeeListColumns()) columns.push_back(widgets::TColumn{field});
    DBG->SetColumns(std::move(columns));
    // Both calls start from the options already set, so others stay as they were; the second takes
    // editing away, leaving changes to the detail form.
    DBG->SetOptions(DBG->Options() | widgets::TDBGridOption::dgRowSelect |
                    widgets::TDBGridOption::dgAlwaysShowSelection);
    DBG->SetOptions(DBG->Options() & ~widgets::TDBGridOptions(widgets::TDBGridOption::dgEditing));
    host::GridSorter().AddGrid(DBG);

    // Makes a command in ActionList. Its shortcut works only while the focus is in this form or a
    // child of it, so Ctrl+Delete pressed in another window does not reach this list. For that the
    // action must also be added to the form itself, which addAction does.
    auto add = [this](const char* name, const char* caption, QKeySequence shortcut, Image image,
                      void (THResourcesViewerForm::*handler)()) {
        QAction* action = ActionList->AddAction(QLatin1String(name), QString::fromUtf8(caption),
                                                [this, handler] { (this->*handler)(); });
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setIcon(FImageList[image]);
        addAction(action);
        return action;
    };
    EmployeeAdd = add("EmployeeAdd", "Dodaj", QKeySequence(Qt::CTRL | Qt::Key_Insert), ImgAdd,
                      &THResourcesViewerForm::EmployeeAddExecute);
    EmployeeEdit = add("EmployeeEdit", "Uredi", QKeySequence(Qt::CTRL | Qt::Key_Return), ImgEdit,
                       &THResourcesViewerForm::EmployeeEditExecute);
    EmployeeDelete = add("EmployeeDelete", "Izbriši", QKeySequence(Qt::CTRL | Qt::Key_Delete), ImgDelete,
                         &THResourcesViewerForm::EmployeeDeleteExecute);
    TransportZones =
        add("TransportZones", "Zone prevoza", QKeySequence(), ImgZones, &THResourcesViewerForm::TransportZonesExecute);
    ServiceReport = add("ServiceReport", "Radni staž zaposlenih", QKeySequence(), ImgService,
                        &THResourcesViewerForm::ServiceReportExecute);
    JubileeReport = add("JubileeReport", "Jubilarne nagrade", QKeySequence(), ImgJubilee,
                        &THResourcesViewerForm::JubileeReportExecute);
    // A command: it writes, so it goes off with the others.
    ImportCSV = add("ImportCSV", "Uvoz iz CSV...", QKeySequence(), ImgExport, &THResourcesViewerForm::ImportCSVExecute);
    EmployeeOptions =
        add("EmployeeOptions", "Opcije", QKeySequence(), ImgOptions, &THResourcesViewerForm::EmployeeOptionsExecute);

    // Makes an action outside ActionList, for export and print, so it is not switched together
    // with the commands there. Its handler is connected through GuardedConnect directly.
    auto plain = [this](const char* name, const QString& caption, Image image,
                        void (THResourcesViewerForm::*handler)()) {
        auto* action = new QAction(FImageList[image], caption, this);
        action->setObjectName(QLatin1String(name));
        host::GuardedConnect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return action;
    };
    ExportCSV =
        plain("ExportCSV", QStringLiteral("Izvoz u CSV..."), ImgExport, &THResourcesViewerForm::ExportCSVExecute);
    ExportXLSX =
        plain("ExportXLSX", QStringLiteral("Izvoz u Excel..."), ImgExport, &THResourcesViewerForm::ExportXLSXExecute);
    PrintList = plain("PrintList", QStringLiteral("Štampa..."), ImgPrint, &THResourcesViewerForm::PrintListExecute);

    ActionTB->addAction(EmployeeAdd);
    ActionTB->addAction(EmployeeEdit);
    ActionTB->addAction(EmployeeDelete);
    ActionTB->addSeparator();
    ActionTB->addAction(TransportZones);
    ActionTB->addAction(ServiceReport);
    ActionTB->addAction(JubileeReport);
    ActionTB->addSeparator();
    ActionTB->addAction(EmployeeOptions);

    // The menu shares its QAction objects with the toolbar, so enabling, disabling or renaming one
    // shows in both places.
    PopupMenu->addAction(EmployeeAdd);
    PopupMenu->addAction(EmployeeEdit);
    PopupMenu->addAction(EmployeeDelete);
    PopupMenu->addSeparator();
    PopupMenu->addAction(TransportZones);
    PopupMenu->addAction(ServiceReport);
    PopupMenu->addAction(JubileeReport);
    PopupMenu->addSeparator();
    PopupMenu->addAction(EmployeeOptions);
    PopupMenu->addSeparator();
    PopupMenu->addAction(ColumnsVisibility);
    PopupMenu->addSeparator();
    PopupMenu->addAction(ExportCSV);
    PopupMenu->addAction(ExportXLSX);
    PopupMenu->addAction(ImportCSV);
    PopupMenu->addAction(PrintList);
    AddChangeCommands(*this);

    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setContentsMargins(4, 2, 4, 2);
    layout()->addWidget(StatusLabel);
    db::TDataSource* source = DM().EmployeeDS;
    // The count can change by reopening or closing the dataset, by a row coming or going and by a
    // change of state, so each of these refreshes the text. The direct call below sets the first
    // text, before any signal arrives.
    connect(source, &db::TDataSource::reset, this, &THResourcesViewerForm::UpdateStatus);
    connect(source, &db::TDataSource::rowInserted, this, &THResourcesViewerForm::UpdateStatus);
    connect(source, &db::TDataSource::rowRemoved, this, &THResourcesViewerForm::UpdateStatus);
    connect(source, &db::TDataSource::stateChanged, this, &THResourcesViewerForm::UpdateStatus);
    UpdateStatus();

    QuickSearchEdit = new QLineEdit(CenterPanel);
    QuickSearchEdit->setObjectName(QStringLiteral("QuickSearchEdit"));
    QuickSearchEdit->setPlaceholderText(QStringLiteral("Brza pretraga: prezime, ime, šifra ili JMBG"));
    QuickSearchEdit->setToolTip(
        QStringLiteral("Prikazuje zaposlene čije prezime, ime, šifra ili JMBG počinje "
                       "upisanim tekstom. Esc briše tekst i vraća rezultat pretrage."));
    QuickSearchEdit->setClearButtonEnabled(true);
    // The cast relies on CenterPanel having a box layout; with another kind of layout it would be
    // undefined behaviour. Position 0 puts the field above the rest of the panel.
    static_cast<QBoxLayout*>(CenterPanel->layout())->insertWidget(0, QuickSearchEdit);
    FQuickSearchTimer = new QTimer(this);
    // Each keystroke restarts the one-shot timer, so the database is asked once after a pause in
    // typing and not for every letter.
    FQuickSearchTimer->setSingleShot(true);
    FQuickSearchTimer->setInterval(QuickSearchDelayMs);
    host::GuardedConnect(FQuickSearchTimer, &QTimer::timeout, this, [this] { QuickSearchRun(); });
    // qOverload<>() picks the start() without arguments, which uses the interval set above.
    connect(QuickSearchEdit, &QLineEdit::textChanged, FQuickSearchTimer, qOverload<>(&QTimer::start));
    host::GuardedConnect(QuickSearchEdit, &QLineEdit::returnPressed, this, [this] {
        // Enter searches at once; without stopping the timer the same search would run a second
        // time when it expires.
        FQuickSearchTimer->stop();
        QuickSearchRun();
    });
    QuickSearchEdit->installEventFilter(this);
    // Comes last, when the actions it may have to switch have all been made.
    ApplyRights();
}

bool THResourcesViewerForm::eventFilter(QObject* watched, QEvent* event) {
    // Esc in the quick search empties it, which brings back the navigator's search.
    if (watched == QuickSearchEdit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !QuickSearchEdit->text().isEmpty()) {
        // clear() emits textChanged, which starts the timer, so the earlier result comes back
        // through QuickSearchRun after the usual delay.
        QuickSearchEdit->clear();
        // The key is consumed here, because Esc passed on to an enclosing dialog would close it.
        // With the field already empty the key goes on as usual.
        return true;
    }
    return TCustomViewerForm::eventFilter(watched, event);
}

THResourcesViewerForm::~THResourcesViewerForm() = default;

// Runs from the timer or from Enter. Text of spaces alone counts as empty, but any other text is
// passed on as typed, untrimmed.
void THResourcesViewerForm::QuickSearchRun() {
    if (!Connected()) return;
    const QString text = QuickSearchEdit->text();
    if (!text.trimmed().isEmpty()) {
        LoadEmployees(QuickSearchQuery(text));
        return;
    }
    // Emptied: back to what the navigator found, or to the empty list before any search.
    const host::TSearchQuery& last = THResourcesNavigatorForm::LastSearch();
    // An empty SQL means the navigator has not searched yet. Closing the dataset then restores the
    // starting state, and the status line shows its hint again.
    if (!last.SQL.isEmpty())
        LoadEmployees(last);
    else
        DM().EmployeeZQ->Close();
}

// A missing connection object counts as not connected, so callers need no null check of their own.
bool THResourcesViewerForm::Connected() const {
    const db::TZConnection* connection = DM().ZConnection();
    return connection && connection->Connected();
}

void THResourcesViewerForm::UpdateStatus() {
    const db::TDataSet& employees = *DM().EmployeeZQ;
    // Until the first search the list is empty by design; say how to fill it.
    StatusLabel->setText(employees.Active() ? QStringLiteral("Zaposlenih: %1").arg(employees.RecordCount())
                                            : QStringLiteral("Pritisnite „Traži“ za prikaz zaposlenih."));
}

// A row can be appended only to an open dataset, so one that no search has opened is opened first.
// The new row then goes through the same edit command as an existing one.
void THResourcesViewerForm::EmployeeAddExecute() {
    db::TZQuery& employees = *DM().EmployeeZQ;
    if (!employees.Active()) employees.Open();
    employees.Append();
    ActionList->Execute(EmployeeEdit);
}

void THResourcesViewerForm::EmployeeEditExecute() {
    const db::TZQuery& employees = *DM().EmployeeZQ;
    // Ctrl+Enter or a double-click can come before any search or on an empty result; there is then
    // no row for the detail form to show.
    if (!employees.Active() || employees.RowCount() == 0) return;
    ShowEmployeeDetail();
}

void THResourcesViewerForm::EmployeeDeleteExecute() { DeleteEmployee(DM()); }

void THResourcesViewerForm::TransportZonesExecute() { ShowTransportZones(this); }

void THResourcesViewerForm::ServiceReportExecute() { ShowServiceReport(this); }

void THResourcesViewerForm::JubileeReportExecute() { ShowJubileeReport(this); }

void THResourcesViewerForm::EmployeeOptionsExecute() {
    auto* form = new TOptionsForm(this);
    form->exec();
}

void THResourcesViewerForm::ExportCSVExecute() { ExportGridCsv(*DBG, this, QStringLiteral("zaposleni.csv")); }

void THResourcesViewerForm::ExportXLSXExecute() {
    ExportGridXlsx(*DBG, this, QStringLiteral("zaposleni.xlsx"), QStringLiteral("Zaposleni"));
}

void THResourcesViewerForm::ImportCSVExecute() { ShowImportWizard(this); }

void THResourcesViewerForm::PrintListExecute() {
    // Nothing follows "header:" because the list passes no description of its search to the print.
    PrintThroughConsole(DBG, QStringLiteral("title:Spisak zaposlenih;header:"));
}

void THResourcesViewerForm::DBGDblClick() {
    TCustomViewerForm::DBGDblClick();
    // The grid reports only double-clicks on data cells: a title never gets here.
    if (OnRowDblClick) {
        // Where OnRowDblClick is set it replaces editing: the double-click calls it and the detail
        // form stays closed.
        OnRowDblClick();
        return;
    }
    ActionList->Execute(EmployeeEdit);
}

void THResourcesViewerForm::ColumnsVisibilityExecute() {
    TCustomViewerForm::ColumnsVisibilityExecute();
    // While the option hides the column the choice shows it unticked: that is no choice of the user's.
    const int column = DBG->ColumnIndexOf(QLatin1String(kWorkingYears));
    // The tick is taken over only while the option is on. With the option off the column is hidden
    // anyway, and storing that would lose a choice to see it once the option returns.
    if (column >= 0 && DM().CalculateWorkingYearsOption()) FWorkingYearsChosen = DBG->Column(column).Visible;
    // Follows the user's dialog, so a tick given while the option is off is undone in the grid at
    // once.
    ApplyWorkingYearsOption();
    SaveListSettings();
}

// Visible only when the option is on and the user wants the column. Switching the option off hides
// it but leaves the choice alone, so switching it on again brings the column back.
void THResourcesViewerForm::ApplyWorkingYearsOption() {
    const int column = DBG->ColumnIndexOf(QLatin1String(kWorkingYears));
    if (column < 0) return;
    DBG->SetColumnVisible(column, DM().CalculateWorkingYearsOption() && FWorkingYearsChosen);
}

void THResourcesViewerForm::LoadListSettings() {
    if (!Connected()) return;
    const host::TDBIniFile ini = ListSettingsStore();
    // The grid may show the option's state; without a stored value the choice stays as it is.
    const int column = DBG->ColumnIndexOf(QLatin1String(kWorkingYears));
    // Puts the user's choice in the column before loading, so that if nothing is stored the line
    // after the load reads back the same choice and not the option's hidden state.
    if (column >= 0) DBG->Column(column).Visible = FWorkingYearsChosen;
    LoadListColumns(*DBG, ini, ListSettingsSection(FListName));
    if (column >= 0) FWorkingYearsChosen = DBG->Column(column).Visible;
    // Set only after a complete load. Without a connection, or after an exception, it stays false:
    // the next showing tries again, and hiding the list does not overwrite stored settings with
    // defaults.
    FSettingsLoaded = true;
}

void THResourcesViewerForm::SaveListSettings() {
    if (!Connected()) return;
    host::TDBIniFile ini = ListSettingsStore();
    // The callback supplies the visibility to store. For the years-of-service column that is the
    // user's choice even while the option hides it; other columns are stored as the grid shows
    // them.
    SaveListColumns(*DBG, ini, ListSettingsSection(FListName), [this](const widgets::TColumn& column) {
        return column.FieldName == QLatin1String(kWorkingYears) ? FWorkingYearsChosen : column.Visible;
    });
}

void THResourcesViewerForm::showEvent(QShowEvent* event) {
    TCustomViewerForm::showEvent(event);
    // The settings are loaded once, on the first showing that succeeds. Later showings keep the
    // columns as the user left them.
    if (!FSettingsLoaded) host::RunGuarded([this] { LoadListSettings(); });
    // Repeated at each showing, because the option may have changed while the list was hidden, and
    // also needed after loading, which sets the column by the choice alone.
    ApplyWorkingYearsOption();
}

// Saves the columns before the list disappears, but only if they were loaded earlier. The guard
// keeps a failed save from stopping the base class's handling of the event.
void THResourcesViewerForm::hideEvent(QHideEvent* event) {
    // Widths change by dragging, with no command to hang the save on.
    if (FSettingsLoaded) host::RunGuarded([this] { SaveListSettings(); });
    TCustomViewerForm::hideEvent(event);
}

}  // namespace ovintra::hresources
