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
