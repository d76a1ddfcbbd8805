# Reference values for the statistics of two-way tables (src/procedures/crosstabs/table_statistics_test.cpp).
# The tests of independence come from R's own chisq.test, fisher.test and mcnemar.test; the
# measures of association from their textbook formulas written out below, independently of the
# program's code. Run: Rscript tests/table_statistics_reference.R
tables <- list(
  sparse5x5 = matrix(c(3, 0, 1, 0, 2,  1, 4, 0, 2, 0,  0, 1, 5, 1, 1,  2, 0, 1, 6, 0,
                       0, 2, 0, 1, 7), 5, byrow = TRUE),
  zero2x2 = matrix(c(8, 0, 3, 9), 2, byrow = TRUE),
  ties2x2 = matrix(c(0, 17, 1, 16), 2, byrow = TRUE),
  large2x2 = matrix(c(30, 12, 9, 25), 2, byrow = TRUE),
  t2x3 = matrix(c(10, 20, 30, 25, 15, 5), 2, byrow = TRUE),
  ordinal4x5 = matrix(c(12, 8, 4, 2, 1,  6, 10, 9, 4, 2,  3, 6, 11, 9, 5,  1, 2, 5, 10, 14),
                      4, byrow = TRUE),
  square3x3 = matrix(c(20, 5, 3,  4, 18, 6,  2, 7, 15), 3, byrow = TRUE)
)

