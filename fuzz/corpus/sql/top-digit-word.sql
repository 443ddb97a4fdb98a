select top 1c
select top 1