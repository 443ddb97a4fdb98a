#include "maintenance/frmbackup.h"

#include <QApplication>
#include <QButtonGroup>
#include <QRadioButton>

#include "core/commandrunner.h"
#include "core/errors.h"
#include "core/filedialogs.h"
#include "core/messages.h"
#include "core/ui/helpviewer.h"
#include "core/ui/modaldialog.h"
#include "ui_frmbackup.h"

namespace {
// A backup or restore of a large database takes a while.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

TFrmBackup::TFrmBackup(TDatabase& db, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFrmBackup>()), m_schedule(new QButtonGroup(this)), m_backup(db)
{
    ui->setupUi(this);
    const QList<QRadioButton*> entries{ui->rbSchedule0, ui->rbSchedule1, ui->rbSchedule2, ui->rbSchedule3};
    for (int i = 0; i < entries.size(); ++i)
        m_schedule->addButton(entries.at(i), i);

    const TBackup::Settings s = m_backup.Load();
    if (QAbstractButton* b = m_schedule->button(s.TypeId))
        b->setChecked(true);
    ui->edtBackDir1->setText(s.BackDir);

    const auto command = [this](void (TFrmBackup::*cmd)()) {
        return [this, cmd] { CommandRunner::run([this, cmd] { (this->*cmd)(); }); };
    };
    connect(ui->SpeedButton1, &QToolButton::clicked, this, command(&TFrmBackup::SpeedButton1Click));
    connect(ui->btnBackup1, &QPushButton::clicked, this, command(&TFrmBackup::BackupClick));
    connect(ui->btnRestore1, &QPushButton::clicked, this, command(&TFrmBackup::RestoreClick));
    connect(ui->OkBtn1, &QPushButton::clicked, this, command(&TFrmBackup::accept));
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn1, &QPushButton::clicked, this,
            [] { CommandRunner::run([] { HelpViewer::Open(QStringLiteral("备份")); }); });
}

TFrmBackup::~TFrmBackup() = default;

bool TFrmBackup::EditBackupSettings(TDatabase& db, QWidget* parent, std::function<void()> afterRestore)
{
    TFrmBackup dlg(db, parent);
    dlg.OnRestored = std::move(afterRestore);
    return ExecModal(&dlg) == QDialog::Accepted;
}

QString TFrmBackup::startFolder() const
{
    return TBackup::FolderOrDefault(ui->edtBackDir1->text());
}

void TFrmBackup::SpeedButton1Click()
{
    const QString folder = FileDialogs::ask({FileKind::Folder, QStringLiteral("选择目录"), ui->edtBackDir1->text()});
    if (!folder.isEmpty())
        ui->edtBackDir1->setText(TBackup::WithTrailingSeparator(folder));
}

void TFrmBackup::BackupClick()
{
    const QString file = FileDialogs::ask(
        {FileKind::Save, QStringLiteral("备份"), startFolder(), kFilter, QStringLiteral("bak")});
    if (!file.isEmpty())
        BackupToFile(file);
}

void TFrmBackup::RestoreClick()
{
    const QString file = FileDialogs::ask(
        {FileKind::Open, QStringLiteral("恢复"), startFolder(), kFilter, QStringLiteral("bak")});
    if (file.isEmpty())
        return;
    // A warning with OK and Cancel, like the deletion question.
    if (!Messages::show(MsgKind::ConfirmDelete, QStringLiteral("\r\n您确定要进行数据恢复操作吗?\t")))
        return;
    RestoreFromFile(file);
}

void TFrmBackup::BackupToFile(const QString& file)
{
    report([&] { m_backup.BackupTo(file); }, QStringLiteral("\r\n备份操作执行成功!"));
}

void TFrmBackup::RestoreFromFile(const QString& file)
{
    if (report([&] { m_backup.RestoreFrom(file); }, QStringLiteral("\r\n恢复操作执行成功!")) && OnRestored)
        OnRestored();
}

bool TFrmBackup::report(const std::function<void()>& run, const QString& success)
{
    try {
        WaitCursor wait;
        run();
    } catch (const AgencyError& e) {
        ShowMessage(QStringLiteral("\r\n") + e.message());
        return false;
    }
    ShowMessage(success);
    return true;
}

void TFrmBackup::accept()
{
    try {
        m_backup.Save(m_schedule->checkedId() < 0 ? 0 : m_schedule->checkedId(), ui->edtBackDir1->text());
    } catch (const AgencyError& e) {
        // Told, and the dialog stays with what was entered.
        ShowInfo(e.message());
        return;
    }
    QDialog::accept();
}
