#include "core/ui/aboutfrm.h"

#include <QDesktopServices>
#include <QUrl>

#include "core/appidentity.h"
#include "core/commandrunner.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "ui_aboutfrm.h"

namespace {
TAboutFrm::CompanyViewer& companyViewer()
{
    static TAboutFrm::CompanyViewer viewer;
    return viewer;
}
}  // namespace

TAboutFrm::TAboutFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAboutFrm>())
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
    ui->lblWebSite1->setText(url.isEmpty() ? QString() : QStringLiteral("<a href=\"%1\">%1</a>").arg(url));
    ui->btnUserInfo1->setEnabled(static_cast<bool>(companyViewer()));
    ConnectCommand(ui->btnUserInfo1, &QPushButton::clicked, this, &TAboutFrm::UserInfoClick);
    ConnectCommand(ui->lblWebSite1, &QLabel::linkActivated, this, &TAboutFrm::WebSiteClick);
    connect(ui->OkBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

TAboutFrm::~TAboutFrm() = default;

void TAboutFrm::SetCompanyViewer(CompanyViewer viewer)
{
    companyViewer() = std::move(viewer);
}

void TAboutFrm::Execute(QWidget* parent)
{
    TAboutFrm frm(parent);
    ExecModal(&frm);
}

void TAboutFrm::UserInfoClick()
{
    if (const CompanyViewer viewer = companyViewer())
        CommandRunner::run(viewer);
}

void TAboutFrm::WebSiteClick()
{
    const QString address = AppIdentity::instance().aboutUrl;
    const QUrl url(address);
    if (!url.isValid() || !QDesktopServices::openUrl(url))
        ShowInfo(QStringLiteral("无法打开网址: %1").arg(address));
}
