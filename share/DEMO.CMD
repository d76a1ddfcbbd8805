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
TABLE SEX * REGION$
NOTE 'TABLE counted the cases of each SEX in each REGION, then tested them.'
TABLE REGION$ / LIST
NOTE 'Income by age, each point marked with the first letter of its region.'
PLOT INCOME * AGE / SYMBOL REGION$
HISTOGRAM INCOME
BOXPLOT INCOME * REGION$
STEM AGE
USE GROWTH
STATISTICS BEFORE AFTER / MEAN SD MINIMUM MAXIMUM BY TREAT
TTEST BEFORE AFTER
TTEST AFTER / TREAT
NOTE 'Rank tests need no normal distribution: the same plants before and after.'
WILCOXON BEFORE AFTER
KS BEFORE AFTER
SIGN BEFORE AFTER
FRIEDMAN BEFORE AFTER
NOTE 'RANK writes the cases to GROWRANK, BEFORE and AFTER replaced by ranks.'
SAVE GROWRANK
RANK BEFORE AFTER
NOTE 'A regression of AFTER on BEFORE, then a one-way analysis of variance.'
MODEL AFTER = CONSTANT + BEFORE
ESTIMATE
CATEGORY TREAT = 2
MODEL AFTER = CONSTANT + TREAT
ESTIMATE
NOTE 'EDIT shows GROWTH in the editor; Q moves between window and commands.'
NOTE 'LET adds GAIN to every case; FIND goes to a case whose GAIN is over 4.5.'
EDIT GROWTH
Q
LET GAIN = AFTER - BEFORE
FIND GAIN > 4.5
Q
FIND
Q
SAVE GROWGAIN 'GROWTH with GAIN = AFTER - BEFORE'
QUIT
USE GROWGAIN
STATISTICS GAIN / MEAN SD MINIMUM MAXIMUM BY TREAT
USE CLASS
TTEST HEIGHT WEIGHT / SEX$
USE SURVEY
NOTE 'WEIGHT SEX counts every case SEX times: the women (SEX 2) twice.'
WEIGHT SEX
STATISTICS INCOME / MEAN SD
NOTE 'USE switches the weight off again.'
USE SURVEY
NOTE 'PEARSON prints the correlations of the variables named, as a triangle.'
PEARSON AGE INCOME SCORE1 SCORE2
PEARSON AGE INCOME SCORE1 SCORE2 / PAIRWISE
NOTE 'SORT writes the cases in order of REGION$ and AGE to the file SAVE named.'
SAVE SURVSORT
SORT REGION$ AGE
USE SURVSORT
STATISTICS INCOME / MEAN SD BY REGION$
TPLOT INCOME / LAGS 10
NOTE 'NAMES lists the variables of the file in use again.'
NAMES
NOTE 'OUTPUT sends reports to a file (DEMOREP.DAT); OUTPUT * brings them back.'
OUTPUT DEMOREP
STATISTICS AGE INCOME
OUTPUT *
NOTE 'PUT writes the cases as text that other programs read, here SURVSORT.DAT.'
PUT SURVSORT
NOTE 'CHARACTERS GENERAL draws with plain characters for any screen or printer.'
CHARACTERS GENERAL
BOXPLOT INCOME
CHARACTERS GRAPHIC
NOTE 'HELP lists the commands, HELP ST explains one, INTRO is the tutorial.'
