-- Schema of the agency database, one script for both engines.
--
-- Written in a small neutral dialect that the loader translates per engine:
--   INT, FLOAT, TEXT(n), MEMO, BOOL (0/1), DATETIME, BLOB,
--   AUTOID    a database-generated integer primary key,
--   default NOW    the current local date and time on insert,
--   [Name]    an identifier that is a reserved word somewhere.
-- One statement per create table / create index, ended by a semicolon at a line end.
--
-- No foreign keys: the program removes child rows itself before their parent.
-- Ids are allocated by the program (max(Id) + 1) except the three AUTOID columns.

-- Houses offered for sale or rent.
create table house (
  Id INT not null primary key,
  IsRecycle BOOL default 0,
  ShopId INT,
  Code TEXT(20),
  City TEXT(30),
  District TEXT(30),
  Place TEXT(30),
  Address TEXT(50),
  HouseName TEXT(30),
  Seat TEXT(20),
  Floor INT,
  FloorB INT,
  FloorCount INT,
  DoorNo TEXT(30),
  HouseType TEXT(20),
  Purpose TEXT(20),
  Direction TEXT(20),
  Decoration TEXT(20),
  BuildYear INT,
  BuildMonth INT,
  Keys TEXT(10),
  RightProp TEXT(20),
  PropNo TEXT(20),
  Burgage TEXT(20),
  CanSettle TEXT(4),
  ShareArea INT,
  [Note] TEXT(250),
  Room INT,
  Hall INT,
  Bath INT,
  Balcony INT,
  Stairs TEXT(10),
  Door TEXT(10),
  BuildArea FLOAT,
  AreaNote TEXT(30),
  OtherArea TEXT(30),
  MgrFund FLOAT,
  MgrFundUnit TEXT(20),
  DealType TEXT(10),
  Fund FLOAT,
  Price FLOAT,
  BasePrice TEXT(20),
  RentFund FLOAT,
  RentFundUnit TEXT(30),
  RentBasePrice TEXT(20),
  DealNote TEXT(250),
  Linkman TEXT(20),
  LinkTel TEXT(100),
  LinkNote MEMO,
  Decorations TEXT(150),
  DecorateYear INT,
  DecorateMonth INT,
  OutWall TEXT(30),
  InnerWall TEXT(30),
  FloorBoard TEXT(30),
  WinDoor TEXT(30),
  Utilities TEXT(50),
  HomeWirings TEXT(50),
  Furnitures TEXT(50),
  CanSchool TEXT(30),
  Hospitals TEXT(30),
  Markets TEXT(30),
  Traffics TEXT(30),
  Billman TEXT(20),
  BillTime DATETIME,
  State TEXT(20),
  Broker TEXT(20),
  Addor TEXT(20),
  -- No statement of the program writes AddTime: the database stamps it.
  AddTime DATETIME default NOW,
  ComeFrom TEXT(20),
  Imagex BLOB,
  -- Pinyin initials of the names the find panels search, written by every
  -- save: one spelling per reading of polyphonic characters, space-separated.
  HouseNamePy TEXT(255),
  AddressPy TEXT(255),
  BrokerPy TEXT(255)
);

-- Clients looking for a house to buy or rent.
create table client (
  Id INT not null primary key,
  IsRecycle BOOL default 0,
  ShopId INT,
  Code TEXT(20),
  Linkman TEXT(20),
  LinkTel TEXT(100),
  Sex TEXT(10),
  IdCode TEXT(20),
  LinkNote MEMO,
  Address TEXT(50),
  Industry TEXT(20),
  DealType TEXT(20),
  Room1 INT,
  Room2 INT,
  Area1 FLOAT,
  Area2 FLOAT,
  -- Both ends in yuan, for purchase and for rent alike.
  Fund1 FLOAT,
  Fund2 FLOAT,
  HouseName TEXT(50),
  Place TEXT(50),
  City TEXT(30),
  District TEXT(20),
  HouseType TEXT(20),
  Purpose TEXT(20),
  Direction TEXT(20),
  Decoration TEXT(20),
  RoomCircum TEXT(100),
  LiveCircum TEXT(100),
  [Note] MEMO,
  Addor TEXT(20),
  AddTime DATETIME default NOW,
  State TEXT(20),
  ComeFrom TEXT(20),
  Billman TEXT(20),
  BillTime DATETIME,
  Broker TEXT(20),
  -- Pinyin initials, as in house.
  LinkmanPy TEXT(255),
  BrokerPy TEXT(255)
);

