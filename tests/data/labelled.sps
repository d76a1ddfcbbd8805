* Makes labelled.sav, the converter's fixture: value labels, user-missing values,
* a date, a string longer than 12 characters and a name that is not a valid data file name.
DATA LIST LIST /id (F4.0) score (F8.2) city (A20) longvariablename (F4.0) when (DATE11).
BEGIN DATA
1 10.5 "Springfield Heights" 7 01-JAN-2020
2 99 "Oslo" 8 02-JAN-2020
3 -1 "Lima" 9 03-JAN-2020
END DATA.
VALUE LABELS score 99 'not asked' -1 'refused'.
MISSING VALUES score (99, -1).
SAVE OUTFILE='labelled.sav'.
