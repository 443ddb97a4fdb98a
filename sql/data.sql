-- Delivered data of a new agency database: option lists, settings, numbering
-- rules, loan tables, tax rules, the backup row, the built-in operator, and a
-- demonstration agency in Chengdu that the clearing dialog can remove again.
--
-- Strings may span lines: the loader stores every line break inside a string
-- as CR LF. Dates are written yyyy-MM-dd HH:mm:ss. Booleans are 0 and 1.
-- AddTime is left to the database default.

-- Option lists. Keys must stay dense from 0: the options page writes row i to key i.
-- Lists without a known use are kept as empty spares.
insert into options([Key], Label, List) values (0, '区域', '锦江区
青羊区
金牛区
武侯区
成华区
高新区
天府新区
龙泉驿区
新都区
温江区
双流区
郫都区');
insert into options([Key], Label, List) values (1, '物业类型', '多层住宅
小高层
高层住宅
公寓
别墅
商铺
写字楼
厂房
仓库
车位');
insert into options([Key], Label, List) values (2, '备用', '');
insert into options([Key], Label, List) values (3, '朝向', '南
北
东
西
东南
西南
东北
西北
南北
东西');
insert into options([Key], Label, List) values (4, '装修级别', '毛坯
简单装修
中等装修
精装修
豪华装修');
insert into options([Key], Label, List) values (5, '产权类型', '商品房
房改房
经济适用房
集资房
拆迁安置房
单位产权房
自建房');
insert into options([Key], Label, List) values (6, '备用', '');
insert into options([Key], Label, List) values (7, '家电', '空调
冰箱
洗衣机
电视机
热水器
抽油烟机
燃气灶
微波炉
饮水机');
insert into options([Key], Label, List) values (8, '备用', '');
insert into options([Key], Label, List) values (9, '用途', '住宅
商住两用
商业
办公
工业
仓储
车位');
insert into options([Key], Label, List) values (10, '公交线路', '地铁1号线
地铁2号线
地铁3号线
地铁4号线
地铁5号线
地铁6号线
地铁7号线
地铁8号线
地铁9号线
地铁10号线
地铁18号线
公交16路
公交27路
公交55路
公交76路
公交99路');
-- Numbering rules: prefix, line break, digit count, line break, suffix.
-- Only 11 (houses) and 13 (clients) make codes, 12 and 14 are kept for the dialog.
insert into options([Key], Label, List) values (11, '房源编号规则', 'FY
5
');
insert into options([Key], Label, List) values (12, '出租编号规则', 'CZ
5
');
insert into options([Key], Label, List) values (13, '客户编号规则', 'KH
5
');
insert into options([Key], Label, List) values (14, '求租编号规则', 'QZ
5
');
insert into options([Key], Label, List) values (15, '备用', '');
insert into options([Key], Label, List) values (16, '备用', '');
insert into options([Key], Label, List) values (17, '备用', '');
insert into options([Key], Label, List) values (18, '备用', '');
insert into options([Key], Label, List) values (19, '备用', '');
insert into options([Key], Label, List) values (20, '默认房源SQL语句', '');
insert into options([Key], Label, List) values (21, '备用', '');
insert into options([Key], Label, List) values (22, '默认客户SQL语句', '');
insert into options([Key], Label, List) values (23, '备用', '');
insert into options([Key], Label, List) values (24, '备用', '');
insert into options([Key], Label, List) values (25, '备用', '');
insert into options([Key], Label, List) values (26, '外墙', '外墙砖
涂料
真石漆
干挂石材
玻璃幕墙
马赛克');
insert into options([Key], Label, List) values (27, '地板', '实木地板
实木复合地板
强化复合地板
瓷砖
大理石
水泥地面');
insert into options([Key], Label, List) values (28, '划片学校', '盐道街小学
天涯石小学
泡桐树小学
草堂小学
成都市实验小学
人民北路小学
龙江路小学
磨子桥小学
双林小学
芳草小学
石室中学
树德中学
成都七中
棕北中学
华阳中学');
insert into options([Key], Label, List) values (29, '备用', '');
insert into options([Key], Label, List) values (30, '金额单位', '元/月
元/平方米/月
元/季度
元/年
元/天
元');
insert into options([Key], Label, List) values (31, '备用', '');
insert into options([Key], Label, List) values (32, '地块', '春熙路
盐市口
东大街
九眼桥
牛王庙
宽窄巷子
人民公园
光华村
金沙
草堂
驷马桥
荷花池
营门口
茶店子
沙湾
玉林
桐梓林
红牌楼
棕北
双楠
建设路
双桥子
猛追湾
杉板桥
府青路
金融城
大源
中和
新会展
华阳
麓湖
兴隆湖
龙泉
十陵
新都城区
大丰
温江城区
公平
东升
航空港
郫筒
犀浦');
insert into options([Key], Label, List) values (33, '房源来源', '上门登记
电话来访
网络平台
朋友介绍
老客户推荐
社区驻守
派单
同行合作');
insert into options([Key], Label, List) values (34, '内墙', '乳胶漆
墙纸
墙布
硅藻泥
瓷砖
大白');
insert into options([Key], Label, List) values (35, '门窗', '断桥铝门窗
塑钢窗
铝合金窗
中空玻璃
实木门
防盗门');
insert into options([Key], Label, List) values (36, '设施', '天然气
电梯
宽带
有线电视
车位
储藏室
门禁
监控
物业管理');
insert into options([Key], Label, List) values (37, '家私', '床
衣柜
沙发
餐桌
书桌
茶几
电视柜
鞋柜
橱柜');
insert into options([Key], Label, List) values (38, '附近医院', '四川大学华西医院
四川省人民医院
成都市第一人民医院
成都市第二人民医院
成都市第三人民医院
成都市第五人民医院
成都市第六人民医院
华西第二医院
成都中医药大学附属医院');
insert into options([Key], Label, List) values (39, '商场超市', '太古里
IFS国际金融中心
伊藤洋华堂
王府井百货
来福士广场
万达广场
银泰中心
大悦城
龙湖天街
家乐福
沃尔玛
永辉超市
红旗连锁
盒马鲜生');
insert into options([Key], Label, List) values (40, '土地性质', '国有出让
国有划拨
集体土地');
insert into options([Key], Label, List) values (41, '房源状态', '正常
已成交
已作废');
insert into options([Key], Label, List) values (42, '备用', '');
insert into options([Key], Label, List) values (43, '客户状态', '正常
已成交
已作废');
insert into options([Key], Label, List) values (44, '备用', '');
insert into options([Key], Label, List) values (45, '中文输入法', '');
insert into options([Key], Label, List) values (46, '客户行业', 'IT/互联网
金融
教育
医疗
政府机关
制造业
商贸
餐饮
建筑/房地产
外资企业
个体经营
自由职业
退休');
insert into options([Key], Label, List) values (47, '公告类型', '通知
公司新闻
制度规范
业务培训
市场动态
喜报
其它');
insert into options([Key], Label, List) values (48, '城市', '成都
德阳
绵阳
眉山
资阳');

-- Settings. Every switch defaults to on. The typed columns are kept in step
-- with [Value] so that both access styles see the same boolean.
-- 0: feedback window
insert into keyvalue(KeyId, [Value], Vstr, Vint, Vfloat, Vbool) values (0, '1', '', 0, 0, 1);
-- 1: tip of the day at start
insert into keyvalue(KeyId, [Value], Vstr, Vint, Vfloat, Vbool) values (1, '1', '', 0, 0, 1);
-- 3: brokers may change their own houses
insert into keyvalue(KeyId, [Value], Vstr, Vint, Vfloat, Vbool) values (3, '1', '', 0, 0, 1);
-- 5: left-align every list column
insert into keyvalue(KeyId, [Value], Vstr, Vint, Vfloat, Vbool) values (5, '1', '', 0, 0, 1);
-- 8: the registering operator becomes the broker
insert into keyvalue(KeyId, [Value], Vstr, Vint, Vfloat, Vbool) values (8, '1', '', 0, 0, 1);
-- 9: codes are made on save only
insert into keyvalue(KeyId, [Value], Vstr, Vint, Vfloat, Vbool) values (9, '1', '', 0, 0, 1);
-- 6 and 7: export column choices of the house and client lists, one label a line.
insert into keyvalue(KeyId, [Value]) values (6, '编号
城市
区域
地块
物业名称
物业地址
物业类别
用途
室
厅
卫
建筑面积
层次
总层数
朝向
装修级别
方式
售价(万元)
单价(元)
租价
租价单位
状态
经纪人
委托日期');
insert into keyvalue(KeyId, [Value]) values (7, '编号
类型
城市
区域
地段
楼盘
物业类型
用途
室1
室2
面积1
面积2
价格1
价格2
状态
来源
经纪人
登记日期');

-- Grid styles of the house list (0), the client list (2) and the operation
-- log (100): the columns a counter clerk works with, at widths that show them;
-- every other column is listed hidden. One FieldName=<True|False><width> a line.
insert into syscols(F02, F06) values (0, 'Code=True70
DealType=True50
District=True60
Place=True70
HouseName=True110
Address=True150
RoomTypeCalc=True80
BuildArea=True85
FloorStr=True55
Fund=True85
Price=True85
RentFundCalc=True80
Decoration=True70
Direction=True45
State=True50
Linkman=True70
LinkTel=True100
Broker=True65
ShopName=True70
BillTime=True150
ComeFrom=True65
ShopId=False64
City=False64
Floor=False64
FloorB=False64
FloorCount=False64
DoorNo=False64
HouseType=False64
Purpose=False64
BuildYear=False64
BuildMonth=False64
BuildDate=False64
BuildYearOutwall=False64
Keys=False64
RightProp=False64
PropNo=False64
Burgage=False64
CanSettle=False64
Note=False64
Room=False64
Hall=False64
Bath=False64
Balcony=False64
Stairs=False64
Door=False64
DoorCalc=False64
OtherArea=False64
AreaCalc=False64
MgrFund=False64
MgrFundUnit=False64
MgrFundCalc=False64
BasePrice=False64
RentFund=False64
RentFundUnit=False64
RentBasePrice=False64
DealNote=False64
Decorations=False64
DecorateYear=False64
DecorateMonth=False64
DecorateDate=False64
OutWall=False64
InnerWall=False64
FloorBoard=False64
WinDoor=False64
Utilities=False64
HomeWirings=False64
Furnitures=False64
CanSchool=False64
Hospitals=False64
Markets=False64
Traffics=False64
Billman=False64
Addor=False64
AddTime=False64
DecorationCalc=False64');
insert into syscols(F02, F06) values (2, 'Code=True70
DealType=True50
Linkman=True70
LinkTel=True100
District=True60
Place=True70
HouseName=True90
RoomCalc=True70
AreaCalc=True100
PriceCalc=True150
HouseType=True70
State=True50
ComeFrom=True65
Broker=True65
ShopName=True70
BillTime=True150
Id=False64
ShopId=False64
Sex=False64
IdCode=False64
LinkNote=False64
Address=False64
Industry=False64
Room1=False64
Room2=False64
Area1=False64
Area2=False64
Fund1=False64
Fund2=False64
City=False64
Purpose=False64
Direction=False64
Decoration=False64
RoomCircum=False64
LiveCircum=False64
Note=False64
Addor=False64
AddTime=False64
Billman=False64');
insert into syscols(F02, F06) values (100, 'EventTime=True150
LoginId=True70
EventItem=True110
EventResult=True230
AutoId=True65');

-- Loan tables, generated by tools/genrates.py (see there for the rates used).
-- Returns is the monthly repayment per 10,000 yuan with equal instalments.
-- TypId 0: commercial premises, bank mortgage, 1 to 10 years
insert into rates(TypId, Rates, Years, Months, Returns) values (0,
'4.7850
5.2250
5.2250
5.2250
5.2250
5.3900
5.3900
5.3900
5.3900
5.3900
',
'1
2
3
4
5
6
7
8
9
10
',
'12
24
36
48
60
72
84
96
108
120
',
'855.09
439.72
300.72
231.31
189.74
162.86
143.18
128.46
117.06
107.98
');

-- TypId 1: personal housing, bank mortgage, 1 to 30 years
insert into rates(TypId, Rates, Years, Months, Returns) values (1,
'4.3500
4.7500
4.7500
4.7500
4.7500
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
4.9000
',
'1
2
3
4
5
6
7
8
9
10
11
12
13
14
15
16
17
18
19
20
21
22
23
24
25
26
27
28
29
30
',
'12
24
36
48
60
72
84
96
108
120
132
144
156
168
180
192
204
216
228
240
252
264
276
288
300
312
324
336
348
360
',
'853.10
437.60
298.59
229.16
187.57
160.59
140.87
126.12
114.69
105.58
98.15
91.99
86.80
82.37
78.56
75.24
72.33
69.76
67.48
65.44
63.61
61.96
60.47
59.11
57.88
56.75
55.71
54.76
53.88
53.07
');

-- TypId 2: commercial premises, provident fund, 1 to 10 years
insert into rates(TypId, Rates, Years, Months, Returns) values (2,
'3.0250
3.0250
3.0250
3.0250
3.0250
3.5750
3.5750
3.5750
3.5750
3.5750
',
'1
2
3
4
5
6
7
8
9
10
',
'12
24
36
48
60
72
84
96
108
120
',
'847.05
429.92
290.92
221.45
179.80
154.52
134.74
119.93
108.42
99.24
');

-- TypId 3: personal housing, provident fund, 1 to 30 years
insert into rates(TypId, Rates, Years, Months, Returns) values (3,
'2.7500
2.7500
2.7500
2.7500
2.7500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
3.2500
',
'1
2
3
4
5
6
7
8
9
10
11
12
13
14
15
16
17
18
19
20
21
22
23
24
25
26
27
28
29
30
',
'12
24
36
48
60
72
84
96
108
120
132
144
156
168
180
192
204
216
228
240
252
264
276
288
300
312
324
336
348
360
',
'845.80
428.71
289.71
220.24
178.58
153.06
133.26
118.43
106.92
97.72
90.21
83.96
78.68
74.17
70.27
66.86
63.87
61.21
58.84
56.72
54.80
53.07
51.49
50.05
48.73
47.52
46.40
45.37
44.41
43.52
');

-- Taxes and fees of a purchase. Unit ids: 0 percent of the price,
-- 1 yuan per square metre, 2 fixed yuan. First rate residential, second
-- non-residential. National rules in force since December 2024:
-- deed tax 1 % for homes up to 140 square metres (3 % for other property),
-- VAT 5 % of price / 1.05 plus surcharges, about 5.3 %, homes held two years
-- or more exempt, income tax on the assessed 1 %, land VAT exempt for homes
-- and assessed at no less than 5 % otherwise, stamp duty 0.05 % for
-- non-residential property only, registration 80 yuan for a home and 550 yuan
-- otherwise. Handling, appraisal and agency fees differ by city and agency
-- and are meant to be adjusted.
insert into tax(Id, TaxName, LiveRate, LiveUnitId, UnLiveRate, UnLiveUnitId, LiveTaxFund, UnLiveTaxFund) values (1, '契税', 1, 0, 3, 0, 0, 0);
insert into tax(Id, TaxName, LiveRate, LiveUnitId, UnLiveRate, UnLiveUnitId, LiveTaxFund, UnLiveTaxFund) values (2, '增值税及附加(住宅满两年免征)', 5.3, 0, 5.3, 0, 0, 0);
insert into tax(Id, TaxName, LiveRate, LiveUnitId, UnLiveRate, UnLiveUnitId, LiveTaxFund, UnLiveTaxFund) values (3, '个人所得税(住宅满五唯一免征)', 1, 0, 1.5, 0, 0, 0);
insert into tax(Id, TaxName, LiveRate, LiveUnitId, UnLiveRate, UnLiveUnitId, LiveTaxFund, UnLiveTaxFund) values (4, '土地增值税', 0, 0, 5, 0, 0, 0);
insert into tax(Id, TaxName, LiveRate, LiveUnitId, UnLiveRate, UnLiveUnitId, LiveTaxFund, UnLiveTaxFund) values (5, '印花税', 0, 0, 0.05, 0, 0, 0);
insert into tax(Id, TaxName, LiveRate, LiveUnitId, UnLiveRate, UnLiveUnitId, LiveTaxFund, UnLiveTaxFund) values (6, '交易手续费', 3, 1, 6, 1, 0, 0);
insert into tax(Id, TaxName, LiveRate, LiveUnitId, UnLiveRate, UnLiveUnitId, LiveTaxFund, UnLiveTaxFund) values (7, '不动产登记费', 80, 2, 550, 2, 0, 0);
insert into tax(Id, TaxName, LiveRate, LiveUnitId, UnLiveRate, UnLiveUnitId, LiveTaxFund, UnLiveTaxFund) values (8, '评估费', 0.1, 0, 0.1, 0, 0, 0);
insert into tax(Id, TaxName, LiveRate, LiveUnitId, UnLiveRate, UnLiveUnitId, LiveTaxFund, UnLiveTaxFund) values (9, '中介服务费', 1.5, 0, 2, 0, 0, 0);

-- No automatic backup until the administrator picks a folder.
insert into backup(TypeId, BackDir) values (0, '');

-- Company row with an empty name, so that the administrator is asked for it
-- at the first login.
insert into Company(Id, CompanyName, Manager, Tel, Fax, Address, Zip, Profile, Updated) values (1, '', '', '', '', '', '', '', 0);

-- Operators. Passwords are empty: an empty password column means none is set,
-- and the stored value becomes a hash when a password is chosen.
-- Rights texts list ,n, per right in the order of the operator editor.
-- sa holds every right anyway, the full text only makes that visible.
insert into operator(LoginId, [Password], Name, Contact, [Note], Rights) values ('sa', '', '系统管理员', '', '内置系统用户', ',0,,23,,1,,24,,14,,25,,16,,26,,27,,28,,20,,4,,21,,22,,29,,18,,5,,6,,7,,8,,10,,11,,12,,13,,30,,10000,,100001,,10002,,10003,,10004,,10008,,10006,,10005,,10007,');
insert into operator(LoginId, [Password], Name, Contact, [Note], Rights) values ('wangfang', '', '王芳', '13800001001', '总店店长', ',0,,23,,1,,24,,25,,26,,28,,20,,22,,29,,18,,10,,12,,30,,10002,,10004,,10008,');
insert into operator(LoginId, [Password], Name, Contact, [Note], Rights) values ('zhangwei', '', '张伟', '13800001002', '总店置业顾问', ',0,,24,,25,,26,,22,,18,,30,,10002,');
insert into operator(LoginId, [Password], Name, Contact, [Note], Rights) values ('lina', '', '李娜', '13800001003', '总店置业顾问', ',0,,24,,25,,26,,22,,18,,30,,10002,');
insert into operator(LoginId, [Password], Name, Contact, [Note], Rights) values ('liuyang', '', '刘洋', '13800001004', '武侯分店负责人', ',0,,1,,24,,25,,26,,28,,22,,29,,18,,30,,10002,,10004,');

-- Shops and who may log in to each. sa may log in everywhere without a row.
-- The demonstration operators have empty passwords, so they come without any
-- shop login right: on a real install nobody can log in as them until sa
-- grants a shop (and they choose a password).
insert into shops(Id, ShopName, Manager, Tel, Fax, Address, Zip, Profile) values (1, '总店', '王芳', '028-86660001', '028-86660002', '成都市锦江区总府路28号', '610016', '公司总部,负责锦江、青羊、金牛、成华及高新片区业务');
insert into shops(Id, ShopName, Manager, Tel, Fax, Address, Zip, Profile) values (2, '武侯分店', '刘洋', '028-85550001', '028-85550002', '成都市武侯区玉林北路18号', '610041', '负责武侯片区房源与客户');

-- Demonstration houses. Codes follow rule 11, sale prices are in 10,000 yuan,
-- unit prices in yuan per square metre (whole yuan, cut toward zero).
-- Houses 29 and 30 lie in the recycle box.
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (1, 0, 1, 'FY00001', '成都', '锦江区', '牛王庙', '锦华路一段66号', '锦华苑', '2栋', 8, 0, 18, '2单元803', '高层住宅', '住宅', '南', '精装修', 2012, 6, '有', '商品房', '成房权证监证字第3107847号', '国有出让', '能', 15, '南北通透,户型方正,小区中庭景观好', 3, 2, 2, 1, '2', '4', 108.5, '产权面积', '', 1.8, '元/平方米/月', '出售', 158, 14562, '153万', 0, '', '', '满五年,可按揭', '陈先生', '13800001037', '业主在外地,看房需提前一天预约', '全屋定制衣柜,厨卫重新翻修', 2013, 1, '真石漆', '墙纸', '实木复合地板', '断桥铝门窗', '天然气,电梯,宽带,门禁', '空调,热水器', '衣柜,橱柜', '盐道街小学', '成都市第二人民医院', '太古里,IFS国际金融中心', '地铁2号线,地铁3号线', 'zhangwei', '2026-01-08 00:00:00', '正常', 'zhangwei', 'zhangwei', '上门登记');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (2, 0, 1, 'FY00002', '成都', '锦江区', '九眼桥', '望江路29号', '望江名居', '5栋', 15, 0, 32, '1单元1502', '高层住宅', '住宅', '南北', '精装修', 2015, 9, '无', '商品房', '成房权证监证字第3115238号', '国有出让', '能', 22, '一线江景,主卧带飘窗', 3, 2, 2, 2, '2', '4', 132, '套内面积另计', '赠送入户花园约6平方米', 2.2, '元/平方米/月', '出售', 245, 18560, '237万', 0, '', '', '满五年,可按揭', '刘女士', '13800001074', '工作日晚上方便接电话', '全屋定制衣柜,厨卫重新翻修', 2017, 6, '真石漆', '乳胶漆', '实木复合地板', '断桥铝门窗', '天然气,电梯,宽带,门禁', '空调,热水器', '衣柜,橱柜', '盐道街小学', '成都市第二人民医院', '太古里,IFS国际金融中心', '地铁2号线,地铁3号线', 'lina', '2026-01-15 00:00:00', '正常', 'lina', 'lina', '网络平台');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (3, 0, 1, 'FY00003', '成都', '锦江区', '东大街', '东大街下东大街段199号', '东方时代公寓', 'A座', 22, 0, 40, '2206', '公寓', '商住两用', '东南', '精装修', 2013, 3, '无', '商品房', '成房权证监证字第3122629号', '国有出让', '能', 22, '单身公寓,拎包入住,租客在住', 1, 1, 1, 0, '2', '4', 56.3, '产权面积', '', 2.6, '元/平方米/月', '租售', 85, 15097, '82万', 3200, '元/月', '3000元', '可租可售,租金可议', '王先生', '13800001111', '钥匙在物业,需登记', '全屋定制衣柜,厨卫重新翻修', 2016, 11, '真石漆', '乳胶漆', '实木复合地板', '断桥铝门窗', '天然气,电梯,宽带,门禁', '空调,冰箱,洗衣机,热水器', '床,衣柜,沙发,餐桌', '盐道街小学', '成都市第二人民医院', '太古里,IFS国际金融中心', '地铁2号线,地铁3号线', 'zhangwei', '2026-02-03 00:00:00', '正常', 'zhangwei', 'zhangwei', '电话来访');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (4, 0, 1, 'FY00004', '成都', '锦江区', '盐市口', '顺城大街218号', '顺城商务楼', 'B座', 12, 0, 28, '1208', '写字楼', '办公', '南', '简单装修', 2008, 11, '有', '商品房', '成房权证监证字第3130020号', '国有出让', '不能', 22, '整层分割,可注册公司', 0, 0, 1, 0, '6', '12', 186, '套内面积另计', '', 8, '元/平方米/月', '出租', 0, 0, '', 18600, '元/月', '17600元', '押一付三,租期一年起', '赵总', '13800001148', '业主本人联系,勿通过中介群转发', '墙面重新粉刷', 2012, 4, '外墙砖', '墙纸', '瓷砖', '塑钢窗', '电梯,宽带,监控,物业管理', '空调', '', '', '成都市第二人民医院', '太古里,IFS国际金融中心', '地铁2号线,地铁3号线', 'wangfang', '2026-02-20 00:00:00', '正常', 'wangfang', 'wangfang', '同行合作');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (5, 0, 1, 'FY00005', '成都', '青羊区', '宽窄巷子', '长顺上街128号', '长顺雅居', '3栋', 4, 0, 7, '1单元402', '多层住宅', '住宅', '西南', '中等装修', 2003, 5, '无', '商品房', '成房权证监证字第3137411号', '国有出让', '能', 9, '老城区核心位置,生活配套成熟', 2, 1, 1, 1, '1', '2', 72.4, '产权面积', '', 3.4, '元/平方米/月', '出售', 118, 16298, '114万', 0, '', '', '满五年,可按揭', '孙阿姨', '13800001185', '周末可看房', '墙面重新粉刷', 2004, 9, '外墙砖', '乳胶漆', '强化复合地板', '塑钢窗', '天然气,宽带,有线电视', '空调,热水器', '衣柜,橱柜', '泡桐树小学', '四川省人民医院', '王府井百货,伊藤洋华堂', '地铁4号线,公交27路', 'lina', '2026-03-05 00:00:00', '正常', 'lina', 'lina', '老客户推荐');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (6, 0, 1, 'FY00006', '成都', '青羊区', '光华村', '光华村街55号', '光华花园', '9栋', 11, 0, 26, '3单元1104', '高层住宅', '住宅', '东', '精装修', 2010, 8, '无', '商品房', '成房权证监证字第3144802号', '国有出让', '能', 22, '租售均可,业主诚心', 3, 2, 1, 1, '2', '4', 98.6, '套内面积另计', '赠送入户花园约6平方米', 1.8, '元/平方米/月', '租售', 135, 13691, '130万', 3500, '元/月', '3300元', '可租可售,租金可议', '周先生', '13800001222', '业主在外地,看房需提前一天预约', '全屋定制衣柜,厨卫重新翻修', 2012, 2, '真石漆', '乳胶漆', '实木复合地板', '断桥铝门窗', '天然气,电梯,宽带,门禁', '空调,冰箱,洗衣机,热水器', '床,衣柜,沙发,餐桌', '泡桐树小学', '四川省人民医院', '王府井百货,伊藤洋华堂', '地铁4号线,公交27路', 'zhangwei', '2026-03-18 00:00:00', '正常', 'zhangwei', 'zhangwei', '上门登记');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (7, 0, 1, 'FY00007', '成都', '青羊区', '金沙', '青羊大道99号', '金沙阳光花园', '12栋', 6, 0, 18, '2单元602', '小高层', '住宅', '南北', '中等装修', 2009, 4, '有', '商品房', '成房权证监证字第3152193号', '国有出让', '能', 15, '已成交,保留作参考', 2, 2, 1, 1, '2', '4', 86, '产权面积', '', 2.2, '元/平方米/月', '出售', 126, 14651, '122万', 0, '', '', '满五年,可按揭', '吴女士', '13800001259', '工作日晚上方便接电话', '墙面重新粉刷', 2012, 7, '外墙砖', '墙纸', '强化复合地板', '塑钢窗', '天然气,电梯,宽带,门禁', '空调,热水器', '衣柜,橱柜', '泡桐树小学', '四川省人民医院', '王府井百货,伊藤洋华堂', '地铁4号线,公交27路', 'lina', '2026-03-22 00:00:00', '已成交', 'lina', 'lina', '网络平台');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (8, 0, 1, 'FY00008', '成都', '青羊区', '人民公园', '小南街76号', '少城人家', '1栋', 3, 0, 6, '1单元301', '多层住宅', '住宅', '南', '简单装修', 1998, 10, '无', '房改房', '成房权证监证字第3159584号', '国有划拨', '能', 9, '老小区无电梯,适合单身或小家庭', 2, 1, 1, 1, '1', '2', 65, '套内面积另计', '', 0.6, '元/平方米/月', '出租', 0, 0, '', 2800, '元/月', '2600元', '押一付三,租期一年起', '郑大爷', '13800001296', '钥匙在物业,需登记', '墙面重新粉刷', 2002, 12, '外墙砖', '乳胶漆', '强化复合地板', '塑钢窗', '天然气,宽带,有线电视', '空调,冰箱,洗衣机,热水器', '床,衣柜,沙发,餐桌', '泡桐树小学', '四川省人民医院', '王府井百货,伊藤洋华堂', '地铁4号线,公交27路', 'zhangwei', '2026-04-02 00:00:00', '正常', 'zhangwei', 'zhangwei', '社区驻守');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (9, 0, 1, 'FY00009', '成都', '金牛区', '驷马桥', '驷马桥路88号', '驷马桥花园', '6栋', 9, 0, 30, '1单元905', '高层住宅', '住宅', '东南', '精装修', 2016, 12, '无', '商品房', '成房权证监证字第3166975号', '国有出让', '能', 22, '业主换房急售', 3, 2, 2, 1, '2', '4', 118, '产权面积', '', 3, '元/平方米/月', '出售', 142, 12033, '137万', 0, '', '', '满五年,可按揭', '冯先生', '13800001333', '业主本人联系,勿通过中介群转发', '全屋定制衣柜,厨卫重新翻修', 2017, 5, '真石漆', '乳胶漆', '实木复合地板', '断桥铝门窗', '天然气,电梯,宽带,门禁', '空调,热水器', '衣柜,橱柜', '人民北路小学', '成都中医药大学附属医院', '万达广场,红旗连锁', '地铁1号线,地铁5号线', 'wangfang', '2026-04-10 00:00:00', '正常', 'wangfang', 'wangfang', '上门登记');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (10, 0, 1, 'FY00010', '成都', '金牛区', '茶店子', '一品天下大街300号', '一品天下', '8栋', 17, 0, 33, '2单元1701', '高层住宅', '住宅', '南北', '豪华装修', 2014, 7, '有', '商品房', '成房权证监证字第3174366号', '国有出让', '能', 22, '大四房,双阳台,视野开阔', 4, 2, 2, 2, '2', '4', 145.8, '套内面积另计', '赠送入户花园约6平方米', 3.4, '元/平方米/月', '出售', 198, 13580, '192万', 0, '', '', '满五年,可按揭', '许女士', '13800001370', '周末可看房', '全屋定制衣柜,厨卫重新翻修', 2016, 10, '真石漆', '墙纸', '实木复合地板', '断桥铝门窗', '天然气,电梯,宽带,门禁', '空调,热水器', '衣柜,橱柜', '人民北路小学', '成都中医药大学附属医院', '万达广场,红旗连锁', '地铁1号线,地铁5号线', 'zhangwei', '2026-04-25 00:00:00', '正常', 'zhangwei', 'zhangwei', '朋友介绍');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (11, 0, 1, 'FY00011', '成都', '金牛区', '营门口', '营门口路166号', '营康苑', '4栋', 5, 0, 11, '2单元501', '小高层', '住宅', '南', '中等装修', 2006, 3, '无', '商品房', '成房权证监证字第3181757号', '国有出让', '能', 15, '交通便利,近地铁站', 2, 1, 1, 1, '2', '4', 78.2, '产权面积', '', 1.8, '元/平方米/月', '出租', 0, 0, '', 2300, '元/月', '2100元', '押一付三,租期一年起', '何先生', '13800001407', '业主在外地,看房需提前一天预约', '墙面重新粉刷', 2009, 3, '外墙砖', '乳胶漆', '强化复合地板', '塑钢窗', '天然气,电梯,宽带,门禁', '空调,冰箱,洗衣机,热水器', '床,衣柜,沙发,餐桌', '人民北路小学', '成都中医药大学附属医院', '万达广场,红旗连锁', '地铁1号线,地铁5号线', 'lina', '2026-05-06 00:00:00', '正常', 'lina', 'lina', '电话来访');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (12, 0, 1, 'FY00012', '成都', '金牛区', '沙湾', '沙湾路58号', '沙湾商业街', '1栋', 1, 0, 3, '1号铺', '商铺', '商业', '南北', '简单装修', 2005, 9, '无', '商品房', '成房权证监证字第3189148号', '国有出让', '不能', 9, '临街旺铺,人流量大', 0, 0, 1, 0, '1', '2', 65, '套内面积另计', '', 5, '元/平方米/月', '租售', 260, 40000, '252万', 12000, '元/月', '11400元', '可租可售,租金可议', '罗老板', '13800001444', '工作日晚上方便接电话', '墙面重新粉刷', 2009, 8, '外墙砖', '乳胶漆', '瓷砖', '塑钢窗', '电梯,宽带,监控,物业管理', '空调', '', '', '成都中医药大学附属医院', '万达广场,红旗连锁', '地铁1号线,地铁5号线', 'wangfang', '2026-05-12 00:00:00', '正常', 'wangfang', 'wangfang', '同行合作');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (13, 0, 2, 'FY00013', '成都', '武侯区', '玉林', '玉林北路12号', '玉林小区', '15栋', 5, 0, 7, '2单元502', '多层住宅', '住宅', '东南', '中等装修', 1997, 6, '有', '房改房', '成房权证监证字第3196539号', '国有划拨', '能', 9, '玉林生活区,小区安静', 2, 1, 1, 1, '1', '2', 68.5, '产权面积', '', 0.6, '元/平方米/月', '出售', 112, 16350, '108万', 0, '', '', '满五年,可按揭', '高女士', '13800001481', '钥匙在物业,需登记', '墙面重新粉刷', 1998, 1, '外墙砖', '墙纸', '强化复合地板', '塑钢窗', '天然气,宽带,有线电视', '空调,热水器', '衣柜,橱柜', '龙江路小学', '四川大学华西医院', '来福士广场,永辉超市', '地铁1号线,地铁3号线', 'liuyang', '2026-05-20 00:00:00', '正常', 'liuyang', 'liuyang', '上门登记');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (14, 0, 2, 'FY00014', '成都', '武侯区', '桐梓林', '桐梓林北路3号', '桐梓林花园', 'C座', 18, 0, 31, '1801', '高层住宅', '住宅', '南', '豪华装修', 2011, 10, '无', '商品房', '成房权证监证字第3203930号', '国有出让', '能', 22, '外籍人士集中区域,适合高端租住', 3, 2, 2, 2, '2', '4', 156, '套内面积另计', '赠送入户花园约6平方米', 3, '元/平方米/月', '租售', 368, 23589, '356万', 9500, '元/月', '9000元', '可租可售,租金可议', '林先生', '13800001518', '业主本人联系,勿通过中介群转发', '全屋定制衣柜,厨卫重新翻修', 2013, 6, '真石漆', '乳胶漆', '实木复合地板', '断桥铝门窗', '天然气,电梯,宽带,门禁', '空调,冰箱,洗衣机,热水器', '床,衣柜,沙发,餐桌', '龙江路小学', '四川大学华西医院', '来福士广场,永辉超市', '地铁1号线,地铁3号线', 'liuyang', '2026-06-01 00:00:00', '正常', 'liuyang', 'liuyang', '网络平台');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (15, 0, 2, 'FY00015', '成都', '武侯区', '红牌楼', '佳灵路20号', '红牌楼广场公寓', '2栋', 25, 0, 33, '2512', '公寓', '商住两用', '西南', '精装修', 2015, 5, '无', '商品房', '成房权证监证字第3211321号', '国有出让', '能', 22, '近地铁,适合上班族', 1, 1, 1, 1, '2', '4', 48, '产权面积', '', 3.4, '元/平方米/月', '出租', 0, 0, '', 2200, '元/月', '2000元', '押一付三,租期一年起', '梁小姐', '13800001555', '周末可看房', '全屋定制衣柜,厨卫重新翻修', 2018, 11, '真石漆', '乳胶漆', '实木复合地板', '断桥铝门窗', '天然气,电梯,宽带,门禁', '空调,冰箱,洗衣机,热水器', '床,衣柜,沙发,餐桌', '龙江路小学', '四川大学华西医院', '来福士广场,永辉超市', '地铁1号线,地铁3号线', 'liuyang', '2026-06-08 00:00:00', '正常', 'liuyang', 'liuyang', '派单');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (16, 0, 2, 'FY00016', '成都', '武侯区', '棕北', '棕北街1号', '棕北小区', '7栋', 6, 0, 7, '1单元601', '多层住宅', '住宅', '东', '简单装修', 1996, 9, '有', '房改房', '成房权证监证字第3218712号', '国有划拨', '能', 9, '已成交,等待过户', 3, 1, 1, 1, '1', '2', 82, '套内面积另计', '', 0.6, '元/平方米/月', '出售', 136, 16585, '131万', 0, '', '', '满五年,可按揭', '谢先生', '13800001592', '业主在外地,看房需提前一天预约', '墙面重新粉刷', 2000, 4, '外墙砖', '墙纸', '强化复合地板', '塑钢窗', '天然气,宽带,有线电视', '空调,热水器', '衣柜,橱柜', '龙江路小学', '四川大学华西医院', '来福士广场,永辉超市', '地铁1号线,地铁3号线', 'liuyang', '2026-06-15 00:00:00', '已成交', 'liuyang', 'liuyang', '老客户推荐');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (17, 0, 2, 'FY00017', '成都', '武侯区', '双楠', '双楠路168号', '双楠美邻', '3栋', 10, 0, 24, '2单元1003', '高层住宅', '住宅', '南北', '中等装修', 2008, 12, '无', '商品房', '成房权证监证字第3226103号', '国有出让', '能', 22, '无经纪人,分店共享房源', 3, 2, 1, 1, '2', '4', 96.5, '产权面积', '', 2.2, '元/平方米/月', '出售', 146, 15129, '141万', 0, '', '', '满五年,可按揭', '宋女士', '13800001629', '工作日晚上方便接电话', '墙面重新粉刷', 2009, 9, '外墙砖', '乳胶漆', '强化复合地板', '塑钢窗', '天然气,电梯,宽带,门禁', '空调,热水器', '衣柜,橱柜', '龙江路小学', '四川大学华西医院', '来福士广场,永辉超市', '地铁1号线,地铁3号线', 'liuyang', '2026-06-28 00:00:00', '正常', '', 'liuyang', '上门登记');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (18, 0, 1, 'FY00018', '成都', '成华区', '建设路', '建设北路二段9号', '建设路花园', '11栋', 13, 0, 28, '1单元1302', '高层住宅', '住宅', '南', '精装修', 2013, 4, '无', '商品房', '成房权证监证字第3233494号', '国有出让', '能', 22, '小区绿化好,车位充足', 3, 2, 2, 1, '2', '4', 112, '套内面积另计', '赠送入户花园约6平方米', 2.6, '元/平方米/月', '出售', 152, 13571, '147万', 0, '', '', '满五年,可按揭', '唐先生', '13800001666', '钥匙在物业,需登记', '全屋定制衣柜,厨卫重新翻修', 2015, 2, '真石漆', '乳胶漆', '实木复合地板', '断桥铝门窗', '天然气,电梯,宽带,门禁', '空调,热水器', '衣柜,橱柜', '双林小学', '成都市第六人民医院', '龙湖天街,伊藤洋华堂', '地铁4号线,地铁7号线', 'zhangwei', '2026-07-04 00:00:00', '正常', 'zhangwei', 'zhangwei', '上门登记');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (19, 0, 1, 'FY00019', '成都', '成华区', '猛追湾', '猛追湾街36号', '望平滨河', '2栋', 20, 0, 32, '2单元2003', '高层住宅', '住宅', '东南', '精装修', 2017, 6, '有', '商品房', '成房权证监证字第3240885号', '国有出让', '能', 22, '河景房,采光好', 2, 2, 1, 1, '2', '4', 88, '产权面积', '', 3, '元/平方米/月', '租售', 138, 15681, '133万', 3300, '元/月', '3100元', '可租可售,租金可议', '韩女士', '13800001703', '业主本人联系,勿通过中介群转发', '全屋定制衣柜,厨卫重新翻修', 2020, 7, '真石漆', '墙纸', '实木复合地板', '断桥铝门窗', '天然气,电梯,宽带,门禁', '空调,冰箱,洗衣机,热水器', '床,衣柜,沙发,餐桌', '双林小学', '成都市第六人民医院', '龙湖天街,伊藤洋华堂', '地铁4号线,地铁7号线', 'lina', '2026-07-15 00:00:00', '正常', 'lina', 'lina', '网络平台');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (20, 0, 1, 'FY00020', '成都', '成华区', '双桥子', '双林路210号', '双林小区', '21栋', 2, 0, 6, '3单元201', '多层住宅', '住宅', '南北', '简单装修', 1995, 8, '无', '房改房', '成房权证监证字第3248276号', '国有划拨', '能', 9, '已出租,租期一年', 2, 1, 1, 1, '1', '2', 60.5, '套内面积另计', '', 0.6, '元/平方米/月', '出租', 0, 0, '', 1800, '元/月', '1700元', '押一付三,租期一年起', '曹阿姨', '13800001740', '周末可看房', '墙面重新粉刷', 1999, 12, '外墙砖', '乳胶漆', '强化复合地板', '塑钢窗', '天然气,宽带,有线电视', '空调,冰箱,洗衣机,热水器', '床,衣柜,沙发,餐桌', '双林小学', '成都市第六人民医院', '龙湖天街,伊藤洋华堂', '地铁4号线,地铁7号线', 'zhangwei', '2026-07-20 00:00:00', '已成交', 'zhangwei', 'zhangwei', '社区驻守');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (21, 0, 1, 'FY00021', '成都', '高新区', '金融城', '交子大道177号', '金融城公馆', '1栋', 28, 0, 45, '2801', '高层住宅', '住宅', '南', '豪华装修', 2018, 12, '无', '商品房', '成房权证监证字第3255667号', '国有出让', '能', 22, '金融城核心,高端住宅', 4, 2, 3, 2, '2', '4', 186, '产权面积', '', 1.8, '元/平方米/月', '出售', 620, 33333, '601万', 0, '', '', '满五年,可按揭', '邓先生', '13800001777', '业主在外地,看房需提前一天预约', '全屋定制衣柜,厨卫重新翻修', 2019, 5, '真石漆', '乳胶漆', '实木复合地板', '断桥铝门窗', '天然气,电梯,宽带,门禁', '空调,热水器', '衣柜,橱柜', '芳草小学', '成都市第一人民医院', '银泰中心,盒马鲜生', '地铁1号线,地铁18号线', 'wangfang', '2026-08-02 00:00:00', '正常', 'wangfang', 'wangfang', '朋友介绍');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (22, 0, 1, 'FY00022', '成都', '高新区', '大源', '天府二街1099号', '大源新城', '5栋', 16, 0, 33, '1单元1605', '高层住宅', '住宅', '南北', '精装修', 2016, 6, '有', '商品房', '成房权证监证字第3263058号', '国有出让', '能', 22, '近软件园,通勤方便', 3, 2, 2, 1, '2', '4', 115, '套内面积另计', '赠送入户花园约6平方米', 2.2, '元/平方米/月', '出售', 268, 23304, '259万', 0, '', '', '满五年,可按揭', '彭女士', '13800001814', '工作日晚上方便接电话', '全屋定制衣柜,厨卫重新翻修', 2018, 10, '真石漆', '墙纸', '实木复合地板', '断桥铝门窗', '天然气,电梯,宽带,门禁', '空调,热水器', '衣柜,橱柜', '芳草小学', '成都市第一人民医院', '银泰中心,盒马鲜生', '地铁1号线,地铁18号线', 'lina', '2026-08-10 00:00:00', '正常', 'lina', 'lina', '网络平台');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (23, 0, 1, 'FY00023', '成都', '高新区', '中和', '中和大道二段66号', '中和锦苑', '9栋', 8, 0, 18, '2单元806', '小高层', '住宅', '东南', '精装修', 2014, 9, '无', '商品房', '成房权证监证字第3270449号', '国有出让', '能', 15, '新装修未入住', 2, 2, 1, 1, '2', '4', 79, '产权面积', '', 2.6, '元/平方米/月', '出租', 0, 0, '', 2600, '元/月', '2400元', '押一付三,租期一年起', '曾先生', '13800001851', '钥匙在物业,需登记', '全屋定制衣柜,厨卫重新翻修', 2017, 3, '真石漆', '乳胶漆', '实木复合地板', '断桥铝门窗', '天然气,电梯,宽带,门禁', '空调,冰箱,洗衣机,热水器', '床,衣柜,沙发,餐桌', '芳草小学', '成都市第一人民医院', '银泰中心,盒马鲜生', '地铁1号线,地铁18号线', 'zhangwei', '2026-08-21 00:00:00', '正常', 'zhangwei', 'zhangwei', '电话来访');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (24, 0, 1, 'FY00024', '成都', '高新区', '新会展', '世纪城路1029号', '世纪城商务中心', 'A座', 9, 0, 22, '908', '写字楼', '办公', '南', '精装修', 2012, 3, '无', '商品房', '成房权证监证字第3277840号', '国有出让', '不能', 22, '甲级写字楼,可整层租售', 0, 0, 2, 0, '6', '12', 220, '套内面积另计', '', 8, '元/平方米/月', '租售', 520, 23636, '504万', 19800, '元/月', '18800元', '可租可售,租金可议', '肖经理', '13800001888', '业主本人联系,勿通过中介群转发', '全屋定制衣柜,厨卫重新翻修', 2016, 8, '真石漆', '乳胶漆', '实木复合地板', '断桥铝门窗', '电梯,宽带,监控,物业管理', '空调', '', '', '成都市第一人民医院', '银泰中心,盒马鲜生', '地铁1号线,地铁18号线', 'wangfang', '2026-09-03 00:00:00', '正常', 'wangfang', 'wangfang', '同行合作');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (25, 0, 1, 'FY00025', '成都', '天府新区', '华阳', '华阳大道一段188号', '华阳锦城', '6栋', 12, 0, 26, '1单元1201', '高层住宅', '住宅', '西南', '精装修', 2017, 11, '有', '商品房', '成房权证监证字第3285231号', '国有出让', '能', 22, '近天府大道,配套完善', 3, 2, 2, 1, '2', '4', 102, '产权面积', '', 3.4, '元/平方米/月', '出售', 115, 11274, '111万', 0, '', '', '满五年,可按揭', '田先生', '13800001925', '周末可看房', '全屋定制衣柜,厨卫重新翻修', 2018, 1, '真石漆', '墙纸', '实木复合地板', '断桥铝门窗', '天然气,电梯,宽带,门禁', '空调,热水器', '衣柜,橱柜', '华阳中学', '成都市第一人民医院', '万达广场,永辉超市', '地铁1号线,地铁6号线', 'lina', '2026-09-12 00:00:00', '正常', 'lina', 'lina', '上门登记');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (26, 0, 1, 'FY00026', '成都', '天府新区', '麓湖', '麓山大道二段18号', '麓湖别墅区', '12号', 1, 3, 3, '12号', '别墅', '住宅', '东', '豪华装修', 2016, 5, '无', '商品房', '成房权证监证字第3292622号', '国有出让', '能', 0, '独栋别墅,带私家花园', 5, 3, 4, 3, '', '', 328, '套内面积另计', '私家花园约80平方米', 6.5, '元/平方米/月', '出售', 980, 29878, '950万', 0, '', '', '满五年,可按揭', '董先生', '13800001962', '业主在外地,看房需提前一天预约', '全屋定制衣柜,厨卫重新翻修', 2018, 6, '真石漆', '乳胶漆', '实木复合地板', '断桥铝门窗', '天然气,宽带,有线电视', '空调,热水器', '衣柜,橱柜', '华阳中学', '成都市第一人民医院', '万达广场,永辉超市', '地铁1号线,地铁6号线', 'wangfang', '2026-09-25 00:00:00', '正常', 'wangfang', 'wangfang', '朋友介绍');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (27, 0, 1, 'FY00027', '成都', '龙泉驿区', '龙泉', '驿都大道中路68号', '驿都花园', '3栋', 7, 0, 18, '2单元702', '小高层', '住宅', '南北', '中等装修', 2012, 8, '无', '商品房', '成房权证监证字第3300013号', '国有出让', '能', 15, '总价低,适合首套', 3, 2, 1, 1, '2', '4', 95, '产权面积', '', 2.2, '元/平方米/月', '出售', 78, 8210, '75万', 0, '', '', '满五年,可按揭', '袁女士', '13800001999', '工作日晚上方便接电话', '墙面重新粉刷', 2015, 11, '真石漆', '乳胶漆', '强化复合地板', '断桥铝门窗', '天然气,电梯,宽带,门禁', '空调,热水器', '衣柜,橱柜', '', '成都市第一人民医院', '万达广场,红旗连锁', '地铁2号线', 'zhangwei', '2026-10-08 00:00:00', '正常', 'zhangwei', 'zhangwei', '派单');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (28, 0, 1, 'FY00028', '成都', '新都区', '新都城区', '新都大道368号', '桂湖花园', '10栋', 4, 0, 6, '1单元402', '多层住宅', '住宅', '南', '简单装修', 2007, 4, '有', '商品房', '成房权证监证字第3307404号', '国有出让', '能', 9, '老城区,低总价大面积', 3, 2, 1, 2, '1', '2', 110, '套内面积另计', '', 2.6, '元/平方米/月', '出售', 86, 7818, '83万', 0, '', '', '满五年,可按揭', '潘先生', '13800002036', '钥匙在物业,需登记', '墙面重新粉刷', 2011, 4, '外墙砖', '墙纸', '强化复合地板', '塑钢窗', '天然气,宽带,有线电视', '空调,热水器', '衣柜,橱柜', '', '成都市第三人民医院', '永辉超市,红旗连锁', '地铁3号线', 'lina', '2026-10-20 00:00:00', '正常', 'lina', 'lina', '电话来访');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (29, 1, 1, 'FY00029', '成都', '温江区', '温江城区', '光华大道三段1588号', '温江悦城', '2栋', 11, 0, 30, '2单元1108', '高层住宅', '住宅', '东南', '精装修', 2019, 7, '无', '商品房', '成房权证监证字第3314795号', '国有出让', '能', 22, '业主撤回委托', 2, 2, 1, 1, '2', '4', 85, '产权面积', '', 3, '元/平方米/月', '出租', 0, 0, '', 1600, '元/月', '1500元', '押一付三,租期一年起', '蒋女士', '13800002073', '业主本人联系,勿通过中介群转发', '全屋定制衣柜,厨卫重新翻修', 2020, 9, '真石漆', '乳胶漆', '实木复合地板', '断桥铝门窗', '天然气,电梯,宽带,门禁', '空调,冰箱,洗衣机,热水器', '床,衣柜,沙发,餐桌', '', '成都市第五人民医院', '家乐福,红旗连锁', '地铁4号线', 'lina', '2026-11-05 00:00:00', '已作废', '', 'lina', '网络平台');
insert into house(Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, ComeFrom) values (30, 1, 1, 'FY00030', '成都', '双流区', '东升', '棠湖西路99号', '棠湖花园', '5栋', 3, 0, 7, '1单元302', '多层住宅', '住宅', '南北', '中等装修', 2006, 10, '无', '商品房', '成房权证监证字第3322186号', '国有出让', '能', 9, '重复登记,待删除', 3, 2, 1, 1, '1', '2', 98, '套内面积另计', '赠送入户花园约6平方米', 3.4, '元/平方米/月', '出售', 88, 8979, '85万', 0, '', '', '满五年,可按揭', '蔡先生', '13800002110', '周末可看房', '墙面重新粉刷', 2008, 2, '外墙砖', '乳胶漆', '强化复合地板', '塑钢窗', '天然气,宽带,有线电视', '空调,热水器', '衣柜,橱柜', '', '成都市第一人民医院', '沃尔玛,红旗连锁', '地铁3号线,地铁10号线', 'zhangwei', '2026-11-18 00:00:00', '正常', 'zhangwei', 'zhangwei', '上门登记');

-- Demonstration clients. Codes follow rule 13, price ranges are in yuan
-- for purchase and rent alike. Client 20 lies in the recycle box.
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (1, 0, 1, 'KH00001', '周先生', '13900002053', '男', '', '晚上七点后方便联系', '成都市成华区府青路二段', 'IT/互联网', '求购', 2, 3, 80, 110, 1200000, 1600000, '锦华苑', '牛王庙', '成都', '锦江区', '高层住宅', '住宅', '南', '精装修', '天然气,电梯,宽带', '近地铁,近学校,商场超市', '首套房,看过锦华苑,偏好中高楼层', 'zhangwei', '正常', '网络平台', 'zhangwei', '2026-01-20 00:00:00', 'zhangwei');
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (2, 0, 1, 'KH00002', '吴女士', '13900002106', '女', '', '微信联系即可', '成都市锦江区红星路四段', '金融', '求购', 3, 4, 100, 150, 2000000, 2800000, '', '九眼桥', '成都', '锦江区', '高层住宅', '住宅', '南北', '精装修', '天然气,电梯,宽带', '近地铁,近学校,商场超市', '改善型需求,要求江景', 'lina', '正常', '朋友介绍', 'lina', '2026-02-11 00:00:00', 'lina');
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (3, 0, 1, 'KH00003', '郑先生', '13900002159', '男', '', '工作日请勿打电话', '成都市锦江区东大街', '自由职业', '求租', 1, 2, 40, 70, 2000, 3500, '', '东大街', '成都', '锦江区', '公寓', '商住两用', '', '精装修', '空调,宽带,电梯', '近地铁,商场超市', '一个人住,希望拎包入住', 'zhangwei', '正常', '电话来访', 'zhangwei', '2026-02-26 00:00:00', 'zhangwei');
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (4, 0, 1, 'KH00004', '王女士', '13900002212', '女', '', '周末可以看房', '成都市青羊区长顺中街', '教育', '求购', 2, 3, 60, 90, 1000000, 1300000, '', '宽窄巷子', '成都', '青羊区', '多层住宅', '住宅', '南', '中等装修', '天然气,电梯,宽带', '近地铁,近学校,商场超市', '需要泡桐树小学学位', 'lina', '正常', '老客户推荐', 'lina', '2026-03-09 00:00:00', 'lina');
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (5, 0, 1, 'KH00005', '钱先生', '13900002265', '男', '', '晚上七点后方便联系', '成都市温江区', '制造业', '求租', 2, 3, 80, 110, 3000, 4000, '光华花园', '光华村', '成都', '青羊区', '高层住宅', '住宅', '', '精装修', '天然气,电梯,宽带', '近地铁,近学校,商场超市', '公司外派,租期两年', 'zhangwei', '正常', '上门登记', 'zhangwei', '2026-03-30 00:00:00', 'zhangwei');
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (6, 0, 1, 'KH00006', '孙女士', '13900002318', '女', '', '微信联系即可', '成都市金牛区解放路', '医疗', '求购', 3, 4, 100, 130, 1300000, 1600000, '', '驷马桥', '成都', '金牛区', '高层住宅', '住宅', '南北', '精装修', '天然气,电梯,宽带', '近地铁,近学校,商场超市', '离医院近,通勤方便', 'wangfang', '正常', '网络平台', 'wangfang', '2026-04-14 00:00:00', 'wangfang');
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (7, 0, 1, 'KH00007', '李先生', '13900002371', '男', '', '工作日请勿打电话', '成都市金牛区蜀汉路', '政府机关', '求购', 4, 5, 130, 160, 1800000, 2200000, '一品天下', '茶店子', '成都', '金牛区', '高层住宅', '住宅', '南', '豪华装修', '天然气,电梯,宽带', '近地铁,近学校,商场超市', '三代同住,需要大户型', 'zhangwei', '正常', '朋友介绍', 'zhangwei', '2026-04-28 00:00:00', 'zhangwei');
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (8, 0, 1, 'KH00008', '陈女士', '13900002424', '女', '', '周末可以看房', '成都市金牛区营门口路', '商贸', '求租', 2, 2, 70, 90, 2000, 2500, '', '营门口', '成都', '金牛区', '小高层', '住宅', '', '中等装修', '天然气,电梯,宽带', '近地铁,近学校,商场超市', '近地铁即可', 'lina', '正常', '电话来访', 'lina', '2026-05-08 00:00:00', 'lina');
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (9, 0, 1, 'KH00009', '罗先生', '13900002477', '男', '', '晚上七点后方便联系', '成都市金牛区沙湾路', '餐饮', '求租', 0, 0, 50, 80, 10000, 15000, '', '沙湾', '成都', '金牛区', '商铺', '商业', '', '简单装修', '天然气,监控', '临街,人流量大', '开火锅店,需要临街并可明火', 'wangfang', '正常', '同行合作', 'wangfang', '2026-05-15 00:00:00', 'wangfang');
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (10, 0, 2, 'KH00010', '高先生', '13900002530', '男', '', '微信联系即可', '成都市武侯区玉林南路', 'IT/互联网', '求购', 2, 3, 60, 90, 1000000, 1200000, '玉林小区', '玉林', '成都', '武侯区', '多层住宅', '住宅', '南', '中等装修', '天然气,电梯,宽带', '近地铁,近学校,商场超市', '喜欢玉林片区生活氛围', 'liuyang', '正常', '上门登记', 'liuyang', '2026-05-22 00:00:00', 'liuyang');
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (11, 0, 2, 'KH00011', '林女士', '13900002583', '女', '', '工作日请勿打电话', '成都市武侯区桐梓林南路', '外资企业', '求租', 3, 4, 130, 170, 8000, 10000, '桐梓林花园', '桐梓林', '成都', '武侯区', '高层住宅', '住宅', '南', '豪华装修', '天然气,电梯,宽带', '近地铁,近学校,商场超市', '外籍家庭,需要双车位', 'liuyang', '正常', '网络平台', 'liuyang', '2026-06-03 00:00:00', 'liuyang');
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (12, 0, 2, 'KH00012', '梁先生', '13900002636', '男', '', '周末可以看房', '成都市武侯区佳灵路', '自由职业', '求租', 1, 1, 40, 60, 1800, 2500, '', '红牌楼', '成都', '武侯区', '公寓', '商住两用', '', '精装修', '空调,宽带,电梯', '近地铁,商场超市', '可接受短租', 'liuyang', '正常', '派单', 'liuyang', '2026-06-10 00:00:00', 'liuyang');
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (13, 0, 1, 'KH00013', '唐女士', '13900002689', '女', '', '晚上七点后方便联系', '成都市成华区建设南路', '建筑/房地产', '求购', 3, 3, 100, 120, 1400000, 1600000, '', '建设路', '成都', '成华区', '高层住宅', '住宅', '南北', '精装修', '天然气,电梯,宽带', '近地铁,近学校,商场超市', '暂未指定经纪人', 'zhangwei', '正常', '上门登记', 'zhangwei', '2026-07-06 00:00:00', '');
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (14, 0, 1, 'KH00014', '韩先生', '13900002742', '男', '', '微信联系即可', '成都市成华区望平街', '金融', '求购', 2, 3, 80, 100, 1200000, 1500000, '望平滨河', '猛追湾', '成都', '成华区', '高层住宅', '住宅', '南', '精装修', '天然气,电梯,宽带', '近地铁,近学校,商场超市', '婚房,希望看河景', 'lina', '正常', '网络平台', 'lina', '2026-07-18 00:00:00', 'lina');
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (15, 0, 1, 'KH00015', '邓女士', '13900002795', '女', '', '工作日请勿打电话', '成都市高新区天府大道北段', '个体经营', '求购', 4, 5, 160, 200, 5500000, 6500000, '金融城公馆', '金融城', '成都', '高新区', '高层住宅', '住宅', '南', '豪华装修', '天然气,电梯,宽带', '近地铁,近学校,商场超市', '全款购房', 'wangfang', '正常', '朋友介绍', 'wangfang', '2026-08-05 00:00:00', 'wangfang');
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (16, 0, 1, 'KH00016', '彭先生', '13900002848', '男', '', '周末可以看房', '成都市高新区天府三街', 'IT/互联网', '求购', 3, 3, 100, 120, 2400000, 2800000, '大源新城', '大源', '成都', '高新区', '高层住宅', '住宅', '南北', '精装修', '天然气,电梯,宽带', '近地铁,近学校,商场超市', '公积金组合贷', 'lina', '正常', '网络平台', 'lina', '2026-08-13 00:00:00', 'lina');
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (17, 0, 1, 'KH00017', '曾女士', '13900002901', '女', '', '晚上七点后方便联系', '成都市高新区中和大道', '教育', '求租', 2, 2, 70, 90, 2200, 2800, '', '中和', '成都', '高新区', '小高层', '住宅', '', '精装修', '天然气,电梯,宽带', '近地铁,近学校,商场超市', '带小孩,需近学校', 'zhangwei', '正常', '电话来访', 'zhangwei', '2026-08-24 00:00:00', 'zhangwei');
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (18, 0, 1, 'KH00018', '田先生', '13900002954', '男', '', '微信联系即可', '成都市天府新区华阳街道', '制造业', '求购', 3, 3, 90, 110, 1000000, 1200000, '华阳锦城', '华阳', '成都', '天府新区', '高层住宅', '住宅', '南', '精装修', '天然气,电梯,宽带', '近地铁,近学校,商场超市', '工作在天府新区', 'lina', '正常', '上门登记', 'lina', '2026-09-15 00:00:00', 'lina');
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (19, 0, 1, 'KH00019', '袁先生', '13900003007', '男', '', '工作日请勿打电话', '成都市龙泉驿区驿都大道', '退休', '求购', 3, 4, 90, 120, 700000, 900000, '', '龙泉', '成都', '龙泉驿区', '小高层', '住宅', '南', '中等装修', '天然气,电梯,宽带', '近地铁,近学校,商场超市', '已在别处购房成交', 'lina', '已成交', '老客户推荐', 'lina', '2026-10-10 00:00:00', 'lina');
insert into client(Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, State, ComeFrom, Billman, BillTime, Broker) values (20, 1, 1, 'KH00020', '蒋女士', '13900003060', '女', '', '周末可以看房', '成都市温江区柳城大道', '商贸', '求租', 2, 2, 60, 90, 1500, 1800, '', '温江城区', '成都', '温江区', '高层住宅', '住宅', '', '精装修', '天然气,电梯,宽带', '近地铁,近学校,商场超市', '联系不上,作废', 'lina', '已作废', '网络平台', 'lina', '2026-11-06 00:00:00', '');

-- Follow-ups. A reminder is due from HintDate - HintDays until HintDate,
-- so the ones around new year 2027 show at once in a fresh demo database.
insert into housevisits(Id, HouseId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (1, 1, '2026-12-20 10:30:00', '上门', 'zhangwei', '带周先生看房,客户对采光和户型满意,需与家人商量', '2027-01-02 00:00:00', 5, 'zhangwei');
insert into housevisits(Id, HouseId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (2, 2, '2026-12-23 15:00:00', '电话', 'lina', '业主同意议价至240万,要求首付不低于五成', '2027-01-01 00:00:00', 3, 'lina');
insert into housevisits(Id, HouseId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (3, 3, '2026-12-10 11:00:00', '电话', 'zhangwei', '确认房屋仍在出租中,租约2027年3月到期', null, 3, 'zhangwei');
insert into housevisits(Id, HouseId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (4, 6, '2026-12-28 14:20:00', '上门', 'zhangwei', '实地复核房况并拍摄照片,厨房需小修', '2027-01-04 00:00:00', 7, 'zhangwei');
insert into housevisits(Id, HouseId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (5, 7, '2026-11-02 09:30:00', '上门', 'lina', '买卖双方签约,成交价123万', null, 3, 'lina');
insert into housevisits(Id, HouseId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (6, 9, '2026-12-15 16:00:00', '电话', 'wangfang', '业主换房急售,可再让2万', '2026-12-31 00:00:00', 3, 'wangfang');
insert into housevisits(Id, HouseId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (7, 10, '2026-10-20 10:00:00', '上门', 'zhangwei', '李先生一家看房,觉得价格偏高', null, 3, 'zhangwei');
insert into housevisits(Id, HouseId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (8, 13, '2026-12-24 17:30:00', '电话', 'liuyang', '业主要求先了解客户贷款资质再约看房', '2027-01-05 00:00:00', 7, 'liuyang');
insert into housevisits(Id, HouseId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (9, 14, '2026-11-30 11:15:00', '上门', 'liuyang', '林女士看房,希望带部分家具出租', null, 3, 'liuyang');
insert into housevisits(Id, HouseId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (10, 16, '2026-10-30 15:45:00', '上门', 'liuyang', '已签约,等待银行放款后过户', null, 3, 'liuyang');
insert into housevisits(Id, HouseId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (11, 18, '2026-12-05 09:00:00', '电话', 'zhangwei', '回访业主,价格不变', null, 3, 'zhangwei');
insert into housevisits(Id, HouseId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (12, 21, '2026-12-26 10:00:00', '上门', 'wangfang', '陪同邓女士看房,客户关注车位配比', '2027-01-08 00:00:00', 10, 'wangfang');
insert into housevisits(Id, HouseId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (13, 22, '2026-12-12 20:10:00', '电子邮件', 'lina', '已发送房源资料及税费测算给彭先生', null, 3, 'lina');
insert into housevisits(Id, HouseId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (14, 25, '2026-12-29 13:40:00', '电话', 'lina', '业主春节后才能配合看房', '2027-03-01 00:00:00', 7, 'lina');
insert into clientvisits(Id, ClientId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (1, 1, '2026-12-20 18:00:00', '电话', 'zhangwei', '约周六复看锦华苑,客户倾向八楼以上', '2027-01-02 00:00:00', 5, 'zhangwei');
insert into clientvisits(Id, ClientId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (2, 2, '2026-12-22 10:00:00', '上门', 'lina', '看望江名居,对江景满意,等资金到位', '2027-01-01 00:00:00', 3, 'lina');
insert into clientvisits(Id, ClientId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (3, 3, '2026-11-10 12:30:00', '电话', 'zhangwei', '推荐东方时代公寓,客户下周看房', null, 3, 'zhangwei');
insert into clientvisits(Id, ClientId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (4, 6, '2026-12-27 19:00:00', '上门', 'wangfang', '看驷马桥花园,需要再比较两套', '2026-12-31 00:00:00', 2, 'wangfang');
insert into clientvisits(Id, ClientId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (5, 7, '2026-10-15 09:20:00', '电子邮件', 'zhangwei', '发送茶店子片区大户型房源清单', null, 3, 'zhangwei');
insert into clientvisits(Id, ClientId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (6, 10, '2026-12-26 11:00:00', '电话', 'liuyang', '客户贷款预审通过,可安排看玉林小区', '2027-01-03 00:00:00', 7, 'liuyang');
insert into clientvisits(Id, ClientId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (7, 11, '2026-09-08 16:30:00', '上门', 'liuyang', '看桐梓林花园,要求业主更换沙发', null, 3, 'liuyang');
insert into clientvisits(Id, ClientId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (8, 15, '2026-12-18 14:00:00', '上门', 'wangfang', '复看金融城公馆,准备谈价', '2027-01-10 00:00:00', 15, 'wangfang');
insert into clientvisits(Id, ClientId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (9, 16, '2026-12-01 20:00:00', '电话', 'lina', '客户等年终奖后再定', '2027-02-01 00:00:00', 7, 'lina');
insert into clientvisits(Id, ClientId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) values (10, 19, '2026-11-25 10:40:00', '上门', 'lina', '客户已在别处成交,停止跟进', null, 3, 'lina');

-- Deals of the houses marked as dealt.
insert into deals(Id, HouseId, DealType, ClientName, ClientTel, ClientNote, SignDate, Content, HintDate, HintDays, Handman, Billman) values (1, 7, '置换', '张先生', '13800003007', '首付五成,公积金组合贷', '2026-11-02 09:30:00', '成交价123万,中介费按成交价1.5%收取
2026年12月底前办理过户', '2027-01-05 00:00:00', 10, 'lina', 'lina');
insert into deals(Id, HouseId, DealType, ClientName, ClientTel, ClientNote, SignDate, Content, HintDate, HintDays, Handman, Billman) values (2, 16, '置换', '黄女士', '13800003016', '全款购房', '2026-10-30 15:45:00', '成交价133万,银行放款后过户
交房前结清物业费和水电气费', '2027-01-15 00:00:00', 20, 'liuyang', 'liuyang');
insert into deals(Id, HouseId, DealType, ClientName, ClientTel, ClientNote, SignDate, Content, HintDate, HintDays, Handman, Billman) values (3, 20, '租赁', '马先生', '13800003020', '在附近上班', '2026-09-01 10:00:00', '月租1800元,押一付三,租期一年
到期前一个月联系续租', '2027-08-31 00:00:00', 30, 'zhangwei', 'zhangwei');

-- Change logs, one line per field: label, old and new value in quotes.
insert into housechanges(Id, HouseId, Changer, ChangeTime, ChangeDetails, Notes) values (1, 3, 'zhangwei', '2026-12-29 10:15:00', '售价(万元): "88" → "85"
单价(元): "15630" → "15097"
', '业主同意降价');
insert into housechanges(Id, HouseId, Changer, ChangeTime, ChangeDetails, Notes) values (2, 7, 'lina', '2026-11-02 11:00:00', '状态: "正常" → "已成交"
', '');
insert into housechanges(Id, HouseId, Changer, ChangeTime, ChangeDetails, Notes) values (3, 16, 'liuyang', '2026-10-30 16:20:00', '状态: "正常" → "已成交"
交易备注: "" → "满五年,可按揭"
', '');
insert into clientchanges(Id, ClientId, Changer, ChangeTime, ChangeDetails, Notes) values (1, 2, 'lina', '2026-12-22 11:30:00', '地段: "春熙路" → "九眼桥"
朝向: "南" → "南北"
', '客户看房后调整意向');
insert into clientchanges(Id, ClientId, Changer, ChangeTime, ChangeDetails, Notes) values (2, 19, 'lina', '2026-11-25 11:00:00', '状态: "正常" → "已成交"
', '');

-- Watch lists.
insert into houseattention(LoginId, HouseId) values ('zhangwei', 5);
insert into houseattention(LoginId, HouseId) values ('zhangwei', 12);
insert into houseattention(LoginId, HouseId) values ('lina', 3);
insert into houseattention(LoginId, HouseId) values ('wangfang', 21);
insert into clientattention(LoginId, ClientId) values ('lina', 4);
insert into clientattention(LoginId, ClientId) values ('zhangwei', 1);

-- Announcements and comments. An empty Receiver addresses everybody.
insert into placard(Id, Types, Subject, Receiver, Details, Publisher, PubTime) values (1, '通知', '元旦假期值班安排', '', '2027年1月1日至1月3日放假三天。
总店值班:1日张伟,2日李娜,3日王芳。
武侯分店值班:刘洋。
值班人员请按时开门并做好来电登记。', 'wangfang', '2026-12-29 09:30:00');
insert into placard(Id, Types, Subject, Receiver, Details, Publisher, PubTime) values (2, '业务培训', '购房税费政策解读培训', '', '本周五下午三点在总店会议室进行税费政策培训,内容包括契税、增值税和个人所得税的计算方法。
请各位置业顾问准时参加。', 'sa', '2026-12-28 15:00:00');
insert into placard(Id, Types, Subject, Receiver, Details, Publisher, PubTime) values (3, '通知', '请跟进锦华苑业主续签委托', 'zhangwei', '锦华苑2栋的独家委托月底到期,请尽快与业主陈先生联系续签。', 'wangfang', '2026-12-26 17:00:00');
insert into comment(Id, PlacardId, Content, Addman, AddTime) values (1, 1, '收到,1日我在总店值班。', 'zhangwei', '2026-12-29 10:02:00');
insert into comment(Id, PlacardId, Content, Addman, AddTime) values (2, 1, '收到,2日值班没问题。', 'lina', '2026-12-29 10:45:00');
insert into comment(Id, PlacardId, Content, Addman, AddTime) values (3, 2, '武侯分店会准时参加。', 'liuyang', '2026-12-28 16:20:00');

-- Operation log. AutoId is assigned by the database.
insert into events(LoginId, EventTime, EventItem, EventResult, Description, ReferHouseId, ReferClientId) values ('sa', '2026-12-29 08:55:12', '登陆系统', '成功', '', 0, 0);
insert into events(LoginId, EventTime, EventItem, EventResult, Description, ReferHouseId, ReferClientId) values ('zhangwei', '2026-12-29 09:02:11', '登陆系统', '成功', '', 0, 0);
insert into events(LoginId, EventTime, EventItem, EventResult, Description, ReferHouseId, ReferClientId) values ('zhangwei', '2026-12-29 09:40:37', '查看房源联系人', '房源ID是3, 编号是FY00003.', '', 3, 0);
insert into events(LoginId, EventTime, EventItem, EventResult, Description, ReferHouseId, ReferClientId) values ('zhangwei', '2026-12-29 10:15:00', '修改房源', '成功! 该房源ID是3, 编号是FY00003.', '售价(万元): "88" → "85"
单价(元): "15630" → "15097"
', 3, 0);
insert into events(LoginId, EventTime, EventItem, EventResult, Description, ReferHouseId, ReferClientId) values ('lina', '2026-12-22 09:10:05', '登陆系统', '成功', '', 0, 0);
insert into events(LoginId, EventTime, EventItem, EventResult, Description, ReferHouseId, ReferClientId) values ('lina', '2026-12-22 11:30:00', '修改客户', '成功! 该客户ID是2, 编号是KH00002.', '地段: "春熙路" → "九眼桥"
朝向: "南" → "南北"
', 0, 2);
insert into events(LoginId, EventTime, EventItem, EventResult, Description, ReferHouseId, ReferClientId) values ('zhangwei', '2026-12-29 17:08:40', '登出系统', '成功! 登陆时间是2026-12-29 09:02:11 , 停留486分钟.', '', 0, 0);
