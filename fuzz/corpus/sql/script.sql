create table t (Id INT not null primary key, [Note] TEXT(20), AddTime DATETIME default NOW);
insert into t values (1, 'a;b
--c');
select top 1 Id from t where Code like :P escape '\' order by Id desc