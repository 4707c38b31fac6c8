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

-- The tool screen of the sheet reading window (DOVI_READ): above its rulers and the sheet view. Tools that
-- belong to one state share a place with those of the other (WITHIMG/KNARABI, ZOKUSEI/CHKLIST); the window
-- switches them by name. Return codes are the window's commands.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRPOS, SCRNO, SCRWID, SCRHIG)
values ('R01', 'OCR-READ', 'ﾒﾆｭｰ', 'ＯＣＲシート読取', '左上', 90, 156, 3);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, FLDRCD, FLDBCOL,
                     FLDTTL, FLDKOHO, FLDARSTT)
values ('R01', '0001', 'PRJESC', '閉じる', 'PBUT', '中央', 1, 0, 6, 100, '灰', 'FT', '', -1),
       ('R01', '0002', 'PRINT', '印刷', 'RPOP', '中央', 8, 0, 5, 112, '水', 'FT', '片面のみ印刷,両面同時印刷', -1),
       ('R01', '0003', 'OCRREAD', '読取', 'PBUT', '中央', 14, 0, 5, 113, '黄', 'FT', '', -1),
       ('R01', '0004', 'IMGCHR', '変換', 'PBUT', '中央', 20, 0, 5, 114, '水', 'FT', '', -1),
       ('R01', '0005', 'LOGDSP', 'ログ', 'RPOP', '中央', 26, 0, 5, 115, '水', 'FT', 'エラーログ表示,エラーログ削除', -1),
       ('R01', '0006', 'CARDINP', 'ｶｰﾄﾞ', 'PBUT', '中央', 32, 0, 5, 116, '水', 'FT', '', -1),
       ('R01', '0007', 'LISTINP', '一覧', 'PBUT', '中央', 38, 0, 5, 117, '水', 'FT', '', -1),
       ('R01', '0008', 'DELTBL', '初期化', 'PBUT', '中央', 44, 0, 6, 119, '灰', 'FT', '', -1),
       ('R01', '0009', 'OCREDT', '編集', 'PBUT', '中央', 51, 0, 5, 120, '黄', 'FT', '', -1),
       ('R01', '0010', 'FLDIDOU', '項目移動', 'RPOP', '中央', 57, 0, 8, 121, '水', 'FT',
        '記入欄・チェック欄,テキスト項目', -1),
       ('R01', '0011', 'OCRJYOK', '一覧表', 'RPOP', '中央', 66, 0, 6, 123, '水', 'FT', '記入欄,テキスト項目', -1),
       ('R01', '0012', 'WITHIMG', '拡大', 'PBUT', '中央', 73, 0, 5, 133, '水', 'FT', '', -1),
       ('R01', '0013', 'KNARABI', '並び', 'RPOP', '中央', 73, 0, 5, 133, '水', 'FT', '記入欄,テキスト項目', -1),
       ('R01', '0014', 'ZOKUSEI', '属性', 'RPOP', '中央', 79, 0, 5, 134, '水', 'FT',
        'マーク欄,質問内容,説明文等,囲み枠,ｸﾘｯﾌﾟﾎﾞｰﾄﾞ', -1),
       ('R01', '0015', 'CHKLIST', 'ﾁｪｯｸ覧', 'PBUT', '中央', 79, 0, 6, 134, '水', 'FT', '', -1),
       ('R01', '0016', 'KINPRIN', '印刷', 'PBUT', '中央', 86, 0, 5, 135, '水', 'FT', '', -1),
       ('R01', '0017', 'IMGDISP', '', 'GCHK', '', 93, 0, 14, 202, '', '', '読取ｲﾒｰｼﾞ表示', -1),
       ('R01', '0018', 'スナップ', '', 'GCHK', '', 108, 0, 16, 205, '', '', '自動配置(ｽﾅｯﾌﾟ)', -1),
       ('R01', '0019', 'SCANER', '', 'RPOP', '中央', 126, 0, 28, 125, '白', 'FT', '', -1),
       ('R01', '0020', 'SCNTYPE', '', 'RPOP', '中央', 1, 1, 14, 127, '白', 'FT',
        'フラットベッド,ＡＤＦ,ＡＤＦ両面,ＡＤＦ２枚１組', -1),
       ('R01', '0021', 'OCRFORM', '基準位置登録', 'RPOP', '中央', 16, 1, 12, 128, '水', 'FT',
        '基準になる位置を登録,登録された位置を消去', -1),
       ('R01', '0022', '位置記憶', '', '出力', '', 29, 1, 10, 0, '', '', '', -1),
       ('R01', '0023', 'BRIGHT', '', 'RPOP', '中央', 40, 1, 4, 131, '白', 'FT', '1,2,3,4,5,6,7,8,9,10', -1),
       ('R01', '0024', 'LT', '←', 'PBUT', '中央', 46, 1, 3, 151, '灰', 'FT', '', -1),
       ('R01', '0025', 'RT', '→', 'PBUT', '中央', 49, 1, 3, 152, '灰', 'FT', '', -1),
       ('R01', '0026', 'UP', '↑', 'PBUT', '中央', 52, 1, 3, 153, '灰', 'FT', '', -1),
       ('R01', '0027', 'DW', '↓', 'PBUT', '中央', 55, 1, 3, 154, '灰', 'FT', '', -1),
       ('R01', '0028', 'LMGN', '', '出力', '右詰', 59, 1, 4, 0, '', '', '', -1),
       ('R01', '0029', 'TMGN', '', '出力', '右詰', 64, 1, 4, 0, '', '', '', -1),
       ('R01', '0030', 'MAGNI1', '横＋', 'PBUT', '中央', 70, 1, 4, 156, '灰', 'FT', '', -1),
       ('R01', '0031', 'REDUCT1', '横－', 'PBUT', '中央', 74, 1, 4, 157, '灰', 'FT', '', -1),
       ('R01', '0032', 'IMGRATE1', '', '出力', '右詰', 79, 1, 5, 0, '', '', '', -1),
       ('R01', '0033', 'MAGNI2', '縦＋', 'PBUT', '中央', 85, 1, 4, 158, '灰', 'FT', '', -1),
       ('R01', '0034', 'REDUCT2', '縦－', 'PBUT', '中央', 89, 1, 4, 159, '灰', 'FT', '', -1),
       ('R01', '0035', 'IMGRATE2', '', '出力', '右詰', 94, 1, 5, 0, '', '', '', -1),
       ('R01', '0036', 'RYOUTTL', '', '出力', '', 101, 1, 6, 0, '', '', '', -1),
       ('R01', '0037', 'RYOUMEN', '', 'RBUT', '', 108, 1, 16, 204, '', '', '表面,裏面', -1),
       ('R01', '0038', 'RECCNT', '', '出力', '右詰', 126, 1, 12, 0, '', '', '', -1),
       ('R01', '0039', 'OCRMSG', '', '出力', '', 1, 2, 90, 0, '', '', '', -1),
       ('R01', '0040', 'EDITMSG1', '', '出力', '', 93, 2, 20, 0, '', '', '', -1),
       ('R01', '0041', 'EDITMSG2', '', '出力', '', 114, 2, 30, 0, '', '', '', -1);

