/*
 * Gathers the facts about an error into a report, shows it with a field for the user's
 * description, and saves it as text. Collect takes a snapshot of the program once; the dialog
 * keeps it unchanged and merges the typed description into a copy whenever the report is needed.
 * The preview and the saved file both come from ReportText, so they show the same content.
 */
#include "core/ui/buggerfrm.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QSysInfo>
#include <QWidget>

#include "core/appidentity.h"
#include "core/commandrunner.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "ui_buggerfrm.h"

namespace {
// "Caption (ClassName objectName)", leaving out what is empty.
QString describe(const QWidget* w, const QString& caption)
{
    // Qt returns null when no window of this program is active or no widget has the focus.
    if (!w)
        return QStringLiteral("(无)");
    // The meta object is virtual, so this names the actual class of the widget and not just
    // QWidget.
    QString id = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        id += QLatin1Char(' ') + w->objectName();
    return caption.isEmpty() ? id : QStringLiteral("%1 (%2)").arg(caption, id);
}

// Brings line ends to "\n". The pair must be replaced first: otherwise "a\r\nb" would turn into
// "a\n\nb", with an empty line added.
QString oneBlock(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
}  // namespace

// Must run before any error box is shown, since the active window and the focus are read at this
// moment. The description stays empty until the dialog adds it.
TBugReport TBugReport::Collect(const QString& errorClass, const QString& errorText, const QString& company)
{
    TBugReport r;
    r.Product = AppIdentity::ProductName;
    r.Version = AppIdentity::instance().versionLine() + QStringLiteral(", ") + AppIdentity::EditionCode;
    r.System = QStringLiteral("%1 (%2, %3 %4)")
                   .arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture(), QSysInfo::kernelType(),
                        QSysInfo::kernelVersion());
    r.Company = company;
    const QWidget* window = QApplication::activeWindow();
    r.ActiveForm = describe(window, window ? window->windowTitle() : QString());
    const QWidget* control = QApplication::focusWidget();
    r.ActiveControl = describe(control, QString());
    r.ErrorClass = errorClass;
    r.ErrorText = errorText;
    r.Time = QDateTime::currentDateTime();
    return r;
}

QString TBugReport::ClassOf(const std::exception& error)
{
    return ErrorClassName(error);
}

QString TBugReport::Text() const
{
    QString t;
    // The labels are narrow literals holding UTF-8, hence fromUtf8 and not a Latin-1 conversion.
    auto line = [&t](const char* label, const QString& value) {
        t += QString::fromUtf8(label) + QStringLiteral(": ") + value + QLatin1Char('\n');
    };
    line("产品", Product);
    line("版本", Version);
    line("操作系统", System);
    line("公司", Company);
    line("活动窗口", ActiveForm);
    line("活动控件", ActiveControl);
    line("错误类别", ErrorClass);
    line("时间", FormatDateTime(Time));
    // These two texts may span several lines, so they come last, each below its own label, and
    // cannot be mixed up with the one-line items.
    t += QStringLiteral("错误信息:\n") + oneBlock(ErrorText) + QLatin1Char('\n');
    t += QStringLiteral("问题描述:\n") + oneBlock(Description) + QLatin1Char('\n');
    return t;
}

// Collect is evaluated as an argument of the delegated constructor, before the QDialog base
// exists.
TBuggerFrm::TBuggerFrm(const QString& errorClass, const QString& errorText, const QString& company, QWidget* parent)
    : TBuggerFrm(TBugReport::Collect(errorClass, errorText, company), parent)
{
}

TBuggerFrm::TBuggerFrm(const TBugReport& report, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TBuggerFrm>()), m_report(report)
{
    ui->setupUi(this);
    connect(ui->memDescription1, &QPlainTextEdit::textChanged, this, &TBuggerFrm::DescriptionChange);
    ConnectCommand(ui->btnSave1, &QPushButton::clicked, this, &TBuggerFrm::SaveClick);
    connect(ui->CloseBtn1, &QPushButton::clicked, this, &QDialog::reject);
    // No textChanged has been emitted yet, so the preview is filled once by hand.
    DescriptionChange();
}

TBuggerFrm::~TBuggerFrm() = default;

void TBuggerFrm::Execute(const TBugReport& report, QWidget* parent)
{
    TBuggerFrm frm(report, parent);
    ExecModal(&frm);
}

// Works on a copy, so editing the description never alters the collected facts, such as the time
// of the error.
TBugReport TBuggerFrm::Report() const
{
    TBugReport r = m_report;
    r.Description = ui->memDescription1->toPlainText();
    return r;
}

void TBuggerFrm::DescriptionChange()
{
    ui->memReport1->setPlainText(ReportText());
}

bool TBuggerFrm::SaveReport(const QString& fileName)
{
    // Written aside and renamed: a failed save never leaves half a report.
    QSaveFile file(fileName);
    const QByteArray bytes = ReportText().toUtf8();
    // The steps run in order and stop at the first failure. A short write counts as one, for
    // instance on a full disk. Only commit puts the new file in place; without it the QSaveFile
    // destructor discards the temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        ShowInfo(
            QStringLiteral("保存报告失败:\r\n%1\r\n%2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
        return false;
    }
    ShowInfo(QStringLiteral("报告已保存到:\r\n%1\r\n请将这个文件发送给我们, 我们会尽快处理并与您联系, 谢谢!")
                 .arg(QDir::toNativeSeparators(fileName)));
    return true;
}

void TBuggerFrm::SaveClick()
{
    // The name carries the time of the error, not of the saving: a report of 5 March 2024,
    // 14:07:09 suggests "bugreport-20240305-140709.txt", and a second attempt suggests it again.
    const QString suggested =
        QDir::homePath() +
        QStringLiteral("/bugreport-%1.txt").arg(m_report.Time.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral("保存报告"), suggested,
                                                          QStringLiteral("文本文件 (*.txt);;所有文件 (*)"));
    // An empty name means the file dialog was cancelled. After that, or after a failed save, this
    // dialog stays open with the description intact, so the user can choose another place.
    if (!fileName.isEmpty() && SaveReport(fileName))
        accept();
}
