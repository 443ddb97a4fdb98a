#pragma once
#include <QDateTime>
#include <QDialog>
#include <exception>
#include <memory>

namespace Ui {
class TBuggerFrm;
}

// What an error report holds.
struct TBugReport {
    QString Product;
    QString Version;
    QString System;
    QString Company;
    QString ActiveForm;
    QString ActiveControl;
    QString ErrorClass;
    QString ErrorText;
    QDateTime Time;
    QString Description;

    // Fills everything but the description from the running program: the
    // identity texts, the operating system, the active window and the
    // control with the focus, and the current time.
    static TBugReport Collect(const QString& errorClass, const QString& errorText, const QString& company);
    // The class name an error is reported under.
    static QString ClassOf(const std::exception& error);
    // The report as plain text, one item per line ("\n").
    QString Text() const;
};

// Shows what would be reported and lets the user add a description and
// save it all to a text file. No service is reachable, so nothing is sent.
class TBuggerFrm : public QDialog {
    Q_OBJECT
public:
    // Collects the report at once, so the active window is the one where
    // the error happened, not this dialog.
    TBuggerFrm(const QString& errorClass, const QString& errorText, const QString& company, QWidget* parent = nullptr);
    // A report collected earlier: before the error box took the focus.
    explicit TBuggerFrm(const TBugReport& report, QWidget* parent = nullptr);
    ~TBuggerFrm() override;

    static void Execute(const TBugReport& report, QWidget* parent = nullptr);

    TBugReport Report() const;
    QString ReportText() const { return Report().Text(); }
    // Writes the report as UTF-8; false (after a message) when it fails.
    bool SaveReport(const QString& fileName);

private Q_SLOTS:
    void SaveClick();
    void DescriptionChange();

private:
    std::unique_ptr<Ui::TBuggerFrm> ui;
    TBugReport m_report;
};