-- Survey items of 調査項目, bound by the main window when shown (key 33 entry and transfer, key 34 change).
-- Field kinds: '4' count data (its editing), '8' and '9' the axis flags, of which one question carries each.
insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCREDT, SCRNO, LINCNT)
values ('K01', 'KOMK-INP', 'ﾘｽﾄ', '調査項目', '調査項目', '', '入力', 33, 20),
       ('K02', 'KOMK-CHG', 'ﾘｽﾄ', '調査項目の変更', '調査項目', '', '入力', 34, 20);
insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDLST, FLDLOCK, FLDX, FLDY, FLDSMSU, FLDRMSU,
                     FLDCD, FLDRCD, FLDTTL, FLDARSTT, FLDGMSG)
values ('K01', '0001', 'TRANSFER', '転送入力', 'PBUT', '', '', 2, 0, 10, 0, '', 201, 'FT', -1, ''),
       ('K01', '0002', 'CYOSMSG', '', '全角', '', '×', 14, 0, 40, 80, '', 0, 'NT', -1, ''),
       ('K01', '0003', '余白文字', '余白文字', '全角', '', '', 60, 0, 2, 2, '', 0, '左', -1,
        '質問内容の後ろから取り除く文字'),
       ('K01', '0004', '後部余白削除', '後部余白削除', 'CHEK', '', '', 76, 0, 2, 1, '', 0, '左', -1, ''),
       ('K01', '0005', 'WITHMSG', '', '半角', '', '×', 92, 0, 6, 6, '', 0, 'NT', -1, ''),
       ('K01', '0006', 'JOINMSG', '', '全角', '', '×', 14, 1, 50, 100, '', 0, 'NT', -1, ''),
       ('K01', '0007', 'KEYFIELD', 'キー項目', '全角', '', '', 70, 1, 16, 30, '', 0, '左', -1, ''),
       ('K01', '0008', 'KEYMSG', '', '全角', '', '×', 88, 1, 20, 40, '', 0, 'NT', -1, ''),
       ('K01', '0011', '質問コード', 'No', '半角', '○', '×', 2, 3, 3, 3, '', 0, '', -1, ''),
       ('K01', '0012', '項目名', '項目名', '全角', '○', '', 0, 0, 12, 30, '', 0, '', -1, ''),
       ('K01', '0013', 'カウントデータ', 'カウントデータ', '半角', '○', '', 0, 0, 12, 255, '4', 0, '', -1,
        '選択肢の回答コード（1文字ずつ、またはカンマ区切り）'),
       ('K01', '0014', '質問内容', '質問内容', '全角', '○', '', 0, 0, 24, 255, '', 0, '', -1, ''),
       ('K01', '0015', '選択肢', '選択肢', '全角', '○', '', 0, 0, 24, 255, '', 0, '', -1, '選択肢をカンマで区切って入力'),
       ('K01', '0016', '最大回答数', '回答数', '数字', '○', '', 0, 0, 4, 3, '', 0, '', -1, ''),
       ('K01', '0017', '桁数', '桁数', '数字', '○', '', 0, 0, 4, 3, '', 0, '', -1, ''),
       ('K01', '0018', 'チェック01', '軸１', '数字', '○', '', 0, 0, 3, 1, '8', 0, '', -1, '集計表の横軸(1)'),
       ('K01', '0019', 'チェック02', '軸２', '数字', '○', '', 0, 0, 3, 1, '9', 0, '', -1, '集計表の横軸(2)'),
       ('K02', '0011', '質問コード', 'No', '半角', '○', '×', 2, 1, 3, 3, '', 0, '', -1, ''),
       ('K02', '0012', '項目名', '項目名', '全角', '○', '×', 0, 0, 12, 30, '', 0, '', -1, ''),
       ('K02', '0013', '質問内容', '質問内容', '全角', '○', '', 0, 0, 30, 255, '', 0, '', -1, ''),
       ('K02', '0014', 'カウントデータ', 'カウントデータ', '半角', '○', '', 0, 0, 14, 255, '', 0, '', -1, ''),
       ('K02', '0015', '選択肢', '選択肢', '全角', '○', '', 0, 0, 30, 255, '', 0, '', -1, ''),
       ('K02', '0016', '桁数', '桁数', '数字', '○', '', 0, 0, 4, 3, '', 0, '', -1, '');
