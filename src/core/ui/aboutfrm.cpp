/*
 * Fills the About dialog from AppIdentity and connects its buttons and link. The viewer passed to
 * Execute is moved through the constructor into the dialog, where it decides whether the user
 * information button is enabled and is run when that button is clicked. The dialog lives on the
 * stack of Execute, so it is gone when the modal call returns.
 */
#include "core/ui/aboutfrm.h"

#include <QDesktopServices>
#include <QUrl>

#include "core/appidentity.h"
#include "core/commandrunner.h"
#include "core/messages.h"
#include "core/ui/modaldialog.h"
#include "ui_aboutfrm.h"

TAboutFrm::TAboutFrm(QWidget* parent, CompanyViewer companyViewer)
    : QDialog(parent), ui(std::make_unique<Ui::TAboutFrm>()), m_companyViewer(std::move(companyViewer))
{
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    const AppIdentity& id = AppIdentity::instance();
    setWindowTitle(QStringLiteral("关于 %1").arg(AppIdentity::ProductName));
    ui->lblProductName1->setText(AppIdentity::ProductName);
    ui->lblVersion1->setText(id.versionLine());
    ui->lblEditionCode1->setText(AppIdentity::EditionCode);
    // The address comes from cfg.ini: shown as a link, never as markup.
    const QString url = id.aboutUrl.toHtmlEscaped();
    // An empty address leaves the label empty, so there is no link to click.
    ui->lblWebSite1->setText(url.isEmpty() ? QString() : QStringLiteral("<a href=\"%1\">%1</a>").arg(url));
    ui->btnUserInfo1->setEnabled(static_cast<bool>(m_companyViewer));
    ConnectCommand(ui->btnUserInfo1, &QPushButton::clicked, this, &TAboutFrm::UserInfoClick);
    ConnectCommand(ui->lblWebSite1, &QLabel::linkActivated, this, &TAboutFrm::WebSiteClick);
    connect(ui->OkBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

TAboutFrm::~TAboutFrm() = default;

void TAboutFrm::Execute(QWidget* parent, CompanyViewer companyViewer)
{
    TAboutFrm frm(parent, std::move(companyViewer));
    ExecModal(&frm);
}

void TAboutFrm::UserInfoClick()
{
    // Guards against running an empty std::function should the slot be called while the button is
    // disabled.
    if (m_companyViewer)
        CommandRunner::run(m_companyViewer);
}

void TAboutFrm::WebSiteClick()
{
    // Reads the address afresh, because the label holds the HTML-escaped form, in which "&" has
    // become "&amp;".
    const QString address = AppIdentity::instance().aboutUrl;
    const QUrl url(address);
    if (!url.isValid() || !QDesktopServices::openUrl(url))
        ShowInfo(QStringLiteral("无法打开网址: %1").arg(address));
}
