# Jobs of the correlation matrix, SORT and RANK. RANK takes at most 699 cases, so it runs on
# the first 699 cases of the benchmark table (RANK699.PRX, made here; PSPP reads as many).
if [ ! -f RANK699.PRX ]; then
  head -n 700 BENCH.csv > RANK699.csv
  "$build/tools/korvel-csv" import RANK699.csv RANK699.PRX
fi
job pearson 'USE BENCH
PE X1 X2 X3 X4 X5 X6 X7 X8 X9 X10 / PAIRWISE' 'CORRELATIONS /VARIABLES=X1 TO X10.' \
  'print(cor(x[paste0("X", 1:10)], use = "pairwise.complete.obs"))'
job sort 'USE BENCH
SAVE OUTSORT
SORT REGION$ X1' "SORT CASES BY REGION X1.
SAVE OUTFILE='OUTSORT.sav'." \
  'saveRDS(x[order(x$REGION, x$X1), ], "OUTSORT.rds", compress = FALSE)'
pairs+=("sort:use-put")
NOTE='699 cases: the capacity of RANK' job rank 'USE RANK699
SAVE OUTRANK
RANK X1' "N OF CASES 699.
RANK VARIABLES=X1 /RANK INTO RX1.
SAVE OUTFILE='OUTRANK.sav'." \
  'r <- x[1:699, ]
r$RX1 <- rank(r$X1, na.last = "keep")
saveRDS(r, "OUTRANK.rds", compress = FALSE)'
