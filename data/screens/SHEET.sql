-- The sheet screen of the sheet tests: its items come from TESK_FLD of the sheet's data database.

insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRNO) values ('P01', 'SHEET1', 'PROJ', 'シート', 60);
