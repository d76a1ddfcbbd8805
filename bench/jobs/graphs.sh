# Jobs of the character graphs: histograms and box plots of five variables. Graphs hold at most
# 750 - NV values of a variable, so on this file each graph says so and draws the first cases
# that fit; the job measures the whole run as a user meets it.
job histogram 'USE BENCH
HI X1 X2 X3 X4 X5'
job boxplot 'USE BENCH
BO X1 X2 X3 X4 X5'
