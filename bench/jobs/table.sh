# Jobs of the tables: a two-way table of two grouping variables with every statistic.
job table 'USE BENCH
TA G5 * REGION$' 'CROSSTABS /TABLES=G5 BY REGION /STATISTICS=ALL.' \
  't <- table(x$G5, x$REGION)
print(t)
print(summary(t))'
