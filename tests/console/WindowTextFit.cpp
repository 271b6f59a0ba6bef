// Every window the console and the personnel module open shows its texts whole,
// as the user sees them in the Serbian locale: the window's title (a window
// manager elides a title wider than the window), the buttons, the check boxes,
// the pages' tabs, the grids' column titles and the items of every pick list's
// drop-down.

#include "TestDatabase.h"
#include "console/Console.h"
#include "console/DatabaseSetup.h"
#include "console/MainWindow.h"
#include "console/ShortcutPress.h"
#include "host/Hooks.h"
#include "host/Localization.h"
#include "host/MessageBoxes.h"
#include "host/Mnemonics.h"
#include "host/TValueListEditor.h"
#include "platform/widgets/TextFit.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <map>

using namespace ovintra;
using namespace ovintra::console;

namespace {

// A text of its own: a module's literal texts go when the module is unloaded.
QString Own(const QString& text) { return QString(text.constData(), text.size()); }

// A text drawn in `has` pixels that needs `needs`.
struct Misfit {
    Misfit(const QString& where, const QString& text, int needs, int has)
        : where(Own(where)), text(Own(text)), needs(needs), has(has) {}
    QString where, text;
    int needs = 0, has = 0;
};

QString Where(const QWidget& widget) {
    return widget.window()->objectName() + "/" +
           (widget.objectName().isEmpty() ? QString(widget.metaObject()->className()) : widget.objectName());
}

// Texts as Qt draws them on buttons: without the '&' of the mnemonic (a tool
// button also drops a trailing "...").
QString Drawn(const QString& text) { return host::WithoutMnemonic(text); }

class TextFit {
public:
    const std::vector<Misfit>& Misfits() const { return misfits_; }

    // The window as it shows now, every page of its page controls in turn.
    void CheckWindow(QWidget& window) {
        CheckTitle(window);
        CheckVisible(window);
        for (QTabWidget* pages : window.findChildren<QTabWidget*>()) {
            if (!pages->isVisible()) continue;
            const int current = pages->currentIndex();
            for (int i = 0; i < pages->count(); ++i) {
                if (!pages->isTabEnabled(i)) continue;
                pages->setCurrentIndex(i);
                QApplication::processEvents();
                CheckVisible(*pages->widget(i));
            }
            pages->setCurrentIndex(current);
        }
        for (QComboBox* combo : window.findChildren<QComboBox*>()) CheckPopup(*combo);
        for (host::TValueListEditor* values : window.findChildren<host::TValueListEditor*>())
            if (values->isVisible()) CheckValuePickLists(*values);
    }

    // Each value's drop-down, opened as the user opens it by editing the value.
    void CheckValuePickLists(host::TValueListEditor& values) {
        for (const QString& key : values.Keys()) {
            if (values.ItemProps(key).PickList.isEmpty()) continue;
            const QModelIndex cell = values.model()->index(values.RowOf(key), 1);
            values.setCurrentIndex(cell);
            if (!values.indexWidget(cell)) values.edit(cell);
            QApplication::processEvents();
            auto* combo = qobject_cast<QComboBox*>(values.indexWidget(cell));
            if (!combo) {
                misfits_.push_back({Where(values) + " " + key, "no drop-down", 0, 0});
                continue;
            }
            CheckPopup(*combo);
            emit values.itemDelegate()->closeEditor(combo, QAbstractItemDelegate::RevertModelCache);
            QApplication::processEvents();
        }
    }

    // A pick list's drop-down holds each item whole (a combo box in a grid cell or
    // a value list is made when the cell is edited: the test opens those itself).
    void CheckPopup(QComboBox& combo) {
        if (combo.count() == 0 || !combo.isEnabled()) return;
        combo.showPopup();
        QApplication::processEvents();
        QAbstractItemView* view = combo.view();
        int widest = 0;
        QString text;
        for (int i = 0; i < combo.count(); ++i) {
            const int width = view->sizeHintForIndex(combo.model()->index(i, combo.modelColumn())).width();
            if (width > widest) {
                widest = width;
                text = combo.itemText(i);
            }
        }
        if (view->viewport()->width() < widest)
            misfits_.push_back({Where(combo) + " drop-down", text, widest, view->viewport()->width()});
        combo.hidePopup();
    }

private:
    void Add(const QWidget& widget, const QString& text, int needs, int has) {
        if (needs > has) misfits_.push_back({Where(widget), text, needs, has});
    }

    // Room for the title in a title bar's bold font beside the window's icon and three buttons.
    void CheckTitle(const QWidget& window) {
        const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
        Add(window, window.windowTitle(), int(title.horizontalAdvance(window.windowTitle()) * 1.1) + 6 * title.height(),
            window.width());
    }

