NOTE 'Welcome to KORVEL.  This demonstration types a few commands for you.'
NOTE 'After each step, press ENTER to go on.'
USE SURVEY
NOTE 'USE named the data file SURVEY.PRX and listed its variables.'
STATISTICS AGE INCOME SCORE1 SCORE2
NOTE 'Missing values are left out: see the N OF CASES row of SCORE1.'
FORMAT 1
STATISTICS INCOME / MEAN SD SE SKEWNESS KURTOSIS
FORMAT 3
TTEST SCORE1 SCORE2
TTEST INCOME SCORE1 / SEX
USE GROWTH
STATISTICS BEFORE AFTER / MEAN SD MINIMUM MAXIMUM BY TREAT
TTEST BEFORE AFTER
TTEST AFTER / TREAT
USE CLASS
TTEST HEIGHT WEIGHT / SEX$
NOTE 'Type HELP for the list of commands, or HELP and a command word.'