-- Follow-ups of a house.
create table housevisits (
  Id INT not null primary key,
  HouseId INT,
  VizDate DATETIME,
  VizType TEXT(10),
  Handman TEXT(20),
  Details MEMO,
  HintDate DATETIME,
  HintDays INT,
  Billman TEXT(20)
);

-- Follow-ups of a client, same shape as housevisits.
create table clientvisits (
  Id INT not null primary key,
  ClientId INT,
  VizDate DATETIME,
  VizType TEXT(10),
  Handman TEXT(20),
  Details MEMO,
  HintDate DATETIME,
  HintDays INT,
  Billman TEXT(20)
);

-- Signed contracts of a house.
create table deals (
  Id INT not null primary key,
  HouseId INT,
  DealType TEXT(10),
  ClientName TEXT(50),
  ClientTel TEXT(50),
  ClientNote TEXT(250),
  SignDate DATETIME,
  Content MEMO,
  HintDate DATETIME,
  HintDays INT,
  Handman TEXT(20),
  Billman TEXT(20)
);

-- Change logs: one line per changed field in ChangeDetails.
create table housechanges (
  Id INT not null primary key,
  HouseId INT,
  Changer TEXT(30),
  ChangeTime DATETIME,
  ChangeDetails MEMO,
  Notes MEMO
);

create table clientchanges (
  Id INT not null primary key,
  ClientId INT,
  Changer TEXT(30),
  ChangeTime DATETIME,
  ChangeDetails MEMO,
  Notes MEMO
);

-- Pictures of a house. A null TypeId reads as 0 (floor plan).
create table houseimages (
  Id INT not null primary key,
  HouseId INT,
  TypeId INT,
  Ext TEXT(20),
  Subject TEXT(30),
  Photo BLOB
);

-- Watch lists. Setting a watch never looks for an existing pair,
-- so these tables have no key and may hold duplicates.
create table houseattention (
  LoginId TEXT(50),
  HouseId INT
);

create table clientattention (
  LoginId TEXT(50),
  ClientId INT
);

-- Branch shops and the operators allowed to log in to each.
create table shops (
  Id INT not null primary key,
  ShopName TEXT(30),
  Manager TEXT(20),
  Tel TEXT(50),
  Fax TEXT(30),
  Address TEXT(50),
  Zip TEXT(6),
  Profile MEMO
);

create table shopsright (
  Id INT not null primary key,
  ShopId INT,
  LoginId TEXT(50)
);

-- Announcements. The comment count is computed by the queries, not stored.
create table placard (
  Id INT not null primary key,
  Types TEXT(20),
  Subject TEXT(200),
  Receiver TEXT(50),
  Details MEMO,
  Publisher TEXT(50),
  PubTime DATETIME
);

create table comment (
  Id INT not null primary key,
  PlacardId INT,
  Content MEMO,
  Addman TEXT(20),
  -- The program writes AddTime itself, the default only covers hand-made rows.
  AddTime DATETIME default NOW
);

-- Tax and fee rules. Unit ids: 0 percent of the price, 1 yuan per square metre,
-- 2 fixed amount in yuan. The two TaxFund columns are scratch space for the
-- in-memory rows of the calculator and are never written.
create table tax (
  Id INT not null primary key,
  TaxName TEXT(50),
  LiveRate FLOAT,
  LiveUnitId INT,
  UnLiveRate FLOAT,
  UnLiveUnitId INT,
  LiveTaxFund FLOAT,
  UnLiveTaxFund FLOAT
);

-- Operation log, keyed by the database so that several workstations
-- appending at once get one global order.
create table events (
  AutoId AUTOID,
  LoginId TEXT(50),
  EventTime DATETIME,
  EventItem TEXT(50),
  EventResult TEXT(50),
  Description MEMO,
  ReferHouseId INT,
  ReferClientId INT
);

-- Operators. Password holds an Argon2id hash string (up to 128 bytes) or,
-- in an old database, a plain password that is replaced at the next login.
create table operator (
  LoginId TEXT(50) not null primary key,
  [Password] TEXT(255),
  Name TEXT(50),
  Contact TEXT(100),
  [Note] TEXT(250),
  Rights MEMO
);

-- Numbered option lists, dense keys from 0, one choice per line.
create table options (
  [Key] INT not null primary key,
  Label TEXT(50),
  List MEMO
);

-- Numbered settings. Value is long text because the export column
-- choices (keys 6 and 7) are whole label lists. Vbool has no default on
-- purpose: a missing value must read as "not set", not as false.
create table keyvalue (
  KeyId INT not null primary key,
  [Value] MEMO,
  Vstr MEMO,
  Vint INT,
  Vfloat FLOAT,
  Vbool BOOL
);