    void CheckVisible(QWidget& root) {
        QList<QWidget*> widgets = root.findChildren<QWidget*>();
        for (QWidget* widget : widgets) {
            if (!widget->isVisible() || widget->width() <= 0) continue;
            if (auto* push = qobject_cast<QPushButton*>(widget))
                CheckPushButton(*push);
            else if (auto* tool = qobject_cast<QToolButton*>(widget))
                CheckToolButton(*tool);
            else if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget))
                CheckIndicatorButton(*static_cast<QAbstractButton*>(widget));
            else if (auto* tabs = qobject_cast<QTabBar*>(widget))
                CheckTabs(*tabs);
            else if (auto* header = qobject_cast<QHeaderView*>(widget))
                CheckHeader(*header);
            else if (auto* label = qobject_cast<QLabel*>(widget);
                     label && !label->wordWrap() && label->pixmap().isNull() && !label->text().isEmpty() &&
                     !label->text().contains('<'))
                Add(*label, label->text(), label->sizeHint().width(), label->width());
            else if (auto* group = qobject_cast<QGroupBox*>(widget))
                Add(*group, group->title(), group->fontMetrics().horizontalAdvance(Drawn(group->title())),
                    group->width());
        }
    }

    void CheckPushButton(QPushButton& button) {
        const QString text = Drawn(button.text());
        if (text.isEmpty()) return;
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = button.text();
        option.icon = button.icon();
        option.iconSize = button.iconSize();
        option.features = button.isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
        const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
        const int icon = button.icon().isNull() ? 0 : button.iconSize().width() + 4;
        Add(button, text, button.fontMetrics().horizontalAdvance(text) + icon, contents.width());
    }

    void CheckToolButton(QToolButton& button) {
        if (button.toolButtonStyle() == Qt::ToolButtonIconOnly || button.text().isEmpty()) return;
        if (qobject_cast<QTabBar*>(button.parentWidget())) return;  // a tab bar's scroll arrow
        Add(button, button.text(), button.sizeHint().width(), button.width());
    }

    void CheckIndicatorButton(QAbstractButton& button) {
        if (button.text().isEmpty()) return;
        Add(button, button.text(), button.sizeHint().width(), button.width());
    }

    void CheckTabs(QTabBar& tabs) {
        const int space = tabs.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &tabs);
        for (int i = 0; i < tabs.count(); ++i) {
            const QString text = Drawn(tabs.tabText(i));
            const int icon = tabs.tabIcon(i).isNull() ? 0 : tabs.iconSize().width() + 4;
            Add(tabs, text, tabs.fontMetrics().horizontalAdvance(text) + icon + space / 2, tabs.tabRect(i).width());
        }
    }

    void CheckHeader(QHeaderView& header) {
        if (header.orientation() != Qt::Horizontal || !header.model()) return;
        const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        const bool wraps = (int(header.defaultAlignment()) & Qt::TextWordWrap) != 0;
        for (int logical = 0; logical < header.count(); ++logical) {
            if (header.isSectionHidden(logical) || header.sectionSize(logical) == 0) continue;
            const QString text = header.model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
            const int room = header.sectionSize(logical) - 2 * margin;
            if (wraps) {
                // A title that wraps fits when its lines do, each word whole, in the header's height.
                const QRect lines = header.fontMetrics().boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, text);
                if (lines.width() > room || lines.height() + 2 > header.height())
                    misfits_.push_back({Where(header), text, lines.width(), room});
                continue;
            }
            // The sort arrow takes its room beside the title of the column the rows are sorted by.
            const bool sorted = header.isSortIndicatorShown() && header.sortIndicatorSection() == logical;
            const int arrow = sorted ? header.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header) : 0;
            Add(header, text, header.fontMetrics().horizontalAdvance(text) + 2 * margin + arrow,
                header.sectionSize(logical));
        }
    }

    std::vector<Misfit> misfits_;
};

// Checks each window as it comes up, lets the test open what it holds, then
// closes it; windows opened from a window are checked in turn (to the depth given).
class WindowVisitor : public QObject {
public:
    using Explore = std::function<void(QWidget& window, WindowVisitor& visitor)>;

    WindowVisitor(TextFit& fit) : fit_(fit) { qApp->installEventFilter(this); }
    ~WindowVisitor() override { qApp->removeEventFilter(this); }

    // Run on the window of that object name before it closes.
    std::map<QString, Explore> explore;
    QStringList visited;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || !window || !window->isWindow() || !qobject_cast<QDialog*>(window) ||
            window->property("textFitVisited").toBool())
            return false;
        window->setProperty("textFitVisited", true);
        QPointer<QWidget> guard(window);
        QTimer::singleShot(0, this, [this, guard] {
            if (guard) Visit(*guard);
        });
        return false;
    }

    // Clicks each enabled button of the window whose caption says it opens a window ("…").
    void OpenEachWindowOf(QWidget& window) {
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            const QString text = button->text();
            if (!button->isEnabled() || !(text.endsWith("...") || text.endsWith(QStringLiteral("…")))) continue;
            // On another page: its page shows first, as the user would have it.
            for (QTabWidget* pages : window.findChildren<QTabWidget*>())
                for (int i = 0; i < pages->count(); ++i)
                    if (pages->widget(i)->isAncestorOf(button)) pages->setCurrentIndex(i);
            QApplication::processEvents();
            button->click();
            QApplication::processEvents();
        }
    }

