/*
 * Implements the wizard window that connects to a PostgreSQL server and then either installs or
 * uninstalls the database there, or saves a workstation's connection settings and starts the main
 * program. The constructor loads the script and the settings; connectServer copies the edits into
 * m_settings and opens m_db, which install and uninstall need. The two radio buttons choose the
 * role, and UpdateButtons turns role and connection state into what is enabled. The slots go
 * through CommandRunner::run, so the workers may throw.
 */
#include "wizard/mainfrm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSvgRenderer>

#include "core/commandrunner.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/pgservice.h"
#include "ui_mainfrm.h"
#include "wizard/serversetup.h"

namespace Wizard {

namespace {
// The wait cursor while the server answers; restored before any message.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair
    // to a scope restores the cursor when an exception leaves it too, and copying is forbidden
    // because a copy would restore twice.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// An empty port is valid and means the default one. "5432" passes, while "0", "65536" and "abc"
// are refused.
bool validPort(const QString& port)
{
    if (port.isEmpty())
        return true;
    bool ok = false;
    const int n = port.toInt(&ok, 10);
    return ok && n > 0 && n <= 65535;
}

const QString kScriptMissing = QStringLiteral("exf脚本文件不存在");
}  // namespace

TPlaces TPlaces::OfThisProgram()
{
    TPlaces p;
    p.exeFolder = QCoreApplication::applicationDirPath();
    // The script is looked for by the program's own base name as well, so renaming the executable
    // changes the candidates.
    p.scriptFiles = TWizardScript::Candidates(p.exeFolder,
                                              QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    p.dataFolder = Paths::ProgramFolder();
    return p;
}

TmainFrm::TmainFrm(const TPlaces& places, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::WizardMainFrm>()), m_places(places)
{
    setObjectName(QStringLiteral("TmainFrm"));
    ui->setupUi(this);
    setWindowTitle(Title);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    QSvgRenderer logo(QStringLiteral(":/wizard/wizardlogo.svg"));
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    {
        // The painter must be finished before the pixmap is used, hence the inner block.
        QPainter painter(&picture);
        logo.render(&painter);
    }
    ui->Image1->setPixmap(picture);

    // toggled fires both for the button that goes on and for the one that goes off; reacting to
    // the first alone runs one handler per change.
    connect(ui->RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            CommandRunner::run([this] { RadioButton1Click(); });
    });
    connect(ui->RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            CommandRunner::run([this] { RadioButton2Click(); });
    });
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TmainFrm::BitBtn2Click);
    connect(ui->btnSetup1, &QPushButton::clicked, this, &TmainFrm::btnSetup1Click);
    connect(ui->btnDetach1, &QPushButton::clicked, this, &TmainFrm::btnDetach1Click);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TmainFrm::BitBtn1Click);

    adjustSize();
    // Centres the window: on a free area of 1920 by 1080 at the origin the centre is (959, 539),
    // and for a window of 400 by 300 the offset is (199, 149), so it moves to (760, 390).
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    if (!m_script.Load(TWizardScript::Locate(m_places.scriptFiles), m_places.dataFolder)) {
        ShowMessage(kScriptMissing);
        close();
        return;
    }
    QString error;
    if (!m_settings.Load(m_places.CfgIniPath(), &error)) {
        ShowInfo(error);
        close();
        return;
    }
    ui->mssqlServerEdit1->setText(m_settings.server);
    ui->mssqlPortEdit1->setText(m_settings.port);
    ui->mssqlUserEdit1->setText(m_settings.user);
    ui->mssqlPwEdit1->setText(m_settings.password);
    ui->edtDatabase1->setText(m_settings.database);
    ui->CheckBox1->setChecked(false);
    // Checking a radio button runs its handler, so the buttons start right.
    (m_settings.asServer ? ui->RadioButton1 : ui->RadioButton2)->setChecked(true);
    // Set only when both the script and the settings were loaded; the early returns above skip it.
    m_ready = true;
}

TmainFrm::~TmainFrm() = default;

void TmainFrm::UpdateButtons(bool connected, bool isServer)
{
    ui->btnSetup1->setEnabled(connected && isServer);
    ui->btnDetach1->setEnabled(ui->btnSetup1->isEnabled());
    // On a server the database name comes from the script, so the edit is locked and painted in
    // the window colour. connectServer and takeEdits read this enabled state to decide whether the
    // typed name counts.
    ui->edtDatabase1->setEnabled(!isServer);
    QPalette pal = ui->edtDatabase1->palette();
    const QPalette app = QApplication::palette(this);
    pal.setColor(QPalette::Base, isServer ? app.color(QPalette::Window) : app.color(QPalette::Base));
    ui->edtDatabase1->setPalette(pal);
}

void TmainFrm::RadioButton1Click()
{
    UpdateButtons(Connected(), true);
}

void TmainFrm::RadioButton2Click()
{
    UpdateButtons(Connected(), false);
}

void TmainFrm::BitBtn2Click()
{
    CommandRunner::run([this] { connectServer(); });
}

void TmainFrm::btnSetup1Click()
{
    CommandRunner::run([this] { install(); });
}

void TmainFrm::btnDetach1Click()
{
    CommandRunner::run([this] { uninstall(); });
}

void TmainFrm::BitBtn1Click()
{
    close();
}

void TmainFrm::WriteClientAlias(const QString& server, const QString& port, bool smart)
{
    PgService::SetServerAlias(server, port, smart);
}

