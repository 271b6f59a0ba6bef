#pragma once

// "Uvoz iz CSV": the list's wizard over the employee import. The user chooses
// the file, sees its first rows and how its columns were matched (and may leave
// an unknown column out), runs the dry run and sees its problems in a grid, and
// imports; a long run shows its progress and can be stopped, storing nothing,
// until it commits: then it says it is saving and the stop is off.

#include "platform/Export.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace ovintra::hresources {

class TEmployeeImport;
struct TImportSummary;
enum class TImportStage;

class OV_EXPORT TImportWizard : public QDialog {
    Q_OBJECT

public:
    explicit TImportWizard(QWidget* parent = nullptr);
    ~TImportWizard() override;

    enum TPage { FilePage, PreviewPage, CheckPage };

    QStackedWidget* Pages;
    QLineEdit* FileEdit;
    QPushButton* BrowseButton;
    QLabel* FileInfoLabel;
    QTableWidget* PreviewGrid;
    QTableWidget* ColumnsGrid;
    QLabel* SummaryLabel;
    QTableWidget* ProblemsGrid;
    QPushButton* SaveProblemsButton;
    QProgressBar* ProgressBar;
    QPushButton* BackButton;
    QPushButton* NextButton;
    QPushButton* ImportButton;
    QPushButton* CancelButton;

    // Whether the last real run stored the file.
    bool Imported() const { return FImported; }

    void BrowseButtonClick();
    void BackButtonClick();
    void NextButtonClick();
    void ImportButtonClick();
    void CancelButtonClick();
    void SaveProblemsButtonClick();

protected:
    void reject() override;

private:
    void ReadFile();
    void ShowPreview();
    void RunImport(bool dryRun);
    void ShowSummary(const TImportSummary& summary);
    bool Progress(TImportStage stage, int done, int total);
    void UpdateButtons();

    std::unique_ptr<TEmployeeImport> FImport;
    std::unique_ptr<TImportSummary> FSummary;
    bool FRunning = false;
    bool FDryRun = true;
    bool FSaving = false;  // committing: a stop is no longer possible
    bool FCancelRequested = false;
    bool FImported = false;
};

// Shows the wizard; after a stored import the list shows its search again.
OV_EXPORT void ShowImportWizard(QWidget* owner);

}  // namespace ovintra::hresources
