# Jobs of the foundation: the text copy, descriptive statistics and t-tests.
job use-put 'USE BENCH
PU OUT' \
  "SAVE TRANSLATE /OUTFILE='OUTP.csv' /TYPE=CSV /REPLACE /FIELDNAMES." \
  'write.csv(x, "OUTR.csv", row.names = FALSE)'
job statistics 'USE BENCH
ST X1 X2 X3 X4 X5 X6 X7 X8 X9 X10 / MEAN SD MI MA SK KU' \
  'DESCRIPTIVES X1 TO X10 /STATISTICS=MEAN STDDEV MIN MAX SKEWNESS KURTOSIS.' \
  'moments <- function(v) {
  v <- v[!is.na(v)]; d <- v - mean(v); m2 <- mean(d^2)
  c(mean(v), sd(v), min(v), max(v), mean(d^3) / m2^1.5, mean(d^4) / m2^2 - 3)
}
print(sapply(x[paste0("X", 1:10)], moments))'
job t-test 'USE BENCH
TT X1 X2 X3 X4 X5 / G2' 'T-TEST GROUPS=G2(1,2) /VARIABLES=X1 TO X5.' \
  'for (v in paste0("X", 1:5)) {
  print(t.test(x[[v]] ~ x$G2))
  print(t.test(x[[v]] ~ x$G2, var.equal = TRUE))
}'
