# Jobs of the character graphs: histograms and box plots of five variables. Graphs hold at most
# 750 values of a variable, so each graph reports that the file holds too many cases after
# loading that many; the job measures the whole run as a user meets it.
job histogram 'USE BENCH
HI X1 X2 X3 X4 X5'
job boxplot 'USE BENCH
BO X1 X2 X3 X4 X5'