measures <- function(x) {
  R <- nrow(x); C <- ncol(x); N <- sum(x); r <- rowSums(x); cc <- colSums(x); m <- min(R, C)
  E <- outer(r, cc) / N
  X2 <- sum((x - E)^2 / E)
  G2 <- 2 * sum(ifelse(x > 0, x * log(x / E), 0))
  Cc <- Dc <- matrix(0, R, C)
  for (i in 1:R) for (j in 1:C) {
    Cc[i, j] <- sum(x[row(x) < i & col(x) < j]) + sum(x[row(x) > i & col(x) > j])
    Dc[i, j] <- sum(x[row(x) < i & col(x) > j]) + sum(x[row(x) > i & col(x) < j])
  }
  P <- sum(x * Cc); Q <- sum(x * Dc); d <- Cc - Dc
  wr <- N^2 - sum(r^2); wc <- N^2 - sum(cc^2); w <- sqrt(wr * wc)
  gamma <- (P - Q) / (P + Q)
  gamma_ase <- 4 * sqrt(sum(x * (Q * Cc - P * Dc)^2)) / (P + Q)^2
  taub <- (P - Q) / w
  v <- outer(r * wc, rep(1, C)) + outer(rep(1, R), cc * wr)
  taub_ase <- sqrt(sum(x * (2 * w * d + taub * v)^2) - N^3 * taub^2 * (wr + wc)^2) / w^2
  tauc <- m * (P - Q) / ((m - 1) * N^2)
  tauc_ase <- 2 * m * sqrt(sum(x * d^2) - (P - Q)^2 / N) / ((m - 1) * N^2)
  somers <- (P - Q) / wr
  somers_ase <- 2 * sqrt(sum(x * (wr * d - (P - Q) * outer(N - r, rep(1, C)))^2)) / wr^2
  u <- cumsum(r) - r + (1 + r) / 2; vs <- cumsum(cc) - cc + (1 + cc) / 2
  du <- outer(u - sum(r * u) / N, rep(1, C)); dv <- outer(rep(1, R), vs - sum(cc * vs) / N)
  Su <- sum(x * du^2); Sv <- sum(x * dv^2); Suv <- sum(x * du * dv); s <- sqrt(Su * Sv)
  rho_ase <- sqrt(sum(x * (s * du * dv - (du^2 * Sv + dv^2 * Su) * Suv / (2 * s))^2)) / s^2
  hr <- -sum(r / N * log(r / N)); hc <- -sum(cc / N * log(cc / N))
  hrc <- -sum(ifelse(x > 0, x / N * log(x / N), 0))
  unc <- (hc + hr - hrc) / hc
  unc_ase <- sqrt(sum(ifelse(x > 0, x * (hc * log(x / outer(r, rep(1, C))) +
                                          (hr - hrc) * log(outer(rep(1, R), cc) / N))^2, 0))) /
             (hc^2 * N)
  rmax <- apply(x, 1, max); l <- which.max(cc); cmax <- cc[l]
  lambda <- (sum(rmax) - cmax) / (N - cmax)
  # The column each row's maximum is taken from: one that is also its column's maximum, else
  # the modal column l, else the first; the maxima taken from column l enter the ASE.
  k <- sapply(1:R, function(i) {
    hit <- which(x[i, ] == rmax[i] & x[i, ] == apply(x, 2, max))
    if (length(hit) > 0) hit[1] else if (x[i, l] == rmax[i]) l else which(x[i, ] == rmax[i])[1]
  })
  in_l <- sum(rmax[k == l])
  lambda_ase <- sqrt((N - sum(rmax)) * (sum(rmax) + cmax - 2 * in_l) / (N - cmax)^3)
  phi <- if (R == 2 && C == 2) (x[1, 1] * x[2, 2] - x[1, 2] * x[2, 1]) / sqrt(prod(r) * prod(cc)) else sqrt(X2 / N)
  out <- c(pearson = X2, pearson_p = chisq.test(x, correct = FALSE)$p.value, lr = G2,
           lr_p = pchisq(G2, (R - 1) * (C - 1), lower.tail = FALSE),
           phi = phi, cramer_v = sqrt(X2 / ((m - 1) * N)), contingency = sqrt(phi^2 / (1 + phi^2)),
           gamma = gamma, gamma_ase = gamma_ase, tau_b = taub, tau_b_ase = taub_ase,
           tau_c = tauc, tau_c_ase = tauc_ase, rho = Suv / s, rho_ase = rho_ase,
           somers_d = somers, somers_d_ase = somers_ase, lambda = lambda, lambda_ase = lambda_ase,
           uncertainty = unc, uncertainty_ase = unc_ase)
  if (R == C) {
    mc <- mcnemar.test(x, correct = FALSE)
    out <- c(out, mcnemar = unname(mc$statistic), mcnemar_p = mc$p.value)
    po <- sum(diag(x)) / N; pe <- sum(r * cc) / N^2
    # Fleiss, Cohen and Everitt's large-sample standard error.
    p <- x / N; k <- (po - pe) / (1 - pe)
    a <- sum(diag(p) * (1 - (r / N + cc / N) * (1 - k))^2)
    b <- (1 - k)^2 * sum(p * outer(cc / N, r / N, "+")^2 * (row(p) != col(p)))
    out <- c(out, kappa = k, kappa_ase = sqrt((a + b - (k - pe * (1 - k))^2) / N) / (1 - pe))
  }
  if (R == 2 && C == 2) {
    yt <- suppressWarnings(chisq.test(x, correct = TRUE))
    a <- x[1, 1]; b <- x[1, 2]; c <- x[2, 1]; dd <- x[2, 2]
    f <- sum(1 / x[x != 0])
    q <- (a * dd - b * c) / (a * dd + b * c)
    y <- (sqrt(a * dd) - sqrt(b * c)) / (sqrt(a * dd) + sqrt(b * c))
    out <- c(out, yates = unname(yt$statistic), yates_p = yt$p.value,
             fisher = fisher.test(x)$p.value, yule_q = q, yule_q_ase = (1 - q^2) * sqrt(f) / 2,
             yule_y = y, yule_y_ase = (1 - y^2) * sqrt(f) / 4)
  }
  out
}

for (name in names(tables)) {
  cat(name, "\n")
  v <- measures(tables[[name]])
  for (k in names(v)) cat(sprintf("  %-16s %.10f\n", k, v[[k]]))
}
