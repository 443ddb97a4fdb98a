showmessage继续吗?
attach database '%DIR/qxmle24.db' as old

   
delete from house
insert into house (Id, Code) select Id, Code from old.house
detach database old
