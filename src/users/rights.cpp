/*
 * Holds the ordered table of rights and converts between a list of right numbers and the text
 * stored for an operator. Build and Grants both rely on item for the form of one entry, so writing
 * and searching cannot drift apart. Parse confirms each number it finds through Grants.
 */
#include "users/rights.h"

#include <QStringList>

const QList<TRightDef>& Rights::Table()
{
    // The order matters: the first MainListCount rows, up to HelpMenu, form the main window's
    // part, and the nine after it are added by the operators window. A row inserted in the first
    // part must be matched by a change of that count.
    static const QList<TRightDef> table = {
        {Right::Register, QStringLiteral("登记权限")},
        {Right::Import, QStringLiteral("导入权限")},
        {Right::AssignBroker, QStringLiteral("指定经纪人")},
        {Right::ShopHouseContact, QStringLiteral("本店房源联系人信息查阅权限")},
        {Right::AllHouseContact, QStringLiteral("所有房源联系人信息查阅权限")},
        {Right::ShopHouseSecret, QStringLiteral("本店房源保密地址查阅权限")},
        {Right::AllHouseSecret, QStringLiteral("所有房源保密地址查阅权限")},
        {Right::ShopClientContact, QStringLiteral("本店客户联系信息查阅权限")},
        {Right::AllClientContact, QStringLiteral("所有客户联系信息查阅权限")},
        {Right::ModifyHouse, QStringLiteral("本店房源管理权限")},
        {Right::RecycleBox, QStringLiteral("回收站管理权限")},
        {Right::SuperModify, QStringLiteral("超级业务管理权限")},
        {Right::Shops, QStringLiteral("分店设置权限")},
        {Right::Publish, QStringLiteral("发布公告与评价")},
        {Right::Statistics, QStringLiteral("房源及客户统计权限")},
        {Right::PrintMenu, QStringLiteral("打印权限")},
        {Right::ClearData, QStringLiteral("数据清理权限")},
        {Right::Options, QStringLiteral("选项设定权限")},
        {Right::EditCompany, QStringLiteral("公司信息编辑权限")},
        {Right::Operators, QStringLiteral("操作员权限管理")},
        {Right::ExportMenu, QStringLiteral("数据导出权限")},
        {Right::PrintDesignMenu, QStringLiteral("打印设计权限")},
        {Right::Documents, QStringLiteral("文档管理权限")},
        {Right::ToolsMenu, QStringLiteral("工具菜单设置权限")},
        {Right::HelpMenu, QStringLiteral("帮助菜单")},
        {Right::CompanySettings, QStringLiteral("公司信息设置")},
        {Right::OperatorSettings, QStringLiteral("操作员及权限管理")},
        {Right::Print, QStringLiteral("打印")},
        {Right::PrintDesign, QStringLiteral("打印设计")},
        {Right::Export, QStringLiteral("数据导出")},
        {Right::PickColumns, QStringLiteral("列选择")},
        {Right::SaveGridStyle, QStringLiteral("列样式保存")},
        {Right::BackupSettings, QStringLiteral("备份设置")},
        {Right::ToolsSettings, QStringLiteral("工具菜单设置")},
    };
    return table;
}

QString Rights::CaptionOf(Right no)
{
    for (const TRightDef& r : Table())
        if (r.No == no)
            return r.Caption;
    return {};
}

static QString item(int no)
{
    // Each item has its own pair of commas, so neighbours meet as ",1,,2,". The closing comma is
    // what keeps a search for 1 from matching 10.
    return QLatin1Char(',') + QString::number(no) + QLatin1Char(',');
}

bool Rights::Grants(const QString& rightsText, int no)
{
    return rightsText.contains(item(no));
}

QList<int> Rights::Parse(const QString& rightsText)
{
    QList<int> out;
    // Items share no digits across commas, so every numeric piece between
    // two commas is one granted number; a piece at either open end is not.
    const QStringList parts = rightsText.split(QLatin1Char(','));
    // ",0,,23,,1," splits into seven pieces: "", "0", "", "23", "", "1", "". The first and last
    // are skipped, the empty ones fail toInt, and 0, 23, 1 remain.
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        bool ok = false;
        const int n = parts[i].toInt(&ok);
        // toInt also accepts signs, blanks and leading zeros. The digit test drops "+5", and
        // Grants drops "05", because ",5," does not occur in it.
        if (ok && !parts[i].isEmpty() && parts[i].front().isDigit() && !out.contains(n) && Grants(rightsText, n))
            out << n;
    }
    return out;
}

QString Rights::Build(const QList<int>& granted)
{
    QString text;
    QList<int> done;
    for (const TRightDef& r : Table())
        if (const int no = int(r.No); granted.contains(no)) {
            text += item(no);
            done << no;
        }
    // Numbers that the table does not know are kept rather than lost when a text is parsed and
    // built again. The done list keeps a number given twice from being written twice.
    for (int n : granted)
        if (!done.contains(n)) {
            text += item(n);
            done << n;
        }
    return text;
}
