# Jobs of the linear models: a regression of one variable on five, and a two-factor analysis of
# variance with the interaction.
job regression 'USE BENCH
MO X1 = CONSTANT + X2 + X3 + X4 + X5 + X6
ES' 'REGRESSION /VARIABLES=X2 TO X6 /DEPENDENT=X1.' \
  'print(summary(lm(X1 ~ X2 + X3 + X4 + X5 + X6, data = x)))'
job anova-two-way 'USE BENCH
CA G2 = 2 G5 = 5
MO X1 = CONSTANT + G2 + G5 + G2*G5
ES' 'GLM X1 BY G2 G5.' \
  'print(anova(lm(X1 ~ factor(G2) * factor(G5), data = x)))'
