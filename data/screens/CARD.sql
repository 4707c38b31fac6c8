-- Card screens of the card window's tests over the table PERSON of database CARDDB: a card with a group
-- name and note looked up in GRPS, a birth date with its era field and an age; the same card with a
-- read-only look-up, in browse mode, as an OCR card with field images, and with a joined group name.

insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCREDT, SCRINP, SCRNO, SCRWID, SCRHIG)
values ('C11', 'PERSONCARD', 'ｶｰﾄﾞ', '個人カード', 'PERSON', 'CARDDB', '入力', 'Ｎ', 80, 72, 20),
       ('C12', 'READONLYCARD', 'ｶｰﾄﾞ', '参照カード', 'PERSON', 'CARDDB', '入力', '', 81, 72, 20),
       ('C13', 'BROWSECARD', 'ｶｰﾄﾞ', '閲覧カード', 'PERSON', 'CARDDB', '入力', '△', 82, 72, 20),
       ('C14', 'OCRCARD', 'OCRｶｰﾄﾞ', '読取カード', 'PERSON', 'CARDDB', '入力', '', 83, 70, 16),
       ('C15', 'JOINCARD', 'ｶｰﾄﾞ', '結合カード', 'PERSON', 'CARDDB', '入力', '', 84, 72, 14),
       ('C16', 'NOTABLECARD', 'ｶｰﾄﾞ', '表なし', 'NOSUCH', 'CARDDB', '入力', '', 85, 60, 12),
       ('C17', 'BADLOOKUPCARD', 'ｶｰﾄﾞ', '参照先なし', 'PERSON', 'CARDDB', '入力', '', 86, 60, 12);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRMSU, FLDARSTT,
                     FLDCD, FLDJOIN, FLDSFLD, FLDUNQ, FLDLOCK)
values ('C11', '0001', 'CODE', 'コード', '数字', 'ZERO', 12, 4, 4, 4, -1, 'K', '', '', '', ''),
       ('C11', '0002', 'NAME', '氏名', '全角', '', 12, 6, 20, 20, -1, '', '', '', '', ''),
       ('C11', '0003', 'GRP', '分類', '半角', '', 12, 8, 4, 4, -1, '', '', '', '', ''),
       ('C11', '0004', 'GNAME', '分類名', '全角', '', 30, 8, 12, 20, -1, '', 'GRPS(GCODE=GRP,1)', '', '', ''),
       ('C11', '0005', 'GNOTE', '分類注記', '全角', '', 30, 10, 12, 20, -1, '', 'GRPS(GCODE=GRP,1)', '', '', ''),
       ('C11', '0006', 'BIRTH', '生年月日', '生年', '', 12, 12, 10, 10, -1, '', '', 'BERA', '', ''),
       ('C11', '0007', 'BERA', '和暦', '全角', '', 30, 12, 16, 32, -1, '', '', '', '', '×'),
       ('C11', '0008', 'AGE', '年齢', '年令', '', 12, 14, 3, 3, -1, '', '', '', '', '×'),
       ('C11', '0009', 'QTY', '数量', '数字', '', 12, 16, 6, 6, -1, '', '', '', '', '');
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRMSU, FLDARSTT,
                     FLDCD, FLDJOIN, FLDSFLD, FLDUNQ, FLDLOCK)
select 'C12', FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRMSU, FLDARSTT, FLDCD,
       case when FLDNAME = 'GNAME' then 'GRPS(GCODE=GRP,1,1)' else FLDJOIN end, FLDSFLD, FLDUNQ, FLDLOCK
from S_FIELD where SCRCODE = 'C11' and FLDNAME <> 'GNOTE';
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRMSU, FLDARSTT,
                     FLDCD, FLDJOIN, FLDSFLD, FLDUNQ, FLDLOCK)
select 'C13', FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRMSU, FLDARSTT, FLDCD, FLDJOIN,
       FLDSFLD, FLDUNQ, FLDLOCK
from S_FIELD where SCRCODE = 'C11';
-- The OCR card: the name's picture right of it, the group's below it.
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRMSU, FLDARSTT,
                     FLDCD, FLDJOIN, FLDSFLD, FLDUNQ, FLDLOCK)
values ('C14', '0001', 'CODE', 'コード', '数字', 'ZERO', 12, 4, 4, 4, -1, 'K', '', '', '×', ''),
       ('C14', '0002', 'NAME', '氏名', '全角', '', 12, 6, 20, 20, -1, '', '', '', '→', ''),
       ('C14', '0003', 'GRP', '分類', '半角', '', 12, 8, 4, 4, -1, '', '', '', '', ''),
       ('C14', '0004', 'GNAME', '分類名', '全角', '', 40, 12, 12, 20, -1, '', 'GRPS(GCODE=GRP,1)', '', '×', '');
-- A card whose group name is joined into its SELECT: it writes by SQL text.
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRMSU, FLDARSTT,
                     FLDCD, FLDJOIN)
values ('C15', '0001', 'CODE', 'コード', '数字', 'ZERO', 12, 4, 4, 4, -1, 'K', ''),
       ('C15', '0002', 'NAME', '氏名', '全角', '', 12, 6, 20, 20, -1, '', ''),
       ('C15', '0003', 'GRP', '分類', '半角', '', 12, 8, 4, 4, -1, '', ''),
       ('C15', '0004', 'GNAME', '分類名', '全角', '', 30, 8, 12, 20, -1, '', 'GRP=GRPS.GCODE'),
       ('C15', '0005', 'QTY', '数量', '数字', '', 12, 10, 6, 6, -1, '', '');
-- Cards that cannot open: their table, or the table of a look-up, is missing and has no definition.
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRMSU, FLDARSTT,
                     FLDCD, FLDJOIN)
values ('C16', '0001', 'CODE', 'コード', '数字', 'ZERO', 12, 2, 4, 4, -1, 'K', ''),
       ('C17', '0001', 'CODE', 'コード', '数字', 'ZERO', 12, 2, 4, 4, -1, 'K', ''),
       ('C17', '0002', 'GNAME', '分類名', '全角', '', 12, 4, 12, 20, -1, '', 'NOSUCH(GCODE=CODE,1)');
