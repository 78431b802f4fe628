# R's optimHess and profile-limit times beside bench_var_cov, when Rscript is
# present.
command -v Rscript >/dev/null 2>&1 || exit 0
Rscript bench/var_cov.R
