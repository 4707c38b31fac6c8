-- List screens of the list window's tests over the table ITEM of database LISTDB: one with a column
-- joined from GRPS and a sideways block of six quantity columns (three shown), and lists whose table or
-- column does not exist; one that shows the items of the group chosen with its popup button, and its twin
-- that keeps a transaction over each choice (SCRTRN).

insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCREDT, SCRNO, LINCNT)
values ('L11', 'ITEMLIST', 'ﾘｽﾄ', '品目一覧', 'ITEM', 'LISTDB', '入力', 70, 8),
       ('L12', 'NOTABLE', 'ﾘｽﾄ', '表なし', 'NOSUCH', 'LISTDB', '入力', 71, 8),
       ('L13', 'NOCOLUMN', 'ﾘｽﾄ', '列なし', 'ITEM', 'LISTDB', '入力', 72, 8),
       ('L14', 'GRPLIST', 'ﾘｽﾄ', '分類別品目', 'ITEM', 'LISTDB', '入力', 73, 8);
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCREDT, SCRNO, LINCNT, SCRTRN)
values ('L15', 'GRPTRN', 'ﾘｽﾄ', '分類別品目（一括更新）', 'ITEM', 'LISTDB', '入力', 74, 8, '1');
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDLST, FLDX, FLDY, FLDSMSU, FLDCLCNT, FLDARCNT,
                     FLDARSTT, FLDJOIN)
values ('L11', '0001', 'CODE', 'コード', '半角', '○', 2, 3, 5, 0, 0, -1, ''),
       ('L11', '0002', 'NAME', '品名', '全角', '○', 0, 0, 12, 0, 0, -1, ''),
       ('L11', '0003', 'GRP', '分類', '半角', '○', 0, 0, 4, 0, 0, -1, ''),
       ('L11', '0004', 'GNAME', '分類名', '全角', '○', 0, 0, 10, 0, 0, -1, 'GRP=GRPS.GCODE'),
       ('L11', '0005', 'Q', '数量', '数字', '○', 0, 0, 5, 3, 7, -1, ''),
       ('L12', '0001', 'CODE', 'コード', '半角', '○', 2, 3, 5, 0, 0, -1, ''),
       ('L13', '0001', 'CODE', 'コード', '半角', '○', 2, 3, 5, 0, 0, -1, ''),
       ('L13', '0002', 'NOSUCH', '無い列', '半角', '○', 0, 0, 8, 0, 0, -1, 'NOSUCH=GRPS.GCODE');
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDLST, FLDX, FLDY, FLDSMSU, FLDCLCNT, FLDARCNT,
                     FLDARSTT, FLDJOIN, FLDKOHO)
values ('L14', '0001', 'CODE', 'コード', '半角', '○', 2, 3, 5, 0, 0, -1, '', ''),
       ('L14', '0002', 'NAME', '品名', '全角', '○', 0, 0, 12, 0, 0, -1, '', ''),
       ('L14', '0003', 'GRPBTN', '分類', 'RPOP', '×', 40, 4, 4, 0, 0, -1, '', '#LISTDB#GRPS,{GCODE},GCODE,GNAME,(5)'),
       ('L14', '0004', 'GRP', '', '半角', '×', 48, 4, 4, 0, 0, -1, '', '');
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDLST, FLDX, FLDY, FLDSMSU, FLDCLCNT, FLDARCNT,
                     FLDARSTT, FLDJOIN, FLDKOHO)
select 'L15', FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDLST, FLDX, FLDY, FLDSMSU, FLDCLCNT, FLDARCNT, FLDARSTT, FLDJOIN,
       FLDKOHO
from S_FIELD where SCRCODE = 'L14';
