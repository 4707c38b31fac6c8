-- Screens of the framework's tests: a menu, a form, a single-record screen (of the settings type, which opens
-- unlocked), two lists and a card.
-- Columns left out take their defaults (empty text, 0).

insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRPOS, SCRNO, SCRWID, SCRHIG)
values ('M01', 'MENU1', 'ﾒﾆｭｰ', 'メインメニュー', '左上', 10, 40, 10);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDX, FLDY, FLDSMSU, FLDRCD, FLDEDT)
values ('M01', '0001', 'BTN1', '入力', 'PBUT', 2, 2, 8, 1, '中央'),
       ('M01', '0002', 'BTN2', '終了', 'PBUT', 2, 4, 8, 100, '中央'),
       ('M01', '0003', 'DBG', 'デバッグ', 'RPOP', 2, 6, 8, 2, '');
update S_FIELD set FLDDEC = -1 where FLDNAME = 'DBG';
update S_FIELD set FLDTTL = 'FT' where SCRCODE = 'M01' and FLDTYPE = 'PBUT'; -- captions inside the buttons

insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRNO) values ('F01', 'FORM1', 'ﾌｫｰﾑ', '帳票', 20);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDX, FLDY, FLDSMSU, FLDARSTT, FLDARCNT,
                     FLDARHOK, FLDTTL)
values ('F01', '0001', 'AMT', '金額', '数字', 10, 3, 4, 1, 5, '→', '←');
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDSMSU, FLDARSTT)
values ('F01', '0002', 'NOPOS1', '位置なし１', '半角', 6, -1),
       ('F01', '0003', 'NOPOS2', '位置なし２', '半角', 6, -1),
       ('F01', '0004', 'QTY(4)', '数量', '数字', 3, -1);

insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCREDT, SCRNO, SCRWID, SCRHIG)
values ('S01', 'SUP1', 'ｾｯﾄE', '設定', 'DATA', 'DATADB', '入力', 30, 72, 12);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRMSU, FLDKOHO,
                     FLDBCOL, FLDCCOL, FLDARSTT, FLDMIN, FLDMAX)
values ('S01', '0001', '*CODE*', 'コード', '数字', 'ZERO', 10, 2, 5, 0, '', '', '青', -1, '1', '99999'),
       ('S01', '0002', 'NAME', '名前', '全角', '左詰', 10, 4, 20, 40, '$MASTER.NAME', '白', '', -1, '', ''),
       ('S01', '0003', 'KIND', '区分', 'XYZ', 'QQQ', 10, 6, 4, 0, 'A,B,C', 'QQ', '', -1, '', '');

insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCREDT, SCRNO, LINCNT)
values ('L01', 'LIST1', 'ﾘｽﾄ', '一覧', 'DATA', 'DATADB', '入力', 40, 8);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDLST, FLDX, FLDY, FLDSMSU, FLDCLCNT, FLDARCNT,
                     FLDARSTT, FLDKOHO)
values ('L01', '0001', 'CODE', 'コード', '数字', '○', 2, 4, 5, 0, 0, -1, 'A,B'),
       ('L01', '0002', 'AMT', '金額', '数字', '○', 0, 0, 6, 3, 12, -1, ''),
       ('L01', '0003', 'HDR', '見出し', '半角', '', 10, 3, 10, 0, 0, -1, '');

-- A list of 100 columns and 20 rows: more cells than the control table holds beside them.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCRNO, LINCNT)
values ('L02', 'WIDE', 'ﾘｽﾄ', '広い一覧', 'DATA', 'DATADB', 41, 20);
with recursive n(i) as (select 1 union all select i + 1 from n where i < 100)
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDLST, FLDX, FLDY, FLDSMSU, FLDARSTT)
select 'L02', printf('%04d', i), printf('C%03d', i), printf('列%d', i), '半角', '○', 2, 4, 2, -1 from n;

insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCRNO)
values ('C01', 'CARD1', 'ｶｰﾄﾞ', 'カード', 'DATA', 'DATADB', 50);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDX, FLDY, FLDSMSU, FLDARSTT, FLDCD)
values ('C01', '0001', 'CODE', 'コード', '数字', 10, 4, 5, -1, 'K'),
       ('C01', '0002', 'BIRTH', '生年', '生年', 10, 6, 4, -1, '');
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDKOHO) values ('C01', '0003', 'FKEY09', 'ラベル(212)');

-- A screen whose code holds a quote.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRNO) values ('Q''1', 'QUOTE', 'ﾌｫｰﾑ', '引用符', 60);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDX, FLDY, FLDSMSU, FLDARSTT)
values ('Q''1', '0001', 'ONLY', '唯一', 2, 2, 4, -1);

-- A single-record screen of 90 fields: more than the control table has left beside the wide list. It is
-- wider than the desktop (160 columns) and scrolls sideways to its last fields.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCRNO, SCRWID, SCRHIG)
values ('S02', 'BIGSUP', 'ｾｯﾄ', '大きな設定', '', 'DATADB', 31, 160, 22);
with recursive n(i) as (select 1 union all select i + 1 from n where i < 90)
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDX, FLDY, FLDSMSU, FLDARSTT)
select 'S02', printf('%04d', i), printf('F%03d', i), printf('項目%d', i), '半角', 10 + 26 * ((i - 1) % 6),
       2 + (i - 1) / 6, 8, -1 from n;

-- A list over a .SPC file, and one whose table carries the V mark and whose height fills the client area.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCRNO, SCRHIG, SCRLPCH, SCRFKEY00,
                      SCRFKEY01, SCRFKEY02, SCRFKEY03, SCRFKEY04, SCRFKEY05, SCRFKEY06, SCRFKEY07, SCRFKEY08,
                      SCRFKEY09, SCRFKEY10, SCRFKEY11, SCRFKEY12, SCRFKEY13, SCRFKEY14, SCRFKEY15)
values ('L03', 'SPECLIST', 'ﾘｽﾄS', '定義一覧', 'ITEMS.SPC', 'DATADB', 42, 18, 0,
        '2', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '2', '0', '2', '0'),
       ('L04', 'VLIST', 'ﾘｽﾄc', 'V一覧', 'DATA_V', 'DATADB', 43, -1, 0,
        '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '');
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDLST, FLDX, FLDY, FLDSMSU, FLDARSTT)
values ('L03', '0001', 'ITEM', '項目', '半角', '○', 2, 4, 8, -1),
       ('L04', '0001', 'ITEM', '項目', '半角', '○', 2, 4, 8, -1);

-- Lists that cannot be built: no fields at all, and an array of columns without its array count.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCRNO)
values ('L05', 'EMPTYLIST', 'ﾘｽﾄ', '空', 'DATA', 'DATADB', 44),
       ('L06', 'BADARRAY', 'ﾘｽﾄ', '配列', 'DATA', 'DATADB', 45);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDLST, FLDX, FLDY, FLDSMSU, FLDCLCNT, FLDARCNT)
values ('L06', '0001', 'AMT', '金額', '数字', '○', 2, 4, 6, 2, 1);

-- A list that scrolls sideways and has no candidate field: its key pattern is narrowed.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCRNO, SCRLSCRL)
values ('L07', 'NARROW', 'ﾘｽﾄ', '狭める', 'DATA', 'DATADB', 46, '1');
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDLST, FLDX, FLDY, FLDSMSU)
values ('L07', '0001', 'ITEM', '項目', '半角', '○', 2, 4, 8);