-- Company information, at most one row.
create table Company (
  Id INT not null primary key,
  CompanyName TEXT(100),
  Manager TEXT(30),
  Tel TEXT(50),
  Fax TEXT(30),
  Address TEXT(100),
  Zip TEXT(10),
  Profile MEMO,
  Updated BOOL default 0
);

-- Stored report templates. GrpId 0 house list, 2 client list.
create table report (
  Id INT not null primary key,
  GrpId INT,
  Title TEXT(100),
  Fr3File BLOB
);

-- Stored grid layouts, keyed by layout number.
create table syscols (
  F02 INT not null primary key,
  F06 MEMO
);

-- Loan tables: one value per line in each column, CR LF after every value.
-- TypId 0 commercial premises mortgage, 1 housing mortgage,
-- 2 commercial premises provident fund, 3 housing provident fund.
create table rates (
  TypId INT not null primary key,
  Rates MEMO,
  Years MEMO,
  Months MEMO,
  Returns MEMO
);

-- Links to outside programs and web pages for the tool menu.
create table link (
  Id AUTOID,
  GroupId INT,
  Title TEXT(100),
  lpFile TEXT(255),
  lpParameters TEXT(255),
  [Note] TEXT(250)
);

-- Documents stored in the database.
create table doc (
  Id AUTOID,
  Title TEXT(100),
  Source TEXT(255),
  DocData BLOB,
  [Note] TEXT(250)
);

-- Backup schedule and folder, exactly one row. The update statement has no
-- where clause, so the table carries no key.
create table backup (
  TypeId INT,
  BackDir TEXT(255)
);

-- Each telephone number of a client or of a house's owner, digits only,
-- written by every save: a number typed again is found here before a second
-- registration.
create table clienttel (
  ClientId INT not null,
  Tel TEXT(30) not null
);

create table housetel (
  HouseId INT not null,
  Tel TEXT(30) not null
);

-- Indexes for the searches, detail lookups and reminder queries.
-- The house list and its quick search.
create index ix_house_Code on house(Code);
create index ix_house_ShopId on house(ShopId);
create index ix_house_Broker on house(Broker);
create index ix_house_State on house(State);
create index ix_house_District on house(District);
create index ix_house_HouseName on house(HouseName);
create index ix_house_BillTime on house(BillTime);
create index ix_house_IsRecycle on house(IsRecycle);

-- The client list and its quick search.
create index ix_client_Code on client(Code);
create index ix_client_ShopId on client(ShopId);
create index ix_client_Broker on client(Broker);
create index ix_client_Linkman on client(Linkman);
create index ix_client_BillTime on client(BillTime);
create index ix_client_IsRecycle on client(IsRecycle);

-- The telephone numbers, and their rows by owner for a save or a deletion.
create index ix_clienttel_Tel on clienttel(Tel);
create index ix_clienttel_ClientId on clienttel(ClientId);
create index ix_housetel_Tel on housetel(Tel);
create index ix_housetel_HouseId on housetel(HouseId);

-- Detail lists of the current house or client.
create index ix_housevisits_HouseId on housevisits(HouseId);
create index ix_clientvisits_ClientId on clientvisits(ClientId);
create index ix_deals_HouseId on deals(HouseId);
create index ix_housechanges_HouseId on housechanges(HouseId);
create index ix_clientchanges_ClientId on clientchanges(ClientId);
create index ix_houseimages_HouseId on houseimages(HouseId);
create index ix_houseattention_HouseId on houseattention(HouseId);
create index ix_houseattention_LoginId on houseattention(LoginId);
create index ix_clientattention_ClientId on clientattention(ClientId);
create index ix_clientattention_LoginId on clientattention(LoginId);

-- The house search by visit handler or visit dates: the subquery reads the
-- index alone instead of every visit.
create index ix_housevisits_Handman on housevisits(Handman, HouseId);
create index ix_housevisits_VizDate on housevisits(VizDate, HouseId);

-- Reminders due now.
create index ix_housevisits_HintDate on housevisits(HintDate);
create index ix_clientvisits_HintDate on clientvisits(HintDate);
create index ix_deals_HintDate on deals(HintDate);

-- Operation log search.
create index ix_events_EventTime on events(EventTime);
create index ix_events_LoginId on events(LoginId);
create index ix_events_ReferHouseId on events(ReferHouseId);
create index ix_events_ReferClientId on events(ReferClientId);

-- Announcements, their comments and the login shop check.
create index ix_comment_PlacardId on comment(PlacardId);
create index ix_placard_PubTime on placard(PubTime);
create index ix_shopsright_ShopId on shopsright(ShopId);
create index ix_shopsright_LoginId on shopsright(LoginId);
