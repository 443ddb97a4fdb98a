#pragma once

// The numbered rights of an operator. The numbers are what the rights text
// of the operator table stores (",0,,23,"), so they never change; captions
// and order are in the rights table (users/rights.h).
enum class Right : int {
    Register = 0,               // 登记权限
    Import = 23,                // 导入权限
    AssignBroker = 1,           // 指定经纪人
    ShopHouseContact = 24,      // 本店房源联系人信息查阅权限
    AllHouseContact = 14,       // 所有房源联系人信息查阅权限
    ShopHouseSecret = 25,       // 本店房源保密地址查阅权限
    AllHouseSecret = 16,        // 所有房源保密地址查阅权限
    ShopClientContact = 26,     // 本店客户联系信息查阅权限
    AllClientContact = 27,      // 所有客户联系信息查阅权限
    ModifyHouse = 28,           // 本店房源管理权限
    RecycleBox = 20,            // 回收站管理权限
    SuperModify = 4,            // 超级业务管理权限
    Shops = 21,                 // 分店设置权限
    Publish = 22,               // 发布公告与评价
    Statistics = 29,            // 房源及客户统计权限
    PrintMenu = 18,             // 打印权限
    ClearData = 5,              // 数据清理权限
    Options = 6,                // 选项设定权限
    EditCompany = 7,            // 公司信息编辑权限
    Operators = 8,              // 操作员权限管理
    ExportMenu = 10,            // 数据导出权限
    PrintDesignMenu = 11,       // 打印设计权限
    Documents = 12,             // 文档管理权限
    ToolsMenu = 13,             // 工具菜单设置权限
    HelpMenu = 30,              // 帮助菜单
    CompanySettings = 10000,    // 公司信息设置
    OperatorSettings = 100001,  // 操作员及权限管理
    Print = 10002,              // 打印
    PrintDesign = 10003,        // 打印设计
    Export = 10004,             // 数据导出
    PickColumns = 10008,        // 列选择
    SaveGridStyle = 10006,      // 列样式保存
    BackupSettings = 10005,     // 备份设置
    ToolsSettings = 10007,      // 工具菜单设置
};