void TmainFrm::takeEdits()
{
    m_settings.server = ui->mssqlServerEdit1->text().trimmed();
    m_settings.port = ui->mssqlPortEdit1->text().trimmed();
    m_settings.user = ui->mssqlUserEdit1->text().trimmed();
    // Not trimmed like the other texts, because blanks can be part of a password.
    m_settings.password = ui->mssqlPwEdit1->text();
    // In the server role the edit is disabled and the database name already in m_settings stays.
    if (ui->edtDatabase1->isEnabled())
        m_settings.database = ui->edtDatabase1->text().trimmed();
    m_settings.asServer = ui->RadioButton1->isChecked();
    m_smartConnect = ui->CheckBox1->isChecked();
}

bool TmainFrm::connectServer()
{
    if (!validPort(ui->mssqlPortEdit1->text().trimmed())) {
        ShowInfo(QStringLiteral("监听端口 '%1' 无效,请输入1到65535之间的数字,或者留空使用默认端口.")
                     .arg(ui->mssqlPortEdit1->text()));
        return false;
    }
    // A workstation without a database name would open the maintenance database.
    if (ui->edtDatabase1->isEnabled() && ui->edtDatabase1->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请输入数据库名."));
        return false;
    }
    takeEdits();
    const bool isServer = m_settings.asServer;
    WriteClientAlias(m_settings.server, m_settings.port, m_smartConnect);
    bool ok = false;
    QString error;
    {
        WaitCursor wait;
        // The old connection goes first, so after a failed attempt no earlier server stays
        // connected behind the new settings.
        m_db.Close();
        // Always the maintenance database, whatever name was entered.
        ok = m_db.TryConnect(m_settings.ConnectionString(TServerSetup::MaintenanceDb), &error);
    }
    if (!ok)
        ShowError(QStringLiteral("连接失败,请检查录入的参数是否正确,网络连接是否有效.原文如下:") + error);
    // The order of the conditions matters: settings are saved only after they have connected, and
    // the question comes only after they are saved, so the main program never starts on untested
    // or unsaved values. The server role skips all this and goes on to the install buttons.
    if (ok && !isServer && SaveSettings() &&
        Messages::show(MsgKind::ConfirmAction, QStringLiteral("\r\n连接成功! 现在将进入该系统..."))) {
        if (StartMainProgram()) {
            close();
            return true;
        }
    }
    // Also reached when the user declines or when saving or starting fails; the window then stays
    // open with its buttons matching the connection.
    UpdateButtons(ok, isServer);
    return ok;
}

// An empty result means there is nothing to restore, either because the script names no dump or
// because no such file lies in the data folder.
QString TmainFrm::backupToRestore() const
{
    if (m_script.dump.isEmpty())
        return {};
    const QFileInfo fi(QDir(m_places.dataFolder).filePath(m_script.dump));
    return fi.isFile() ? fi.absoluteFilePath() : QString();
}

void TmainFrm::install()
{
    if (!Connected())
        return;
    // Works on a copy, so m_settings keeps its values if the installation or the saving throws.
    TWizardSettings saved = m_settings;
    saved.database = m_script.db;  // the script's name, not the edit box
    {
        WaitCursor wait;
        TServerSetup setup(m_db);
        // Saving is passed in as a step of the installation, and throwing is how it reports
        // failure to Install, which has no return value to look at here.
        setup.Install(m_script.db, m_script.sql0, backupToRestore(), [&] {
            QString error;
            if (!saved.Save(m_places.CfgIniPath(), &error))
                throw AgencyError(QStringLiteral("无法保存配置文件: %1").arg(error));
        });
    }
    m_settings = saved;
    ui->edtDatabase1->setText(m_settings.database);
    if (Messages::show(MsgKind::ConfirmAction, QStringLiteral("\r\n安装成功! 现在将进入该系统..."))) {
        close();
        StartMainProgram();
    }
}

void TmainFrm::uninstall()
{
    TWizardScript script;
    // The script is read again for its sql1 text. If it is missing, the method stops before
    // touching the server.
    if (!script.Load(TWizardScript::Locate(m_places.scriptFiles), m_places.dataFolder)) {
        ShowMessage(kScriptMissing);
        return;
    }
    if (!Connected())
        return;
    QString dump;
    {
        WaitCursor wait;
        TServerSetup setup(m_db);
        dump = setup.Uninstall(m_script.db, script.sql1, m_places.dataFolder);
    }
    Messages::show(MsgKind::Plain,
                   QStringLiteral("\r\n卸载成功! \r\n数据库已备份到文件: %1").arg(QDir::toNativeSeparators(dump)));
}

// Reports a failure itself and returns false, which lets connectServer stop its chain of
// conditions without an exception.
bool TmainFrm::SaveSettings()
{
    QString error;
    if (m_settings.Save(m_places.CfgIniPath(), &error))
        return true;
    ShowInfo(QStringLiteral("无法保存配置文件: %1").arg(error));
    return false;
}

bool TmainFrm::StartMainProgram()
{
    const QString program = m_script.AppFile(m_places.exeFolder);
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        // An empty path means that AppFile found no program, so the message falls back to the name
        // given in the script.
        ShowInfo(QStringLiteral("找不到主程序: %1").arg(program.isEmpty() ? m_script.app : program));
        return false;
    }
    // Detached, so the main program goes on running after the wizard closes; its working folder is
    // the wizard's own.
    if (!QProcess::startDetached(program, {}, m_places.exeFolder)) {
        ShowInfo(QStringLiteral("无法启动主程序: %1").arg(program));
        return false;
    }
    return true;
}

}  // namespace Wizard
