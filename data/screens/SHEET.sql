-- The sheet screen of the sheet tests: its items come from TESK_FLD of the sheet's data database.

insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRNO) values ('P01', 'SHEET1', 'PROJ', 'シート', 60);

-- A list of 203 columns: more than RELVAN's lists hold, fewer than the others'.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCRNO, LINCNT)
values ('L03', 'WIDE203', 'ﾘｽﾄ', '広い一覧', 'DATA', 'DATADB', 42, 2);
with recursive n(i) as (select 1 union all select i + 1 from n where i < 203)
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDLST, FLDX, FLDY, FLDSMSU, FLDARSTT)
select 'L03', printf('%04d', i), printf('C%03d', i), printf('列%d', i), '半角', '○', 2, 4, 2, -1 from n;
