# Jobs of the nonparametric tests: Wilcoxon, Friedman and the one-sample Kolmogorov-Smirnov test
# against the standard normal, each on three variables of all 32000 cases.
job wilcoxon 'USE BENCH
WI X1 X2 X3' 'NPAR TESTS /WILCOXON=X1 X2 X3.' \
  'for (p in list(c("X1", "X2"), c("X1", "X3"), c("X2", "X3")))
  print(wilcox.test(x[[p[1]]], x[[p[2]]], paired = TRUE))'
job friedman 'USE BENCH
FR X1 X2 X3' 'NPAR TESTS /FRIEDMAN=X1 X2 X3.' \
  'print(friedman.test(as.matrix(na.omit(x[c("X1", "X2", "X3")]))))'
job ks-normal 'USE BENCH
KS X1 X2 X3 / NORMAL' 'NPAR TESTS /KOLMOGOROV-SMIRNOV (NORMAL 0 1)=X1 X2 X3.' \
  'for (v in c("X1", "X2", "X3")) print(suppressWarnings(ks.test(na.omit(x[[v]]), "pnorm")))'
