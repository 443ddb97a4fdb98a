#include "users/rights.h"

#include <QStringList>

const QList<TRightDef>& Rights::Table()
{
    static const QList<TRightDef> table = {
        {0, QStringLiteral("登记权限")},
        {23, QStringLiteral("导入权限")},
        {1, QStringLiteral("指定经纪人")},
        {24, QStringLiteral("本店房源联系人信息查阅权限")},
        {14, QStringLiteral("所有房源联系人信息查阅权限")},
        {25, QStringLiteral("本店房源保密地址查阅权限")},
        {16, QStringLiteral("所有房源保密地址查阅权限")},
        {26, QStringLiteral("本店客户联系信息查阅权限")},
        {27, QStringLiteral("所有客户联系信息查阅权限")},
        {28, QStringLiteral("本店房源管理权限")},
        {20, QStringLiteral("回收站管理权限")},
        {4, QStringLiteral("超级业务管理权限")},
        {21, QStringLiteral("分店设置权限")},
        {22, QStringLiteral("发布公告与评价")},
        {29, QStringLiteral("房源及客户统计权限")},
        {18, QStringLiteral("打印权限")},
        {5, QStringLiteral("数据清理权限")},
        {6, QStringLiteral("选项设定权限")},
        {7, QStringLiteral("公司信息编辑权限")},
        {8, QStringLiteral("操作员权限管理")},
        {10, QStringLiteral("数据导出权限")},
        {11, QStringLiteral("打印设计权限")},
        {12, QStringLiteral("文档管理权限")},
        {13, QStringLiteral("工具菜单设置权限")},
        {30, QStringLiteral("帮助菜单")},
        {10000, QStringLiteral("公司信息设置")},
        {100001, QStringLiteral("操作员及权限管理")},
        {10002, QStringLiteral("打印")},
        {10003, QStringLiteral("打印设计")},
        {10004, QStringLiteral("数据导出")},
        {10008, QStringLiteral("列选择")},
        {10006, QStringLiteral("列样式保存")},
        {10005, QStringLiteral("备份设置")},
        {10007, QStringLiteral("工具菜单设置")},
    };
    return table;
}

QString Rights::CaptionOf(int no)
{
    for (const TRightDef& r : Table())
        if (r.No == no)
            return r.Caption;
    return {};
}

static QString item(int no)
{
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
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        bool ok = false;
        const int n = parts[i].toInt(&ok);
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
        if (granted.contains(r.No)) {
            text += item(r.No);
            done << r.No;
        }
    for (int n : granted)
        if (!done.contains(n)) {
            text += item(n);
            done << n;
        }
    return text;
}
