-- RELVAN's screen database: its start screen, opened hidden in the main window before the table screen is
-- built. Its one button ends the program (command 99).
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRPOS, SCRNO, SCRWID, SCRHIG)
values ('M01', 'ORPE-MENU', 'ﾒﾆｭｰ', 'RELVAN', '左上', 2, 20, 4);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRCD, FLDBCOL,
                     FLDTTL, FLDARSTT)
values ('M01', '0001', 'END', '終　了', 'PBUT', '中央', 2, 1, 14, 99, '灰', 'FT', -1);
