-- NaloTerb's own screens: the three start menus. Each button's return code is the menu command the main
-- window runs: 22 definition file, 14 file join, 33 survey items, 34 item change, 21 answer entry, 1 count
-- tables, 4 bar, 6 band, 8 pie and 10 radar graphs, 51 free-answer list, 24 manual, 99 end.

-- Survey mode (switch S): the items come from one sheet definition.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRPOS, SCRNO, SCRWID, SCRHIG)
values ('M01', 'GRAPH-MENU1', 'ﾒﾆｭｰ', 'アンケート集計', '左上', 1, 54, 16);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRCD, FLDBCOL,
                     FLDTTL, FLDARSTT)
values ('M01', '0001', 'DEFFILE', '定義ファイル選択', 'PBUT', '中央', 2, 1, 22, 22, '灰', 'FT', -1),
       ('M01', '0002', 'KOMKINP', '調査項目', 'PBUT', '中央', 2, 3, 22, 33, '水', 'FT', -1),
       ('M01', '0003', 'KOMKCHG', '調査項目の変更', 'PBUT', '中央', 2, 5, 22, 34, '水', 'FT', -1),
       ('M01', '0004', 'ANSWER', '回答データ入力', 'PBUT', '中央', 2, 7, 22, 21, '水', 'FT', -1),
       ('M01', '0005', 'MEMOLIST', '記述欄一覧', 'PBUT', '中央', 2, 9, 22, 51, '水', 'FT', -1),
       ('M01', '0006', 'TABLE', '集計表', 'PBUT', '中央', 28, 1, 22, 1, '黄', 'FT', -1),
       ('M01', '0007', 'BAR', '棒グラフ', 'PBUT', '中央', 28, 3, 22, 4, '黄', 'FT', -1),
       ('M01', '0008', 'BAND', '帯グラフ', 'PBUT', '中央', 28, 5, 22, 6, '黄', 'FT', -1),
       ('M01', '0009', 'PIE', '円グラフ', 'PBUT', '中央', 28, 7, 22, 8, '黄', 'FT', -1),
       ('M01', '0010', 'RADAR', 'レーダーチャート', 'PBUT', '中央', 28, 9, 22, 10, '黄', 'FT', -1),
       ('M01', '0011', 'MANUAL', 'マニュアル', 'PBUT', '中央', 2, 12, 22, 24, '灰', 'FT', -1),
       ('M01', '0012', 'END', '終了', 'PBUT', '中央', 28, 12, 22, 99, '灰', 'FT', -1);

-- Join mode (no switch): answers of several sheet definitions joined, or taken as a time series.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRPOS, SCRNO, SCRWID, SCRHIG)
values ('M02', 'GRAPH-MENU2', 'ﾒﾆｭｰ', '複数枚＆時系列集計', '左上', 2, 54, 16);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRCD, FLDBCOL,
                     FLDTTL, FLDARSTT)
values ('M02', '0001', 'DEFFILE', '定義ファイル選択', 'PBUT', '中央', 2, 1, 22, 22, '灰', 'FT', -1),
       ('M02', '0002', 'JOINSET', 'ファイル結合設定', 'PBUT', '中央', 2, 3, 22, 14, '灰', 'FT', -1),
       ('M02', '0003', 'KOMKINP', '調査項目', 'PBUT', '中央', 2, 5, 22, 33, '水', 'FT', -1),
       ('M02', '0004', 'KOMKCHG', '調査項目の変更', 'PBUT', '中央', 2, 7, 22, 34, '水', 'FT', -1),
       ('M02', '0005', 'ANSWER', '回答データ入力', 'PBUT', '中央', 2, 9, 22, 21, '水', 'FT', -1),
       ('M02', '0006', 'TABLE', '集計表', 'PBUT', '中央', 28, 1, 22, 1, '黄', 'FT', -1),
       ('M02', '0007', 'BAR', '棒グラフ', 'PBUT', '中央', 28, 3, 22, 4, '黄', 'FT', -1),
       ('M02', '0008', 'BAND', '帯グラフ', 'PBUT', '中央', 28, 5, 22, 6, '黄', 'FT', -1),
       ('M02', '0009', 'PIE', '円グラフ', 'PBUT', '中央', 28, 7, 22, 8, '黄', 'FT', -1),
       ('M02', '0010', 'RADAR', 'レーダーチャート', 'PBUT', '中央', 28, 9, 22, 10, '黄', 'FT', -1),
       ('M02', '0011', 'MEMOLIST', '記述欄一覧', 'PBUT', '中央', 2, 11, 22, 51, '水', 'FT', -1),
       ('M02', '0012', 'MANUAL', 'マニュアル', 'PBUT', '中央', 28, 11, 22, 24, '灰', 'FT', -1),
       ('M02', '0013', 'END', '終了', 'PBUT', '中央', 28, 13, 22, 99, '灰', 'FT', -1);

-- Label sub-mode (switch L): the items come from a label table.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRPOS, SCRNO, SCRWID, SCRHIG)
values ('M03', 'KELU-GRAPH', 'ﾒﾆｭｰ', 'ラベル集計', '左上', 3, 54, 16);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRCD, FLDBCOL,
                     FLDTTL, FLDARSTT)
values ('M03', '0001', 'DEFFILE', '定義ファイル選択', 'PBUT', '中央', 2, 1, 22, 22, '灰', 'FT', -1),
       ('M03', '0002', 'KOMKINP', '調査項目', 'PBUT', '中央', 2, 3, 22, 33, '水', 'FT', -1),
       ('M03', '0003', 'KOMKCHG', '調査項目の変更', 'PBUT', '中央', 2, 5, 22, 34, '水', 'FT', -1),
       ('M03', '0004', 'ANSWER', '回答データ入力', 'PBUT', '中央', 2, 7, 22, 21, '水', 'FT', -1),
       ('M03', '0005', 'TABLE', '集計表', 'PBUT', '中央', 28, 1, 22, 1, '黄', 'FT', -1),
       ('M03', '0006', 'BAR', '棒グラフ', 'PBUT', '中央', 28, 3, 22, 4, '黄', 'FT', -1),
       ('M03', '0007', 'BAND', '帯グラフ', 'PBUT', '中央', 28, 5, 22, 6, '黄', 'FT', -1),
       ('M03', '0008', 'PIE', '円グラフ', 'PBUT', '中央', 28, 7, 22, 8, '黄', 'FT', -1),
       ('M03', '0009', 'RADAR', 'レーダーチャート', 'PBUT', '中央', 28, 9, 22, 10, '黄', 'FT', -1),
       ('M03', '0010', 'MANUAL', 'マニュアル', 'PBUT', '中央', 2, 12, 22, 24, '灰', 'FT', -1),
       ('M03', '0011', 'END', '終了', 'PBUT', '中央', 28, 12, 22, 99, '灰', 'FT', -1);
