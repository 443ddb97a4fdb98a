showmessage将用旧版 2.4 的数据库文件 qxmle24.db 中的数据替换当前数据库中的数据:系统内置的演示房源、客户、跟进、成交、操作员、分店和公告等将被删除,系统设置与选项以旧版为准.是否继续?
attach database '%dir/qxmle24.db' as old
delete from house
