/*
 * Edits the stored connection settings in a dialog and drives the connection attempts at start.
 * The dialog loads its fields from a TConfiger, and OK writes them back and saves. RunConnectLoop
 * and the dialog communicate through the ini file: each attempt builds its connection string from
 * a new TConfiger on the same path. Closing with OK therefore means "try again", whether or not
 * anything was saved, and any other result ends the loop.
 */
#include "core/ui/dbconfigfrm.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/commandrunner.h"
#include "core/database.h"
#include "core/messages.h"
#include "core/ui/modaldialog.h"
#include "ui_dbconfigfrm.h"

TDBConfigFrm::TDBConfigFrm(QWidget* parent, const QString& iniPath)
    : QDialog(parent), ui(std::make_unique<Ui::TDBConfigFrm>()), m_cfg(std::make_unique<TConfiger>(iniPath))
{
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ConnectCommand(ui->OkBtn1, &QPushButton::clicked, this, &TDBConfigFrm::OkBtnClick);
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
    ConnectCommand(ui->ComboBox1, &QComboBox::currentIndexChanged, this, &TDBConfigFrm::ProviderChange);
    ConnectCommand(ui->jetDefaultCheckBox1, &QCheckBox::toggled, this, &TDBConfigFrm::DefaultConChange);
    ConnectCommand(ui->jetFileButton1, &QPushButton::clicked, this, &TDBConfigFrm::FileButtonClick);
    // The edits exist only after setupUi, so the filter is installed here; eventFilter depends on
    // it to see their key presses.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    loadFromSettings();
}

TDBConfigFrm::~TDBConfigFrm() = default;

void TDBConfigFrm::loadFromSettings()
{
    const TConfiger& c = *m_cfg;
    ui->mssqlServerEdit1->setText(c.mssqlServer);
    ui->mssqlPortEdit1->setText(QString::number(c.mssqlPort));
    ui->mssqlDbEdit1->setText(c.mssqlDb);
    ui->mssqlUserEdit1->setText(c.mssqlUser);
    ui->mssqlPwEdit1->setText(c.mssqlPw);
    ui->CheckBox1->setChecked(false);
    ui->jetfileEdit1->setText(c.jetfile);
    ui->jetUserEdit1->setText(c.jetUser);
    ui->jetPwEdit1->setText(c.jetPw);
    ui->jetDefaultCheckBox1->setChecked(c.defaultCon);
    // Called directly because setChecked emits toggled only on a change; if the box already has
    // the stored state, the fields would otherwise not be adjusted.
    DefaultConChange(c.defaultCon);
    ui->edtDipUrl1->setText(c.dipUrl);
    ui->edtDipUser1->setText(c.dipUser);
    // A stored index outside the list falls back to the first entry: with 3 entries, both 7 and -1
    // become 0.
    const int idx = (c.providerIdx >= 0 && c.providerIdx < ui->ComboBox1->count()) ? c.providerIdx : 0;
    ui->ComboBox1->setCurrentIndex(idx);
    // As with the check box, the signal is absent when the index does not change, so the page is
    // selected explicitly. A second call does no harm.
    ProviderChange(idx);
}

bool TDBConfigFrm::eventFilter(QObject* watched, QEvent* event)
{
    // Enter moves to the next control, as in the other dialogs.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && qobject_cast<QLineEdit*>(watched)) {
            focusNextChild();
            // Consuming the key keeps it from reaching the dialog, where Enter would press the
            // default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Entry n of the combo box belongs to page n, so both must keep the same order. An index without a
// page, such as -1 for no selection, leaves the current page showing.
void TDBConfigFrm::ProviderChange(int index)
{
    if (index >= 0 && index < ui->PageControl1->count())
        ui->PageControl1->setCurrentIndex(index);
}

// The local file, user, password and browse button can be edited only while the default connection
// is off. Their texts are kept when disabled, and OK still stores them.
void TDBConfigFrm::DefaultConChange(bool checked)
{
    for (QWidget* w : {static_cast<QWidget*>(ui->jetfileEdit1), static_cast<QWidget*>(ui->jetUserEdit1),
                       static_cast<QWidget*>(ui->jetPwEdit1), static_cast<QWidget*>(ui->jetFileButton1)})
        w->setEnabled(!checked);
}

void TDBConfigFrm::FileButtonClick()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("数据库文件"), ui->jetfileEdit1->text(),
                                                      QStringLiteral("数据库文件 (*.db *.sqlite);;所有文件 (*)"));
    if (!file.isEmpty())
        ui->jetfileEdit1->setText(file);
}

void TDBConfigFrm::OkBtnClick()
{
    bool ok = false;
    // Blanks around the number are accepted, but an empty field or "12a" fails the conversion.
    const int port = ui->mssqlPortEdit1->text().trimmed().toInt(&ok, 10);
    if (!ok) {
        // Nothing is saved; the next attempt uses the settings as they were.
        ShowInfo(QStringLiteral("'%1' 不是有效的整数值").arg(ui->mssqlPortEdit1->text()));
        accept();
        return;
    }
    TConfiger& c = *m_cfg;
    c.mssqlServer = ui->mssqlServerEdit1->text().trimmed();
    c.mssqlPort = port;
    c.mssqlDb = ui->mssqlDbEdit1->text().trimmed();
    c.mssqlUser = ui->mssqlUserEdit1->text().trimmed();
    // Passwords are taken as typed, without trimming, because a blank may belong to them.
    c.mssqlPw = ui->mssqlPwEdit1->text();
    c.smartConnection = ui->CheckBox1->isChecked();
    c.jetfile = ui->jetfileEdit1->text().trimmed();
    c.jetUser = ui->jetUserEdit1->text();
    c.jetPw = ui->jetPwEdit1->text();
    c.dipUrl = ui->edtDipUrl1->text().trimmed();
    c.dipUser = ui->edtDipUser1->text().trimmed();
    c.defaultCon = ui->jetDefaultCheckBox1->isChecked();
    c.providerIdx = ui->ComboBox1->currentIndex();
    QString error;
    if (!c.Save(&error))
        ShowInfo(QStringLiteral("无法保存配置文件: %1").arg(error));
    // Accepts even after a failed save; the caller then tries again with what the file holds.
    accept();
}

bool RunConnectLoop(const std::function<bool(const QString&)>& beforeConnect, const QString& iniPath,
                    const std::function<bool()>& afterConnect)
{
    // One dialog serves all attempts, so what the user typed is still there when it is shown
    // again.
    TDBConfigFrm dlg(nullptr, iniPath);
    for (;;) {
        const QString conn = TConfiger(dlg.Configer().iniPath()).GetConnectionString();
        // The order matters: beforeConnect gets the string first, and if it returns false no
        // connection is tried and the dialog opens.
        if ((!beforeConnect || beforeConnect(conn)) && Database().Connect(conn)) {
            if (!afterConnect || afterConnect())
                return true;
            // afterConnect refused an open database; it is closed so that the next attempt does
            // not start with this connection still open.
            Database().Close();
        }
        if (ExecModal(&dlg) != QDialog::Accepted)
            return false;
        // Handles pending events so that the accepted dialog can disappear from the screen before
        // the next attempt occupies the main thread.
        QApplication::processEvents();
    }
}
