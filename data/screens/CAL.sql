-- A card-like entry screen with a date field whose candidate text opens the calendar, a plain field and a
-- button with a help text of two lines.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCREDT, SCRNO, SCRWID, SCRHIG)
values ('C01', 'CALSCR', 'ｾｯﾄ', '日付入力', '', 'DATADB', '入力', 60, 72, 14);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRMSU, FLDDEC,
                     FLDKOHO, FLDRCD, FLDARSTT, FLDGMSG)
values ('C01', '0001', 'DAY', '受付日', '半角', '左詰', 12, 2, 10, 10, 0, 'CALENDAR', 0, -1, ''),
       ('C01', '0002', 'NOTE', '備考', '半角', '左詰', 12, 4, 20, 20, 0, '', 0, -1, ''),
       ('C01', '0003', 'OK', '確定', 'PBUT', '中央', 12, 7, 6, 6, 0, '', 5, -1, '行1|行2');
