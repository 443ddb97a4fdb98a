/*
 * Shows one tip out of a fixed list and lets the user step through it in a circle. The constructor
 * reads the stored start-up switch into the check box and picks the tip by the day of the year;
 * both buttons go through SetTipIndex(), which keeps index, text and number label in step. Closing
 * goes through done(), which stores the switch if it was changed.
 */
#include "core/ui/tipsfrm.h"

#include <QDate>

#include "core/commandrunner.h"
#include "core/keyvalue.h"
#include "core/ui/modaldialog.h"
#include "ui_tipsfrm.h"

TTipsFrm::TTipsFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TTipsFrm>())
{
    ui->setupUi(this);
    ConnectCommand(ui->btnNext1, &QPushButton::clicked, this, &TTipsFrm::NextClick);
    ConnectCommand(ui->btnPrior1, &QPushButton::clicked, this, &TTipsFrm::PriorClick);
    connect(ui->CloseBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // The value read stays in m_shownAtStart besides the check box, so that done() can tell a
    // change from an untouched box.
    CommandRunner::run([this] { m_shownAtStart = ShowAtStart(); });
    ui->cbShowTips1->setChecked(m_shownAtStart);
    // A different tip each day.
    SetTipIndex(QDate::currentDate().dayOfYear());
}

// Defined here, where Ui::TTipsFrm is complete: unique_ptr cannot delete the type that the header
// only declares.
TTipsFrm::~TTipsFrm() = default;

const QStringList& TTipsFrm::Tips()
{
    static const QStringList tips{
        QStringLiteral(
            "在房源或客户列表中双击一行, 就可以打开它的编辑窗口修改信息; 保存后系统会自动记下修改前后的内容, "
            "在详情面板的\"变更记录\"页中可以查看。"),
        QStringLiteral("按 F5 切换到房源管理, 按 F6 切换到客户管理; 按 F2 可以随时打开购房计算器, "
                       "为客户计算商业贷款、公积金贷款和组合贷款的月供。"),
        QStringLiteral("登记客户的求购或求租要求后, 用\"匹配\"功能可以立即找出价格、面积和区域都合适的房源, "
                       "反过来也可以为一套房源找出合适的客户。"),
        QStringLiteral("每次带客户看房或电话回访后, 请及时登记跟进记录。设置了提醒时间的跟进记录会在到期时出现在"
                       "\"事务提醒\"中, 不会漏掉约好的事情。"),
        QStringLiteral("店内的通知和政策变化可以发布为公告, 同事可以在\"公告评价\"中阅读并发表评论; "
                       "有新公告时, 登陆后会自动显示公告列表。"),
        QStringLiteral("下拉框中的选项(区域、户型、装修、来源等)都可以在\"文件 - 选项\"中按本店的实际情况修改, "
                       "修改后所有登记窗口立即使用新的选项。"),
        QStringLiteral("删除的房源和客户先放入回收站, 在\"视图 - 回收站\"中可以恢复; "
                       "只有在回收站中再次删除, 记录才会真正从数据库中清除。"),
        QStringLiteral("请定期备份数据库。在\"文件 - 自动备份与恢复\"中可以设置自动备份的周期, "
                       "退出系统时程序会按计划自动备份。"),
        QStringLiteral("每位操作员只能使用管理员授予的功能。管理员可以在\"文件 - 操作员与权限\"中为每个人分配权限, "
                       "在\"分店设置与权限\"中决定谁可以登陆哪个分店。"),
        QStringLiteral("列表可以按任意一列排序: 单击列标题即可。用\"输出 - 导出...\"可以把当前列表导出为 Excel、"
                       "网页或文本文件, 方便打印和发送。"),
    };
    return tips;
}

bool TTipsFrm::ShowAtStart()
{
    return TKeyValue::GetBool(Keys::TipOfTheDay);
}

void TTipsFrm::Execute(QWidget* parent)
{
    TTipsFrm frm(parent);
    ExecModal(&frm);
}

void TTipsFrm::SetTipIndex(int index)
{
    const int n = static_cast<int>(Tips().size());
    // Wraps both ways: with ten tips, day 365 gives index 5, and -1 from the first tip gives (-1 +
    // 10) % 10 = 9, the last. The list must not be empty, as n divides.
    m_index = ((index % n) + n) % n;
    ui->lblTip1->setText(Tips().at(m_index));
    ui->lblNumber1->setText(QStringLiteral("第 %1 条, 共 %2 条").arg(m_index + 1).arg(n));
}

QString TTipsFrm::TipText() const
{
    return ui->lblTip1->text();
}

void TTipsFrm::NextClick()
{
    SetTipIndex(m_index + 1);
}

void TTipsFrm::PriorClick()
{
    SetTipIndex(m_index - 1);
}

void TTipsFrm::done(int result)
{
    // However the window is closed, the check box is what the user chose.
    const bool show = ui->cbShowTips1->isChecked();
    if (show != m_shownAtStart) {
        CommandRunner::run([show] {
            TKeyValue2 keys;
            keys.SetBool(Keys::TipOfTheDay.Id, show);
        });
        // Keeps a second call of done() from writing the same value again.
        m_shownAtStart = show;
    }
    QDialog::done(result);
}
