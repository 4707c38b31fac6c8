-- Screens of the painting tests: a form with ruled lines in S_LINE, beside the lines of another screen.
-- Columns left out take their defaults (empty text, 0).

insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRNO) values ('P01', 'LINES', 'ﾌｫｰﾑ', '罫線', 70);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDX, FLDY, FLDSMSU, FLDARSTT)
values ('P01', '0001', 'ONLY', '唯一', 2, 2, 4, -1);
insert into S_LINE (SCRCODE, LINCODE, LINSTYLE, LINSIZE, LINX1, LINY1, LINX2, LINY2)
values ('P01', '002', 'L', 8, 20, 100, 300, 180),
       ('P01', '001', 'L', 2, 10, 20, 200, 20),
       ('P01', '003', 'C', 1, 40, 40, 40, 90),
       ('P02', '001', 'L', 1, 1, 1, 50, 1);

-- A menu of buttons.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRPOS, SCRNO, SCRWID, SCRHIG)
values ('P10', 'PMENU', 'ﾒﾆｭｰ', '描画メニュー', '左上', 71, 40, 10);
-- FT: the caption stands inside the button.
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRCD, FLDBCOL,
                     FLDTTL, FLDARSTT)
values ('P10', '0001', 'BTN1', '入力', 'PBUT', '中央', 2, 2, 12, 1, '灰', 'FT', -1),
       ('P10', '0002', 'BTN2', '集計', 'PBUT', '中央', 2, 4, 12, 2, '水', 'FT', -1),
       ('P10', '0003', 'BTN3', '終了', 'PBUT', '中央', 2, 6, 12, 100, '黄', 'FT', -1);

-- One control of each kind on one screen; values are set by the test.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRPOS, SCRNO, SCRWID, SCRHIG)
values ('P11', 'ALLCTL', 'ﾒﾆｭｰ', '全種類', '左上', 72, 100, 16);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRMSU, FLDHIG,
                     FLDDEC, FLDBCOL, FLDCCOL, FLDTTL, FLDDECR, FLDKOHO, FLDJOIN, FLDRCD, FLDARSTT)
values ('P11', '0001', 'NAME', '氏名', '半角', '', 8, 1, 12, 12, 0, 0, '白', '', '', '', '', '', 0, -1),
       ('P11', '0002', 'KANA', '全角', '全角', '', 8, 2, 12, 12, 0, 0, '白', '', '', '', '', '', 0, -1),
       ('P11', '0003', 'AMT', '金額', '数字', '右詰', 8, 3, 8, 8, 0, 0, '白', '', '', '', '', '', 0, -1),
       ('P11', '0004', 'PW', '暗証', '半角', 'PASS', 8, 4, 8, 8, 0, 0, '白', '', '', '', '', '', 0, -1),
       ('P11', '0005', 'ZIP', '郵便', '半角', '郵便', 8, 5, 9, 9, 0, 0, '白', '', '', '', '', '', 0, -1),
       ('P11', '0006', 'OUT', '出力', '出力', '', 8, 6, 12, 12, 0, 0, '', '青', '', '', '', '', 0, -1),
       ('P11', '0007', 'QTY', '数量', '数字', '', 8, 8, 6, 6, 0, 0, '白', '', '↑', '太枠', '', '', 0, -1),
       ('P11', '0008', 'SUNK', '凹面', '半角', '', 8, 10, 10, 10, 0, 0, '凹', '', '', '', '', '', 0, -1),
       ('P11', '0009', 'BTN', '実行', 'PBUT', '中央', 36, 1, 8, 0, 0, 0, '灰', '', 'FT', '', '', '', 5, -1),
       ('P11', '0010', 'POP', '一覧', 'RPOP', '中央', 36, 3, 8, 0, 0, 0, '水', '', 'FT', '', '', '', 6, -1),
       ('P11', '0011', 'RAD', '方式', 'RBUT', '', 36, 5, 10, 0, 110, 0, '', '', '', '', 'A案,B案,C案', '', 0, -1),
       ('P11', '0012', 'CHK', '選択', 'GCHK', '', 52, 5, 10, 0, 110, 0, '', '', '', '', '甲,乙,丙', '', 0, -1),
       ('P11', '0013', 'CYC', '', 'CBOX', '', 36, 10, 4, 4, 0, 13, '白', '', '', '', '', '', 0, -1),
       ('P11', '0014', 'CYC2', '', 'CBOX', '', 44, 10, 4, 4, 0, 17, '白', '赤', '', '', '', '', 0, -1),
       ('P11', '0015', 'SW', '赤', '半角', 'Gｶﾗｰ', 54, 10, 6, 6, 0, 0, '', '', '', '', '', '02', 0, -1),
       ('P11', '0016', 'PIC', 'PIC', '半角', 'BMAP', 70, 1, 8, 8, 40, 0, '', '', '', '', '', '', 0, -1),
       ('P11', '0017', 'VT', '', '全角', '縦書', 90, 1, 12, 12, 0, 0, '白', '', '', '', '', '', 0, -1);

-- A screen with a background picture and ruled lines of every size, on a CD-sized paper outline.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRPOS, SCRNO, PFORM, PAPSIZE)
values ('P12', 'RULED', 'ﾒﾆｭｰ', '罫線と背景', '左上', 73, 'BG.BMP', 'CD横');
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDTTL, FLDARSTT)
values ('P12', '0001', 'BTN', '閉じる', 'PBUT', '中央', 40, 2, 8, 'FT', -1);
insert into S_LINE (SCRCODE, LINCODE, LINSTYLE, LINSIZE, LINX1, LINY1, LINX2, LINY2)
values ('P12', '001', 'L', 2, 30, 60, 300, 60),
       ('P12', '002', 'L', 1, 320, 40, 320, 200),
       ('P12', '003', 'L', 8, 40, 100, 200, 160),
       ('P12', '004', 'L', 7, 220, 100, 300, 160),
       ('P12', '005', 'L', 5, 30, 220, 300, 220),
       ('P12', '006', 'L', 99, 40, 240, 400, 300),
       ('P12', '007', 'C', 3, 30, 80, 300, 80),
       ('P12', '008', 'L', 1, 0, 90, 300, 90);
