#pragma once

// Saves the dialogs that open while it is installed (such as the employee
// detail form that --open-employee opens) as PNG files, then closes them:
// a dialog with a page control (QTabWidget "PageControl") as one file per page
// the user can open, FILE-<page>.png, any other dialog as FILE-<dialog>.png;
// each described as the screen state describes dialogs (ScreenState.h).

#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QDialog;

namespace ovintra::console {

class TFormCapture : public QObject {
    Q_OBJECT

public:
    // pngFile names the console's screenshot; page files are named after it.
    explicit TFormCapture(const QString& pngFile, QObject* parent = nullptr);
    ~TFormCapture() override;

    const QStringList& SavedFiles() const { return saved_; }
    const QStringList& Errors() const { return errors_; }
    // DescribeDialog of each dialog saved, in the order they opened.
    const QJsonArray& Dialogs() const { return dialogs_; }
    // The file for one page or dialog name.
    QString FileFor(const QString& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Capture(QDialog* dialog);
    void Save(QWidget* widget, const QString& name);

    QString base_;
    QStringList saved_;
    QStringList errors_;
    QJsonArray dialogs_;
};

}  // namespace ovintra::console
