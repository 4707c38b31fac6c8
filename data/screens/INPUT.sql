-- The single-record screens here name no table: the window shows their fields alone.
-- An entry screen for the focus and keyboard tests: fields on rows 2 to 10 at varied columns, a candidate
-- field, a full-width field and one push button on F1.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCREDT, SCRNO, SCRWID, SCRHIG)
values ('I01', 'INP1', 'ｾｯﾄ', '入力', '', 'DATADB', '入力', 50, 70, 16);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRMSU, FLDDEC,
                     FLDKOHO, FLDRCD, FLDARSTT)
values ('I01', '0001', 'A', 'Ａ', '数字', 'ZERO', 10, 2, 5, 0, 0, '', 0, -1),
       ('I01', '0002', 'B', 'Ｂ', '半角', '左詰', 30, 2, 6, 0, 0, '', 0, -1),
       ('I01', '0003', 'C', 'Ｃ', '数字', '', 5, 4, 3, 0, 1, '', 0, -1),
       ('I01', '0004', 'D', 'Ｄ', '全角', '左詰', 20, 4, 10, 0, 0, '', 0, -1),
       ('I01', '0005', 'E', 'Ｅ', '平均', '', 40, 6, 4, 0, 1, '', 0, -1),
       ('I01', '0006', 'F', 'Ｆ', 'FLAG', '', 12, 8, 2, 0, 0, '', 0, -1),
       ('I01', '0007', 'H', 'Ｈ', '半角', '左詰', 10, 10, 4, 0, 0, 'X,Y', 0, -1),
       ('I01', '0008', 'BTN', '実行', 'PBUT', '中央', 2, 12, 6, 0, 0, '', 112, -1);

-- Numbered fields for the field-by-name tests: an array Q01-Q05 and a field Q120, an average field, an
-- amount with thousands separators and two buttons.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCREDT, SCRNO, SCRWID, SCRHIG)
values ('I02', 'INP2', 'ｾｯﾄ', '項目', '', 'DATADB', '入力', 51, 70, 16);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDDEC, FLDRCD,
                     FLDARSTT, FLDARCNT, FLDARHOK)
values ('I02', '0001', 'Q', 'Ｑ', '半角', '左詰', 10, 2, 4, 0, 0, 1, 5, '→'),
       ('I02', '0002', 'Q120', 'Ｑ１２０', '半角', '左詰', 10, 4, 4, 0, 0, -1, 0, ''),
       ('I02', '0003', 'AVG', '平均', '平均', '', 10, 6, 5, 1, 0, -1, 0, ''),
       ('I02', '0004', 'AMT', '金額', '数字', '金額', 10, 8, 9, 0, 0, -1, 0, ''),
       ('I02', '0005', 'BTN1', '実行', 'PBUT', '中央', 2, 12, 6, 0, 112, -1, 0, ''),
       ('I02', '0006', 'POP1', '選択', 'RPOP', '中央', 20, 12, 6, 0, 113, -1, 0, '');

-- Choices for the pointer tests: a check group and a radio group of three items, a click-cycle control, a
-- field and two buttons.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCREDT, SCRNO, SCRWID, SCRHIG)
values ('I03', 'INP3', 'ｾｯﾄ', '選択', '', 'DATADB', '入力', 52, 70, 20);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDDEC, FLDRCD,
                     FLDKOHO, FLDHIG, FLDARSTT)
values ('I03', '0001', 'CHK', '', 'GCHK', '', 10, 2, 8, 3, 21, 'あ,い,う', 100, -1),
       ('I03', '0002', 'RAD', '', 'RBUT', '', 30, 2, 8, 3, 22, 'か,き,く', 100, -1),
       ('I03', '0003', 'CYC', 'Ｃ', 'CBOX', '', 10, 8, 2, 20, 0, '', 0, -1),
       ('I03', '0004', 'TXT', 'Ｔ', '半角', '左詰', 30, 8, 6, 0, 0, '', 0, -1),
       ('I03', '0005', 'GO', '実行', 'PBUT', '中央', 2, 12, 6, 0, 5, '', 0, -1),
       ('I03', '0006', 'STOP', '中止', 'PBUT', '中央', 20, 12, 6, 0, 6, '', 0, -1);

update S_FIELD set FLDTTL = 'FT' where SCRCODE in ('I01', 'I02', 'I03') and FLDTYPE = 'PBUT'; -- captions inside

-- A list of eight rows for the row-selection tests.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCREDT, SCRNO, LINCNT)
values ('I04', 'ROWS', 'ﾘｽﾄ', '行', 'DATA', 'DATADB', '入力', 53, 8);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDLST, FLDX, FLDY, FLDSMSU, FLDARSTT)
values ('I04', '0001', 'CODE', 'コード', '数字', '○', 2, 4, 5, -1),
       ('I04', '0002', 'NAME', '名前', '半角', '○', 10, 4, 10, -1);

-- A card-sized paper for the layout editor: fields, an array of three across, a button and two ruled lines.
-- A card is narrower than the whole key bar: the greyed keys F1 to F9 are left out of it.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCREDT, SCRNO, SCRWID, SCRHIG, SCRCSIZ,
                      PAPSIZE, SCRFKEY00, SCRFKEY01, SCRFKEY02, SCRFKEY03, SCRFKEY04, SCRFKEY05, SCRFKEY06, SCRFKEY07,
                      SCRFKEY08, SCRFKEY09, SCRFKEY10, SCRFKEY11, SCRFKEY12, SCRFKEY13, SCRFKEY14, SCRFKEY15)
values ('I05', 'LAY1', 'ｾｯﾄ', '配置', '', 'DATADB', '入力', 54, 60, 14, 8, 'CD横', '2', '0', '0', '0', '0', '0',
        '0', '0', '0', '0', '2', '2', '2', '0', '0', '0');
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDDEC, FLDRCD,
                     FLDGMSG, FLDARSTT, FLDARCNT, FLDARHOK)
values ('I05', '0001', 'NAME', '氏名', '半角', '左詰', 8, 3, 10, 0, 0, '氏名を入力します|半角で', -1, 0, ''),
       ('I05', '0002', 'QTY', '数量', '数字', '', 8, 5, 4, 0, 0, '', -1, 0, ''),
       ('I05', '0003', 'ARR', '配列', '半角', '左詰', 8, 7, 3, 0, 0, '', 1, 3, '→'),
       ('I05', '0004', 'OK', '確定', 'PBUT', '中央', 8, 9, 6, 0, 5, '', -1, 0, '');
insert into S_LINE (SCRCODE, LINCODE, LINSTYLE, LINSIZE, LINX1, LINY1, LINX2, LINY2)
values ('I05', '001', 'L', 1, 200, 90, 400, 90),
       ('I05', '002', 'L', 2, 420, 90, 420, 240);

-- A list opened beside it, with ruled lines of its own.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCREDT, SCRNO, LINCNT)
values ('I06', 'LROWS', 'ﾘｽﾄ', '罫線付き', 'DATA', 'DATADB', '入力', 55, 4);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDLST, FLDX, FLDY, FLDSMSU, FLDARSTT)
values ('I06', '0001', 'CODE', 'コード', '数字', '○', 2, 4, 5, -1);
insert into S_LINE (SCRCODE, LINCODE, LINSTYLE, LINSIZE, LINX1, LINY1, LINX2, LINY2)
values ('I06', '001', 'L', 1, 20, 150, 400, 150),
       ('I06', '002', 'L', 1, 200, 100, 200, 300);