private:
    void Visit(QWidget& window) {
        const QString name = window.objectName().isEmpty() ? window.windowTitle() : window.objectName();
        visited << Own(name);
        ++depth_;
        const auto back = qScopeGuard([this] { --depth_; });
        QApplication::processEvents();
        fit_.CheckWindow(window);
        if (auto it = explore.find(window.objectName()); it != explore.end())
            it->second(window, *this);
        else if (depth_ == 0)
            OpenEachWindowOf(window);  // the windows a window of the console opens, one level down
        if (auto* dialog = qobject_cast<QDialog*>(&window))
            dialog->reject();
        else
            window.close();
    }

    TextFit& fit_;
    int depth_ = -1;  // 0 in a window opened from the main window
};

std::string Report(const std::vector<Misfit>& misfits) {
    QString text;
    for (const Misfit& m : misfits)
        text += QStringLiteral("%1 \"%2\": needs %3 px, has %4\n").arg(m.where, m.text).arg(m.needs).arg(m.has);
    return text.toStdString();
}

}  // namespace

class WindowTextFit : public ::testing::TestWithParam<double> {};

// At the platform's font and at a larger desktop font.
TEST_P(WindowTextFit, EveryWindowOfTheConsoleAndTheModuleShowsItsTextsWhole) {
    // As the console starts.
    ASSERT_TRUE(host::InstallSerbianLocale());
    widgets::FitWindowsAsTheyShow();
    const QFont original = QApplication::font();
    QFont font = original;
    font.setPointSizeF(original.pointSizeF() * GetParam());
    QApplication::setFont(font);
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(original); });
    const QString modules = qEnvironmentVariable("OVINTRA_MODULE_DIR");
    ASSERT_FALSE(modules.isEmpty());
    QTemporaryDir dir;
    // Boxes answered as an off-screen console answers them: OK, or the answer that changes nothing.
    host::TScopedHook<host::TMessageBoxHook> boxes(host::SetMessageBoxHook, [](const host::TMessageBoxRequest& box) {
        return box.buttons == host::TMsgDlgButtons::OK ? host::TModalResult::OK : host::TModalResult::No;
    });

    auto console = host::MakeIntf<TConsole>(OpenConsoleDatabase({"sqlite:" + dir.filePath("demo.db")}));
    console->Security().Connect();
    console->Loader().LoadFolder(modules, console.get());
    ASSERT_FALSE(console->Loader().Modules().empty());
    TextFit fit;
    QStringList visited;
    {
        TMainWindow window(*console);
        window.resize(1280, 800);
        window.show();
        window.AddLoadedModules();
        QApplication::processEvents();
        ASSERT_EQ(PressShortcut(window, QKeySequence(Qt::Key_F5)), TShortcutResult::Ran);
        QApplication::processEvents();
        fit.CheckWindow(window);
        // Sorted by each column in turn, its title beside the sort arrow.
        if (auto* list = qobject_cast<QTableView*>(console->GetActiveGrid())) {
            QHeaderView* titles = list->horizontalHeader();
            for (int visual = 0; visual < titles->count(); ++visual) {
                const int logical = titles->logicalIndex(visual);
                if (titles->isSectionHidden(logical)) continue;
                emit titles->sectionClicked(logical);
                QApplication::processEvents();
                fit.CheckWindow(window);
            }
        }

        WindowVisitor visitor(fit);
        // The employee's form: the windows its buttons open.
        visitor.explore["HResourcesDetailForm"] = [](QWidget& form, WindowVisitor& v) { v.OpenEachWindowOf(form); };
        // Each command of the module and the console that opens a window, but the deletion.
        QList<QAction*> commands;
        for (QToolBar* bar : window.findChildren<QToolBar*>()) commands += bar->actions();
        for (QAction* menu : window.menuBar()->actions())
            if (menu->menu()) commands += menu->menu()->actions();
        QSet<QAction*> done;
        for (QAction* command : commands) {
            if (done.contains(command) || command->isSeparator() || command->menu() || !command->isEnabled()) continue;
            done.insert(command);
            const QString name = command->objectName();
            if (name == "EmployeeDelete" || name == "ExitAction") continue;
            command->trigger();
            QApplication::processEvents();
        }
        visited = visitor.visited;
        window.DetachModules();
    }
    console->Shutdown();
    for (const char* window :
         {"TColumnsVisibilityForm", "HResourcesDetailForm", "EmployeePreviousWorkingForm", "ServiceReportForm",
          "JubileeReportForm", "ImportWizard", "DeletedEmployeesForm", "PrintWizardForm", "PrintPreviewDialog",
          "OptionsDialog", "TGetEmployeeForm", "Otvori zaposlenog"})
        EXPECT_TRUE(visited.contains(window)) << window << " not opened: " << visited.join(", ").toStdString();
    EXPECT_TRUE(fit.Misfits().empty()) << Report(fit.Misfits());
}

INSTANTIATE_TEST_SUITE_P(Fonts, WindowTextFit, ::testing::Values(1.0, 1.3),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return info.param == 1.0 ? std::string("PlatformFont") : std::string("LargerFont");
                         });
