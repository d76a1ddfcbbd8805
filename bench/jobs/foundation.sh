# Jobs of the foundation: the text copy, descriptive statistics and t-tests.
job use-put 'USE BENCH
PU OUT'
pairs+=("use-put:cat-data")
job statistics 'USE BENCH
ST X1 X2 X3 X4 X5 X6 X7 X8 X9 X10 / MEAN SD MI MA SK KU' \
  'DESCRIPTIVES X1 TO X10 /STATISTICS=MEAN STDDEV MIN MAX SKEWNESS KURTOSIS.'
job t-test 'USE BENCH
TT X1 X2 X3 X4 X5 / G2' 'T-TEST GROUPS=G2(1,2) /VARIABLES=X1 TO X5.'
