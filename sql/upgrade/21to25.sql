showmessage将用旧版 2.1 的数据库文件 qxmlsd21.db 中的数据替换当前数据库中的数据:系统内置的演示房源、客户、跟进、成交、操作员、分店和公告等将被删除,系统设置与选项以旧版为准.是否继续?
attach database '%dir/qxmlsd21.db' as old
delete from house
insert into house (Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, AddTime, ComeFrom, Imagex) select Id, IsRecycle, ShopId, Code, City, District, Place, Address, HouseName, Seat, Floor, FloorB, FloorCount, DoorNo, HouseType, Purpose, Direction, Decoration, BuildYear, BuildMonth, Keys, RightProp, PropNo, Burgage, CanSettle, ShareArea, [Note], Room, Hall, Bath, Balcony, Stairs, Door, BuildArea, AreaNote, OtherArea, MgrFund, MgrFundUnit, DealType, Fund, Price, BasePrice, RentFund, RentFundUnit, RentBasePrice, DealNote, Linkman, LinkTel, LinkNote, Decorations, DecorateYear, DecorateMonth, OutWall, InnerWall, FloorBoard, WinDoor, Utilities, HomeWirings, Furnitures, CanSchool, Hospitals, Markets, Traffics, Billman, BillTime, State, Broker, Addor, AddTime, ComeFrom, Imagex from old.house
delete from client
insert into client (Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, AddTime, State, ComeFrom, Billman, BillTime, Broker) select Id, IsRecycle, ShopId, Code, Linkman, LinkTel, Sex, IdCode, LinkNote, Address, Industry, DealType, Room1, Room2, Area1, Area2, Fund1, Fund2, HouseName, Place, City, District, HouseType, Purpose, Direction, Decoration, RoomCircum, LiveCircum, [Note], Addor, AddTime, State, ComeFrom, Billman, BillTime, Broker from old.client
delete from housevisits
insert into housevisits (Id, HouseId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) select Id, HouseId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman from old.housevisits
delete from clientvisits
insert into clientvisits (Id, ClientId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman) select Id, ClientId, VizDate, VizType, Handman, Details, HintDate, HintDays, Billman from old.clientvisits
delete from deals
insert into deals (Id, HouseId, DealType, ClientName, ClientTel, ClientNote, SignDate, Content, HintDate, HintDays, Handman, Billman) select Id, HouseId, DealType, ClientName, ClientTel, ClientNote, SignDate, Content, HintDate, HintDays, Handman, Billman from old.deals
delete from housechanges
insert into housechanges (Id, HouseId, Changer, ChangeTime, ChangeDetails, Notes) select Id, HouseId, Changer, ChangeTime, ChangeDetails, Notes from old.housechanges
delete from clientchanges
insert into clientchanges (Id, ClientId, Changer, ChangeTime, ChangeDetails, Notes) select Id, ClientId, Changer, ChangeTime, ChangeDetails, Notes from old.clientchanges
delete from houseimages
insert into houseimages (Id, HouseId, TypeId, Ext, Subject, Photo) select Id, HouseId, TypeId, Ext, Subject, Photo from old.houseimages
delete from houseattention
insert into houseattention (LoginId, HouseId) select LoginId, HouseId from old.houseattention
delete from clientattention
insert into clientattention (LoginId, ClientId) select LoginId, ClientId from old.clientattention
delete from shops
insert into shops (Id, ShopName, Manager, Tel, Fax, Address, Zip, Profile) select Id, ShopName, Manager, Tel, Fax, Address, Zip, Profile from old.shops
delete from shopsright
insert into shopsright (Id, ShopId, LoginId) select Id, ShopId, LoginId from old.shopsright
delete from placard
insert into placard (Id, Types, Subject, Receiver, Details, Publisher, PubTime) select Id, Types, Subject, Receiver, Details, Publisher, PubTime from old.placard
delete from comment
insert into comment (Id, PlacardId, Content, Addman, AddTime) select Id, PlacardId, Content, Addman, AddTime from old.comment
delete from tax
insert into tax (Id, TaxName, LiveRate, LiveUnitId, UnLiveRate, UnLiveUnitId, LiveTaxFund, UnLiveTaxFund) select Id, TaxName, LiveRate, LiveUnitId, UnLiveRate, UnLiveUnitId, LiveTaxFund, UnLiveTaxFund from old.tax
delete from events
insert into events (AutoId, LoginId, EventTime, EventItem, EventResult, Description, ReferHouseId, ReferClientId) select AutoId, LoginId, EventTime, EventItem, EventResult, Description, ReferHouseId, ReferClientId from old.events
delete from operator
insert into operator (LoginId, [Password], Name, Contact, [Note], Rights) select LoginId, [Password], Name, Contact, [Note], Rights from old.operator
delete from options where [Key] in (select [Key] from old.options)
insert into options ([Key], Label, List) select [Key], Label, List from old.options
delete from keyvalue where KeyId in (select KeyId from old.keyvalue)
insert into keyvalue (KeyId, [Value], Vstr, Vint, Vfloat, Vbool) select KeyId, [Value], Vstr, Vint, Vfloat, Vbool from old.keyvalue
delete from Company
insert into Company (Id, CompanyName, Manager, Tel, Fax, Address, Zip, Profile, Updated) select Id, CompanyName, Manager, Tel, Fax, Address, Zip, Profile, Updated from old.Company
delete from report
insert into report (Id, GrpId, Title, Fr3File) select Id, GrpId, Title, Fr3File from old.report
delete from syscols where F02 in (select F02 from old.syscols)
insert into syscols (F02, F06) select F02, F06 from old.syscols
delete from rates where TypId in (select TypId from old.rates)
insert into rates (TypId, Rates, Years, Months, Returns) select TypId, Rates, Years, Months, Returns from old.rates
delete from link
insert into link (Id, GroupId, Title, lpFile, lpParameters, [Note]) select Id, GroupId, Title, lpFile, lpParameters, [Note] from old.link
delete from doc
insert into doc (Id, Title, Source, DocData, [Note]) select Id, Title, Source, DocData, [Note] from old.doc
delete from backup
insert into backup (TypeId, BackDir) select TypeId, BackDir from old.backup
delete from clienttel
delete from housetel
detach database old
