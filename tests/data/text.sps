* Makes text_utf8.sav and text_1252.sav, the converter's fixtures for text: letters outside
* ASCII, a pound sign, a euro sign (which code page 437 lacks), a quote inside a string, a
* missing number and two long names alike in their first 8 characters. The same cases are
* saved twice, once in each character encoding, and each file declares its own.
SET LOCALE='UTF-8'.
DATA LIST LIST /id (F4.0) city (A16) population_total (F8.0) population_density (F8.2)
  note (A16).
BEGIN DATA
1 "Zürich" . 4.5 'rainy "wet"'
2 "Müller" 1200 . "naïve"
3 "£5" 7 1.25 "5 €"
END DATA.
SAVE OUTFILE='text_utf8.sav'.
SET LOCALE='windows-1252'.
DATA LIST LIST /id (F4.0) city (A16) population_total (F8.0) population_density (F8.2)
  note (A16).
BEGIN DATA
1 "Zürich" . 4.5 'rainy "wet"'
2 "Müller" 1200 . "naïve"
3 "£5" 7 1.25 "5 €"
END DATA.
SAVE OUTFILE='text_1252.sav'.
