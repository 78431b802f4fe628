# The Kaplan-Meier estimate of survival::veteran (137 patients, 128 deaths,
# 31 of them at a time where another death came first) at a few times, for
# the check of the example's Kaplan-Meier code (tests/unit/example_km.cpp).
# Run from this directory:  Rscript km_veteran.R   (needs survival).
# Writes the data (unit, days, died) to km_veteran.dat and survfit's
# estimate to km_veteran.csv (t,S).
suppressMessages(library(survival))
d <- survival::veteran
write.table(data.frame(unit = seq_len(nrow(d)), hours = d$time, failed = d$status),
            "km_veteran.dat", row.names = FALSE, quote = FALSE)
times <- c(3, 10, 30, 100, 250, 500, 999)
s <- summary(survfit(Surv(time, status) ~ 1, data = d), times = times, extend = TRUE)
write.csv(data.frame(t = times, S = sprintf("%.15g", s$surv)), "km_veteran.csv",
          row.names = FALSE, quote = FALSE)
