-- Card screens of the search window's tests over the table PERSON of database SCHCDB, in browse mode and in
-- entry mode (opening on a new card): a search button (return code 301; BORATE 1 makes such buttons search) right after the name field.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCREDT, SCRINP, SCRNO, SCRWID, SCRHIG,
                      BORATE)
values ('S11', 'SEARCHCARD', 'ｶｰﾄﾞ', '検索カード', 'PERSON', 'SCHCDB', '入力', '△', 80, 72, 16, 1),
       ('S12', 'SEARCHNEW', 'ｶｰﾄﾞ', '検索カード', 'PERSON', 'SCHCDB', '入力', 'Ｎ', 81, 72, 16, 1);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRMSU, FLDARSTT,
                     FLDCD, FLDRCD)
values ('S11', '0001', 'CODE', 'コード', '数字', 'ZERO', 12, 4, 4, 4, -1, 'K', 0),
       ('S11', '0002', 'NAME', '氏　名', '全角', '', 12, 6, 20, 20, -1, '', 0),
       ('S11', '0003', 'SCHNAME', '探す', 'PBUT', '中央', 34, 6, 6, 6, -1, '', 301),
       ('S11', '0004', 'QTY', '数量', '数字', '', 12, 8, 6, 6, -1, '', 0);
update S_FIELD set FLDTTL = 'FT' where FLDNAME = 'SCHNAME'; -- the caption inside the button
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRMSU, FLDARSTT,
                     FLDCD, FLDRCD, FLDTTL)
select 'S12', FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRMSU, FLDARSTT, FLDCD, FLDRCD, FLDTTL
from S_FIELD where SCRCODE = 'S11';
