// The formula block of every distribution type: density (for a discrete
// type the probability of t), survival, where useful the hazard or a
// quantile, the moments, and the shared notes. The formulas are those the
// probability library computes (numeric/problib_*.cpp), written with the
// parameter letters the parameter lines of the help show; a block is data,
// one FORMULA_LINE per printed line. Seven codes share the block of another
// type (PDF_FORMULAS below).
#include "help/help.h"

namespace {

// Wraps one printed line. Being constexpr, it lets the blocks below be built as constant data,
// with the pointer referring to a string literal.
constexpr FORMULA_LINE T(const char* s) { return {NOTE_TEXT, s}; }
// The string is the name of a variable and not a line of text: INT("n") asks for the integer note
// about n, so one kind of note serves t, n and m.
constexpr FORMULA_LINE INT(const char* name) { return {NOTE_INT, name}; }
// Shared notes carry a kind and no text. A block lists the note wherever its formulas use the
// function, and the wording is kept in one place.
constexpr FORMULA_LINE GAM{NOTE_GAMMA, nullptr};
// Goes with Phi, the normal distribution function, as in ALPHA_INFO; PHI2 goes with the lower-case
// phi, the density. NORMAL_INFO uses both and lists both.
constexpr FORMULA_LINE PHI{NOTE_PHI, nullptr};
constexpr FORMULA_LINE PHI2{NOTE_PHI2, nullptr};
// For blocks written in z, the standardized variable. In NORMAL_INFO it reads as (t - a)/b, which
// is why the density there is divided by b.
constexpr FORMULA_LINE Z{NOTE_Z, nullptr};
// Goes with psi, and TRIGAM with psi', in the moments of the extreme-value types.
constexpr FORMULA_LINE DIGAM{NOTE_DIGAMMA, nullptr};
constexpr FORMULA_LINE TRIGAM{NOTE_TRIGAMMA, nullptr};
constexpr FORMULA_LINE IGAM{NOTE_IGAMMA, nullptr};
constexpr FORMULA_LINE IBET{NOTE_IBETA, nullptr};
constexpr FORMULA_LINE BET{NOTE_BETA, nullptr};
constexpr FORMULA_LINE SILER_LEGEND{NOTE_SILER, nullptr};
// Ends every block. Its text is null like that of the notes above, so the end is recognized only
// by the kind NOTE_TEXT together with a null text; testing the pointer alone would stop at the
// first shared note.
constexpr FORMULA_LINE END{NOTE_TEXT, nullptr};

// Dividing by Phi(a) makes S(t) fall to 0, since a - b/t tends to a as t grows. With a = 1 and b =
// 4 the mode is 4*(3 - 1)/4 = 2.
const FORMULA_LINE ALPHA_INFO[] = {
    T("f(t) = b*exp[-(a - b/t)^2/2]/[sqrt(2*pi)*(t^2)*Phi(a)]"),
    T("S(t) = 1 - Phi(a - b/t)/Phi(a)"),
    PHI,
    T("mode = b*[sqrt(a^2 + 8) - a]/4"),
    END};

// The density grows without bound at both ends, hence two modes. At t = 1/2 the arcsine is pi/4,
// so S(t) = 1/2, the median.
const FORMULA_LINE ARCSINE_INFO[] = {
    T("f(t) = 1/[pi*sqrt(t*(1 - t))];  S(t) = 1 - (2/pi)*arcsin(sqrt(t))"),
    T("mean = median = 1/2;  mode = 0 and 1"),
    T("var = 1/8"),
    END};

// The Bessel function is explained by a text line inside the block, because no shared note exists
// for it. VONMISES_INFO does the same for its own Bessel function.
const FORMULA_LINE ASYMPTOTICRANGE_INFO[] = {
    T("f(t) = (2/b)*exp(-z)*BessK0(2*exp(-z/2))"),
    T("S(t) = 1 - 2*exp(-z/2)*BessK1(2*exp(-z/2))"),
    Z,
    T("   BessKx is the modified Bessel function of the 2nd kind, order x"),
    T("mean = a + 1.15443*b;  median = a + 0.92860*b;  mode = about a + 0.51*b"),
    T("var = (pi^2)*(b^2)/3"),
    END};

// The hazard depends on the age a but not on t, so t is exponential with mean 1/h(a). With a = 0,
// n = 10 and r = 0.1 the hazard and the mean are both 1.
const FORMULA_LINE ATRESIA_INFO[] = {
    T("r is the rate at which one component is lost, n the initial number of components"),
    T("Variables: a the age, t(open), t(close)"),
    T("S(t) = exp(-h(a)*t);  h(a) = n*r*exp(-a*r), constant in t"),
    T("E(t | a, r, n) = exp(a*r)/(n*r);  var(t | a, r, n) = exp(2*a*r)/(n*r)^2"),
    T("a, t and n must be at least 0"),
    T("Truncation is not available"),
    END};

const FORMULA_LINE BERNOULLITRIAL_INFO[] = {
    T("t is the outcome of one trial, zero or one"),
    T("f(1) = p, the probability of outcome 1"),
    T("f(0) = 1 - p, the probability of outcome 0"),
    T("mean = p;  var = p*(1 - p)"),
    END};

// With a = 2 and b = 3 the mean is 0.4, the mode 1/3 and the variance 6/(25*6) = 0.04.
const FORMULA_LINE BETA_INFO[] = {
    T("f(t) = t^(a-1)*(1-t)^(b-1)/BetaF(a,b);  S(t) = 1 - ibeta(t,a,b)"),
    BET,
    IBET,
    T("mean = a/(a+b);  mode = (a-1)/(a+b-2) for a>1 and b>1"),
    T("var = a*b/[(a+b)^2*(a+b+1)]"),
    END};

// For a discrete type S(t) is the probability of a value above t, with t itself excluded. With n =
// 2 and p = 0.5, f(1) = 0.5 and S(1) = 0.25, the chance of two successes.
const FORMULA_LINE BINOMIAL_INFO[] = {
    T("f(t) = comb(n,t)*(p^t)*(1-p)^(n-t);  S(t) = ibeta(p,t+1,n-t)"),
    IBET,
    INT("t"),
    INT("n"),
    T("mean = n*p; mode = p*(n+1); var = n*p*(1-p)"),
    END};

// At t = a the variable z is 0 and S(t) = 1 - Phi(0) = 1/2, which makes a the median; the mean
// lies (b^2)/2 above it.
const FORMULA_LINE BIRNBAUMSAUNDERS_INFO[] = {
    T("f(t) = (1 + a/t)*exp(-z^2/(2*t))/[2*b*sqrt(2*pi*t)]"),
    T("S(t) = 1 - Phi(z/sqrt(t))"),
    Z,
    PHI,
    T("mean = a + (b^2)/2;  median = a"),
    T("var = a*b^2 + 5*(b^4)/4"),
    END};

// This type has no single f(t): the number of arguments and the coordinates that coincide decide
// what is returned, so the block lists call patterns in place of formulas.
const FORMULA_LINE BIV_NORMAL_INFO[] = {
    T("Bivariate normal distribution with five parameters"),
    T("  mx - mean of x "),
    T("  sx - sd of x"),
    T("  my - mean of y"),
    T("  sy - sd of y"),
    T("  r  - Correlation"),
    T("2, 4, 6, or 8 arguments:"),
    T("x1, y1: gives pdf"),
    T("x1, y1, x2, y2: if x1<>x2 and y1<>y2 gives rectangular area"),
    T("                if x1=x2 and y1<>y2 gives plane over y at x"),
    T("                if x1<>x2 and y1=y2 gives plane over x at y"),
    T("                if x1=x2 and y1=y2 gives pdf"),
    T("x1, y1, x2, y2, x3, y3: aslo left truncated at x3, y3"),
    T("x1, y1, x2, y2, x3, y3, x4, y4: also right truncated at x4, y4"),
    END};

// At t = a + b, z is 1 and S(t) = 1/2 - 1/4 = 1/4, so b is the distance from the median to the
// upper quartile.
const FORMULA_LINE CAUCHY_INFO[] = {
    T("f(t) = 1/[pi*b*(1 + z^2)]"),
    T("S(t) = 1/2 - arctan(z)/pi"),
    Z,
    T("mode = median = a;  the mean and the variance do not exist"),
    END};

const FORMULA_LINE CHI_INFO[] = {
    T("f(t) = z^(c-1)*exp(-z^2/2)*2^(1-c/2)/[b*gamma(c/2)]"),
    T("S(t) = 1 - igamma(c/2,z^2/2)"),
    Z,
    GAM,
    IGAM,
    T("mean = a + b*sqrt(2)*gamma((c+1)/2)/gamma(c/2)"),
    T("mode = a + b*sqrt(c-1) for c>=1"),
    T("var ="),
    END};

// This is a gamma law with shape a/2 and scale 2*b; b = 1 gives the ordinary chi-squared with a
// degrees of freedom.
const FORMULA_LINE CHISQUARED_INFO[] = {
    T("f(t) = t^(a/2-1)*exp(-t/(2*b))/[(2*b)^(a/2)*gamma(a/2)];  S(t) = 1 - igamma(a/2,t/(2*b))"),
    GAM,
    IGAM,
    T("mean = a*b;  mode = (a-2)*b for a>=2;  var = 2*a*b^2"),
    END};

// The median is S(t) = 1/2 solved for t: the bracket must equal 2^(-1/c), so exp(t/b) =
// (a/b)*(2^(1/c) - 1).
const FORMULA_LINE COMPOUNDEXTREME_INFO[] = {
    T("f(t) = c*(a^c)*exp(t/b)/[a + b*exp(t/b)]^(c+1)"),
    T("S(t) = [a/(a + b*exp(t/b))]^c"),
    T("mean = b*[ln(a/b) + psi(1) - psi(c)];  median = b*ln[(a/b)*(2^(1/c) - 1)]"),
    T("mode = b*ln[a/(b*c)];  var = (b^2)*[psi'(1) + psi'(c)]"),
    DIGAM,
    TRIGAM,
    END};

const FORMULA_LINE DANIELS_INFO[] = {
    T("f(t) = 1/(1 + t)^2;  S(t) = 1/(1 + t)"),
    T("mean = var = infinite;  median = 1;  mode = 0"),
    END};

// One formula spread over two text lines, so the pair has to stay together. The density falls from
// 1/b at z = 0 to 0 at z = 4, where (2/pi)*arcsin(1) is 1.
const FORMULA_LINE DISK_INFO[] = {
    T("f(t) = [1 - sqrt(z*(1 - z/4))/pi"),
    T("        - (2/pi)*arcsin(sqrt(z)/2)]/b"),
    Z,
    T("mean = a + b;  median = a + 0.79440*b;  mode = a"),
    T("var = 2*(b^2)/3"),
    END};

// Here a is a rate: a = 0.5 gives mean 2 and variance 4. In SHIFTEXP_INFO the parameter b is a
// scale and the mean grows with it.
const FORMULA_LINE EXPONENTIAL_INFO[] = {
    T("f(t) = a*exp(-a*t);  S(t) = exp(-a*t)"),
    T("mode = 0;  mean = 1/a;  median = ln(2)/a;  var = 1/a^2"),
    END};

// The second line continues the density begun on the first. With a = 4 and b = 10 the mean is 10/8
// = 1.25; each moment states the smallest b or a for which it holds.
const FORMULA_LINE F_INFO[] = {
    T("f(t) = gamma((a+b)/2)*(a/b)^(a/2)*t^(a/2-1)"),
    T("       /[gamma(a/2)*gamma(b/2)*(1 + a*t/b)^((a+b)/2)]"),
    T("S(t) = 1 - ibeta(a*t/(a*t+b),a/2,b/2)"),
    GAM,
    IBET,
    T("mean = b/(b-2) for b>2;  mode = b*(a-2)/[a*(b+2)] for a>2"),
    T("var = 2*(b^2)*(a+b-2)/[a*(b-2)^2*(b-4)] for b>4"),
    END};

const FORMULA_LINE FAILED_INFO[] = {
    T("Returns 1 for an exact or interval-censored failure"),
    T("Returns 0 when right censored or when t(close) >= t(right trunc)"),
    T("h(t) = 0"),
    END};

// With d = 0, Sm is 0 and the last term shrinks to na*ln(Sa), which leaves the plain binomial
// log-likelihood of na survivors out of n0.
const FORMULA_LINE FDEPLETE_INFO[] = {
    T("The parameters are n0, the number of components at age 0, nm, the number left"),
    T("at system failure, and r, the rate at which one component fails"),
    T("Variables: a the age, na the number of components left at age a, d the right-truncation flag"),
    T("L = ln[comb(n0,na)] + (n0-na)*ln(1 - Sa) + na*ln[(Sa - Sm)/(1 - Sm)]"),
    T("where Sa = exp(-r*a), Sm = nm/n0 when d <> 0 and Sm = 0 when d = 0"),
    T("All parameters and variables must be at least 0"),
    T("Right truncation is ignored when d = 0"),
    END};

// HYPER2EXP shows this block too. p(t) is the share of the first group among the survivors at t,
// starting at p; with p = 0.5, h1 = 2 and h2 = 1 the hazard starts at 1.5 and the mean is 0.25 +
// 0.5 = 0.75.
const FORMULA_LINE FL2PT_INFO[] = {
    T("Two-point hyperexponential, or two-point constant frailty, model"),
    T("S(t) = p*exp(-h1*t) + (1-p)*exp(-h2*t)"),
    T("f(t) = p*h1*exp(-h1*t) + (1-p)*h2*exp(-h2*t)"),
    T("h(t) = p(t)*h1 + [1-p(t)]*h2, where p(t) = p*exp(-h1*t)/S(t)"),
    T("mean = p/h1 + (1-p)/h2;  mode = 0"),
    END};

// The two density terms fold the negative half of the normal onto the positive one. At t = 0 the
// two Phi terms cancel and S(0) = 1.
const FORMULA_LINE FOLDEDNORMAL_INFO[] = {
    T("f(t) = [phi((t-a)/b) + phi((t+a)/b)]/b for t >= 0"),
    T("S(t) = 1 - Phi((t-a)/b) + Phi((-t-a)/b)"),
    PHI2,
    PHI,
    T("   the law of |X| when X is normal with mean a and standard deviation b"),
    END};

// h acts as a rate: c = 3 and h = 2 give mean 1.5, variance 0.75 and mode 1. SHIFTGAMMA_INFO uses
// a scale b for the same shape c.
const FORMULA_LINE GAMMA_INFO[] = {
    T("f(t) = (h^c)*t^(c-1)*exp(-h*t)/gamma(c);  S(t) = 1 - igamma(c,h*t)"),
    Z,
    GAM,
    IGAM,
    T("mean = c/h;  var = c/h^2;  mode = (c-1)/h for c>=1"),
    END};

// The hazard starts at h and declines as high-risk individuals drop out. A large c means little
// variation, and S(t) then approaches exp(-h*t).
const FORMULA_LINE GAMMAFRAIL_INFO[] = {
    T("h is the underlying constant hazard"),
    T("c describes the gamma distribution of h among individuals"),
    T("f(t) = h*c^(c+1)/(h*t + c)^(c+1)"),
    T("S(t) = [c/(h*t + c)]^c;  h(t) = h*c/(h*t + c)"),
    T("mean hazard = h;  variance in hazard = (h^2)/c"),
    END};

// Two special cases help when checking an edit: c = 1 gives a gamma law with shape a and scale b,
// and a = 1 gives a Weibull law with scale b and shape c.
const FORMULA_LINE GENGAMMA_INFO[] = {
    T("f(t) = c*t^(a*c-1)*exp[-(t/b)^c]/[gamma(a)*b^(a*c)]"),
    T("S(t) = 1 - igamma(a,(t/b)^c)"),
    GAM,
    IGAM,
    T("mean = b*gamma(a + 1/c)/gamma(a)"),
    T("mode = b*[(a*c - 1)/c]^(1/c) for a*c>1"),
    END};

// a*exp(-t/b) follows a gamma law with shape c, which is why the moments use psi and psi'. Small t
// makes that quantity large, so S(t) is igamma itself and not 1 minus it.
const FORMULA_LINE GENGUMBEL_INFO[] = {
    T("f(t) = (a^c)*exp(-c*t/b)*exp[-a*exp(-t/b)]/[b*gamma(c)]"),
    T("S(t) = igamma(c,a*exp(-t/b))"),
    GAM,
    IGAM,
    T("mean = b*[ln(a) - psi(c)];  mode = b*ln(a/c)"),
    T("var = (b^2)*psi'(c)"),
    DIGAM,
    TRIGAM,
    END};

// t counts trials up to and including the first success, so it starts at 1. With p = 0.25 the mean
// is 4 and the variance 0.75/0.0625 = 12.
const FORMULA_LINE GEOMETRIC_INFO[] = {
    T("f(t) = p*(1-p)^(t-1) for t >= 1;  S(t) = (1-p)^t"),
    T("mean = 1/p;  mode = 1;  var = (1-p)/p^2"),
    END};

const FORMULA_LINE GOMPERTZ_INFO[] = {
    T("h(t) = a1*exp(b1*t);  S(t) = exp[(a1/b1)*(1 - exp(b1*t))];  f(t) = h(t)*S(t)"),
    END};

// The survival function needs two branches because c may be a power for which a negative z has to
// be reflected; both give 1/2 at t = a. With c = 2 the variance is 3*(b^2)/5.
const FORMULA_LINE HORSESHOE_INFO[] = {
    T("The family of symmetric quad, quart and sextic laws on [a-b, a+b]"),
    T("f(t) = (c+1)*|z|^c/(2*b);  S(t) = [1 - z^(c+1)]/2 for t >= a"),
    T("S(t) = [1 + (-z)^(c+1)]/2 for t < a"),
    Z,
    T("mean = median = a;  modes = a-b and a+b;  var = (b^2)*(c+1)/(c+3)"),
    END};

const FORMULA_LINE HYPERBOLICSECANT_INFO[] = {
    T("f(t) = sech(z)/(pi*b);  S(t) = 1 - (2/pi)*arctan(exp(z))"),
    Z,
    T("mean = median = mode = a"),
    T("var = (pi^2)*(b^2)/4"),
    END};

// p is a proportion, so the number of marked items is n*p: n = 10 and p = 0.3 mean 3 items. With m
// = 5 draws the mean is 1.5.
const FORMULA_LINE HYPERGEOMETRIC_INFO[] = {
    T("f(t) = comb(n*p,t)*comb(n-n*p,m-t)/comb(n,m)"),
    INT("t"),
    INT("m"),
    INT("n"),
    T("   n*p is rounded to an integer"),
    T("mean = m*p;  var = m*p*(1-p)*(n-m)/(n-1)"),
    END};

// The formulas divide by b - a, so they apply to two different rates. With a = 1 and b = 2 the
// mean is 1.5, the variance 1.25 and the mode ln(2).
const FORMULA_LINE HYPO2EXP_INFO[] = {
    T("A series of two exponential failures, at the rates a and b"),
    T("f(t) = a*b*[exp(-a*t) - exp(-b*t)]/(b - a)"),
    T("S(t) = [b*exp(-a*t) - a*exp(-b*t)]/(b - a)"),
    T("mean = 1/a + 1/b;  var = 1/a^2 + 1/b^2"),
    T("mode = ln(b/a)/(b - a)"),
    END};

// Starts at t = c, where ibeta(1,a,b) = 1 gives S(t) = 1. INVBETA2_INFO starts at 0, and there b
// and not a decides whether the mean and the variance exist.
const FORMULA_LINE INVBETA1_INFO[] = {
    T("f(t) = (c^a)*(t-c)^(b-1)/[BetaF(a,b)*t^(a+b)];  S(t) = ibeta(c/t,a,b)"),
    BET,
    IBET,
    T("mean = c*(a+b-1)/(a-1) for a>1;  mode = c*(a+b)/(a+1) for b>=1"),
    T("var = (c^2)*b*(a+b-1)/[(a-1)^2*(a-2)] for a>2"),
    END};

const FORMULA_LINE INVBETA2_INFO[] = {
    T("f(t) = (c^b)*t^(a-1)/[BetaF(a,b)*(t+c)^(a+b)]"),
    T("S(t) = 1 - ibeta(t/(t+c),a,b)"),
    BET,
    IBET,
    T("mean = c*a/(b-1) for b>1;  mode = c*(a-1)/(b+1) for a>=1"),
    T("var = (c^2)*a*(a+b-1)/[(b-1)^2*(b-2)] for b>2"),
    END};

// t is b divided by a chi variable, so t being large means that variable is small. That is why
// S(t) is igamma directly, where CHI_INFO has 1 - igamma; INVGAMMA_INFO follows the same pattern.
const FORMULA_LINE INVCHI_INFO[] = {
    T("f(t) = (b/t)^(a+1)*exp[-(b^2)/(2*t^2)]*2^(1-a/2)/[b*gamma(a/2)]"),
    T("S(t) = igamma(a/2,(b/t)^2/2)"),
    T("mean = b*gamma((a-1)/2)/[sqrt(2)*gamma(a/2)] for a>1;  mode = b/sqrt(a+1)"),
    GAM,
    IGAM,
    T("var = (b^2)/(a-2) - mean^2 for a>2"),
    END};

// With a = 3 and b = 4 the mean is 2, the mode 1 and the variance 16/(4*1) = 4.
const FORMULA_LINE INVGAMMA_INFO[] = {
    T("The inverted gamma is Pearson's type V distribution"),
    T("f(t) = (b/t)^(a+1)*exp(-b/t)/[b*gamma(a)];  S(t) = igamma(a,b/t)"),
    GAM,
    IGAM,
    T("mean = b/(a-1) for a>1;  mode = b/(a+1)"),
    T("var = (b^2)/[(a-1)^2*(a-2)] for a>2"),
    END};

// The mean is the product a*b, not a parameter of its own; b is the shape usually written lambda.
// With a = 1 and b = 2 the mean is 2 and the variance 4.
const FORMULA_LINE INVGAUSSIAN_INFO[] = {
    T("f(t) = sqrt(b/(2*pi*t^3))*exp[-(t - a*b)^2/(2*(a^2)*b*t)]"),
    T("S(t) = 1 - Phi((t - a*b)/(a*sqrt(b*t))) - exp(2/a)*Phi(-(t + a*b)/(a*sqrt(b*t)))"),
    PHI,
    T("mean = a*b;  mode = a*b*[sqrt(1 + 9*(a^2)/4) - 3*a/2];  var = (a^3)*(b^2)"),
    END};

const FORMULA_LINE LAPLACE_INFO[] = {
    T("The Laplace is also called the double, two-tailed or bilateral exponential"),
    T("f(t) = exp(-|z|)/(2*b);  S(t) = exp(-z)/2 for t >= a, 1 - exp(z)/2 for t < a"),
    Z,
    T("mean = median = mode = a;  var = 2*b^2"),
    END};

// GUMBEL shows this block too. At t = a, z is 0 and S(t) = 1 - exp(-1), about 0.632, so the mode
// lies below the median.
const FORMULA_LINE LARGEEXTREME1_INFO[] = {
    T("Type 1 largest extreme value distribution"),
    T("f(t) = exp(-z)*exp[-exp(-z)]/b"),
    T("S(t) = 1 - exp[-exp(-z)]"),
    Z,
    T("mean = a + 0.57722*b;  median = a - b*ln(ln(2));  mode = a"),
    T("var = (pi^2)*(b^2)/6"),
    END};

const FORMULA_LINE LARGEEXTREME2_INFO[] = {
    T("Type 2 largest extreme value distribution"),
    T("f(t) = (c/b)*z^(-c-1)*exp[-z^(-c)]"),
    T("S(t) = 1 - exp[-z^(-c)]"),
    Z,
    END};

// S(t) is exp of minus the integral of h(t). With b = 0 it reduces to the exponential law with
// rate a.
const FORMULA_LINE LINEARHAZ_INFO[] = {
    T("f(t) = (a + b*t)*S(t);  S(t) = exp(-a*t - b*(t^2)/2);  h(t) = a + b*t"),
    END};

// The two adjacent string literals inside one T() are joined by the compiler, so mean, variance
// and mode come out as one printed line. A comma between them would break the call.
const FORMULA_LINE LNGAMMA_INFO[] = {
    T("f(t) = w^(c-1)*exp(-w/b)/[gamma(c)*(b^c)*t], where w = ln(t) - a"),
    T("S(t) = 1 - igamma(c,w/b)"),
    T("mean = exp(a)/(1-b)^c for b<1;  var = exp(2*a)*[(1-2*b)^(-c) - (1-b)^(-2*c)] for b<1/2;"
      "  mode = exp[a + b*(c-1)/(1+b)] for c>=1"),
    GAM,
    IGAM,
    END};

// t(q) is S(t) solved for t, using z^c = q/(1-q). With q = 1/2 the fraction is 1 and the result is
// a + b, the median line above it.
const FORMULA_LINE LNLOGISTIC_INFO[] = {
    T("f(t) = (c/b)*z^(c-1)/(1 + z^c)^2;  S(t) = 1/(1 + z^c)"),
    Z,
    T("mean = a + b*(pi/c)/sin(pi/c) for c>1;  mode = a + b*[(c-1)/(c+1)]^(1/c) for c>1"),
    T("median = a + b;  var = (b^2)*[(2*pi/c)/sin(2*pi/c) - ((pi/c)/sin(pi/c))^2] for c>2"),
    T("t(q) = a + b*[q/(1-q)]^(1/c)"),
    END};

const FORMULA_LINE LOGISTIC_INFO[] = {
    T("f(t)=exp(z)/[b*(1 + exp(z))^2]; S(t)=1/[1 + exp(z)]"),
    Z,
    T("mean = mode = median = a; var = (pi^2)*(b^2)/3"),
    END};

// LNNORMAL shows this block too. a and b belong to ln(t), and m and w only shorten the moments: a
// = 0 and b = 1 give m = 1, w = 2.718, mean 1.649 and mode 0.368.
const FORMULA_LINE LOGNORMAL_INFO[] = {
    T("f(t) = exp[-(ln(t) - a)^2/(2*b^2)]/[t*b*sqrt(2*pi)]"),
    T("   below m = exp(a) and w = exp(b^2)"),
    T("mean = m*sqrt(w);  median = m;  mode = m/w;  var = (m^2)*w*(w - 1)"),
    END};

// ln(1-p) is negative, which the leading minus signs cancel. With p = 0.5, f(1) = 0.5/0.693 =
// 0.721 and the mean is 1.443.
const FORMULA_LINE LOGSERIES_INFO[] = {
    T("f(t) = -(p^t)/[t*ln(1-p)] for t >= 1;  S(t) = 1 - [f(1) + ... + f(t)]"),
    INT("t"),
    T("mean = -p/[(1-p)*ln(1-p)];  mode = 1"),
    END};

// Starts at t = a + b, where S(t) = 1. With a = 0 this is the law of PARETO_INFO with b as its
// smallest value and c as its exponent.
const FORMULA_LINE LOWMAX_INFO[] = {
    T("f(t) = c*(b^c)/(t-a)^(c+1);  S(t) = [(t-a)/b]^(-c) for t >= a+b"),
    T("mean = a + b*c/(c-1) for c>1;  median = a + b*2^(1/c);  mode = a + b"),
    T("var = (b^2)*c/[(c-1)^2*(c-2)] for c>2"),
    END};

const FORMULA_LINE MAKEHAM_INFO[] = {
    T("Gompertz-Makeham model of mortality"),
    T("h(t) = a1 + a2*exp(b2*t)"),
    END};

// b is the distance from a to the mode: the density peaks at z = 1.
const FORMULA_LINE MAXWELL_INFO[] = {
    T("f(t) = 4*(z^2)*exp(-z^2)/[b*sqrt(pi)];  S(t) = 1 - erf(z) + 2*z*exp(-z^2)/sqrt(pi)"),
    Z,
    T("mean = a + 2*b/sqrt(pi);  median = a + 1.08765*b;  mode = a + b"),
    T("var = (b^2)*(3/2 - 4/pi)"),
    END};

// The senescent term is the same for both groups, so it cancels out of p(t) and is added
// unweighted to the hazard.
const FORMULA_LINE MIXMAKEHAM_INFO[] = {
    T("Mixed Gompertz-Makeham model: two groups share one senescence component"),
    T("p  = proportion of the population in the first group"),
    T("a1 = constant hazard of the first group"),
    T("a2 = constant hazard of the second group"),
    T("a3 = senescent (age-dependent) hazard at age 0"),
    T("b3 = rate at which the senescent hazard rises with age"),
    T("Constraints: 0 <= p <= 1;  a1, a2, a3, b3 >= 0"),
    T("h(t) = p(t)*a1 + [1-p(t)]*a2 + a3*exp(b3*t), p(t) = p*exp(-a1*t)/[p*exp(-a1*t) + (1-p)*exp(-a2*t)]"),
    END};

// PASCAL shows this block too. t counts the failures before the n-th success and can be 0: with n
// = 3 and p = 0.5, f(0) = 0.125, the mean is 3 and the variance 6.
const FORMULA_LINE NEGBINOMIAL_INFO[] = {
    T("f(t) = comb(n+t-1,n-1)*(p^n)*(1-p)^t;  S(t) = 1 - ibeta(p,n,t+1)"),
    IBET,
    INT("t"),
    INT("n"),
    T("mean = n*(1-p)/p;  var = n*(1-p)/p^2"),
    END};

// Here t is the number of the draw that brings the m-th success, not a count of failures. With n =
// 10, p = 0.5 and m = 2 the mean is 2*11/6, about 3.67.
const FORMULA_LINE NEGHYPERGEOMETRIC_INFO[] = {
    T("f(t) = A*B"),
    T("   A = comb(n*p,m-1)*comb(n-n*p,t-m)/comb(n,t-1), the chance of m-1 successes in t-1 draws"),
    T("   B = (n*p-m+1)/(n-t+1), the chance that draw t is the m-th success"),
    T("mean = m*(n+1)/(n*p+1);  mode = 1 + floor[n*(m-1)/(n*p-1)]"),
    T("var = m*(n+1)*(n-n*p)*(n*p+1-m)/[(n*p+1)^2*(n*p+2)]"),
    INT("t"),
    INT("m"),
    INT("n"),
    END};

// GAUSSIAN shows this block too, so a change here alters the help of both types.
const FORMULA_LINE NORMAL_INFO[] = {
    T("f(t) = phi(z)/b;  S(t) = 1 - Phi(z)"),
    Z,
    PHI2,
    PHI,
    T("mean = median = mode = a;  var = b^2"),
    END};

const FORMULA_LINE PARETO_INFO[] = {
    T("f(t) = b*(a^b)/t^(b+1);  S(t) = (a/t)^b;  h(t) = b/t"),
    T("mean = a*b/(b-1) for b>1;  var = (a^2)*b/[(b-1)^2*(b-2)] for b>2"),
    T("mode = a;  median = a*2^(1/b)"),
    T("Stable laws have 0 < b < 2"),
    END};

// S(t) excludes t itself: with a = 2, S(0) = 1 - exp(-2), about 0.865.
const FORMULA_LINE POISSON_INFO[] = {
    T("f(t) = exp(-a)*(a^t)/t!;  S(t) = igamma(t+1,a)"),
    IGAM,
    INT("t"),
    T("mean = a;  mode = floor(a);  var = a"),
    END};

// A has t factors, B has n-t and C has n; a product without factors is 1. With n = 2, p = 0.5 and
// c = 1, f(0) = 0.5*1.5/2 = 0.375 and the variance is 0.75. With c = 0 it becomes the binomial
// law.
const FORMULA_LINE POLYAEGGENBERGER_INFO[] = {
    T("f(t) = comb(n,t)*A*B/C"),
    T("   A = p*(p+c)*...*(p+(t-1)*c)"),
    T("   B = (1-p)*(1-p+c)*...*(1-p+(n-t-1)*c)"),
    T("   C = 1*(1+c)*...*(1+(n-1)*c)"),
    INT("t"),
    INT("n"),
    T("mean = n*p;  mode: no closed form;  var = n*p*(1-p)*(1+n*c)/(1+c)"),
    END};

const FORMULA_LINE POWERFUNCTION_INFO[] = {
    T("f(t) = (c/b)*z^(c-1);  S(t) = 1 - z^c"),
    Z,
    T("mean = a + b*c/(c+1);  median = a + b*2^(-1/c)"),
    T("mode = a + b for c>1, a for c<1"),
    T("var ="),
    END};

// The support is z from -pi to pi: at z = pi the bracket is 2, so S(t) = 0.
const FORMULA_LINE RAISEDCOSINE_INFO[] = {
    T("f(t) = [1 + cos(z)]/(2*pi*b)"),
    T("S(t) = 1 - [1 + z/pi + sin(z)/pi]/2"),
    Z,
    T("mean = median = mode = a"),
    T("var = (b^2)*(pi^2/3 - 2)"),
    END};

// This is the law of the reciprocal of an inverse Gaussian variable. With a = 1 and b = 2 the mean
// is 4 and the variance 12.
const FORMULA_LINE RANDOMWALK_INFO[] = {
    T("f(t) = exp[-(t - a*b)^2/(2*b*t)]/sqrt(2*pi*b*t)"),
    T("S(t) = Phi((a*b - t)/sqrt(b*t)) + exp(2*a)*Phi(-(a*b + t)/sqrt(b*t))"),
    PHI,
    T("mean = b*(a + 1);  mode = b*[sqrt(1 + 4*a^2) - 1]/2;  var = (b^2)*(a + 2)"),
    END};

const FORMULA_LINE RAYLEIGH_INFO[] = {
    T("a is the scale"),
    T("f(t) = (t/a^2)*exp(-(t^2)/(2*a^2));  S(t) = exp(-(t^2)/(2*a^2))"),
    T("h(t) = t/a^2"),
    T("mean = a*sqrt(pi/2);  var = (2 - pi/2)*a^2;  mode = a;  median = a*sqrt(2*ln(2))"),
    END};

// The bracket measures the distance from the upper end a + b, which mirrors POWERFUNCTION_INFO.
// The mode line leaves out c = 1, where the density is flat.
const FORMULA_LINE REVPOWERFUNCTION_INFO[] = {
    T("f(t) = (c/b)*[(a+b-t)/b]^(c-1);  S(t) = [(a+b-t)/b]^c"),
    T("mean = a + b/(c+1);  median = a + b*[1 - 2^(-1/c)]"),
    T("mode = a for c>1, a+b for c<1"),
    T("var = (b^2)*c/[(c+1)^2*(c+2)]"),
    END};

// The variance is written in terms of the mean, so the two lines have to stay together. With c = 0
// the cosine is 1 and the law is the shifted exponential with mean a + b.
const FORMULA_LINE RINGINGEXP0_INFO[] = {
    T("f(t) = [(1+2*c)/(1+c)]*exp(-z)*cos(sqrt(c/2)*z)^2/b"),
    Z,
    T("mean = a + b*(2*c^2+c+1)/[(1+c)*(1+2*c)];  mode = a"),
    T("var = (b^2)*{[(1+2*c)/(1+c)]*[1 + (1-6*c)/(1+2*c)^3] - [(mean-a)/b]^2}"),
    END};

// The sine makes the density 0 at t = a, so the mode lies above a, unlike RINGINGEXP0. The
// formulas divide by c. With c = 0.5 the mean is a + 2*b and the mode a + 1.571*b.
const FORMULA_LINE RINGINGEXP180_INFO[] = {
    T("f(t) = [(1+2*c)/c]*exp(-z)*sin(sqrt(c/2)*z)^2/b"),
    Z,
    T("mean = a + b*(2*c+3)/(2*c+1)"),
    T("mode = a + b*arctan(sqrt(2*c))/sqrt(c/2)"),
    T("var = (b^2)*{[(1+2*c)/c]*[1 - (1-6*c)/(1+2*c)^3] - [(mean-a)/b]^2}"),
    END};

const FORMULA_LINE SHIFTEXP_INFO[] = {
    T("f(t) = exp(-z)/b;  S(t) = exp(-z)"),
    Z,
    T("mode = a;  mean = a + b;  median = a + b*ln(2);  var = b^2"),
    END};

const FORMULA_LINE SHIFTGAMMA_INFO[] = {
    T("f(t) = z^(c-1)*exp(-z)/[b*gamma(c)];  S(t) = 1 - igamma(c,z)"),
    Z,
    GAM,
    IGAM,
    T("mean = a + b*c;  var = (b^2)*c;  mode = a + b*(c-1) for c>=1"),
    END};

// t - a equals b*z, so the first factor below the fraction is the usual t of a lognormal, shifted.
// b is the distance from a to the median, since ln(1) = 0.
const FORMULA_LINE SHIFTLOGNORMAL_INFO[] = {
    T("f(t) = exp[-ln(z)^2/(2*c^2)]/[(t-a)*c*sqrt(2*pi)];  S(t) = 1 - Phi(ln(z)/c)"),
    Z,
    PHI,
    T("mean = a + b*exp(c^2/2);  median = a + b;  mode = a + b*exp(-c^2)"),
    T("var = (b^2)*exp(c^2)*[exp(c^2) - 1]"),
    END};

const FORMULA_LINE SHIFTWEIBULL_INFO[] = {
    T("f(t) = (c/b)*z^(c-1)*exp(-z^c);  S(t) = exp(-z^c)"),
    Z,
    T("mean = a + b*gamma(1+1/c);  median = a + b*ln(2)^(1/c)"),
    T("mode = a + b*[(c-1)/c]^(1/c) for c>1"),
    T("var = (b^2)*[gamma(1+2/c) - gamma(1+1/c)^2]"),
    GAM,
    END};

// The legend comes first because it introduces the parameters used in h(t). At t = 0 the three
// terms add up to a1 + a2 + a3.
const FORMULA_LINE SILER_INFO[] = {
    SILER_LEGEND,
    T("h(t) = a1*exp(-b1*t) + a2 + a3*exp(b3*t)"),
    END};

// The mirror image of LARGEEXTREME1_INFO: z changes sign, so the mean lies 0.57722*b below the
// mode and not above it.
const FORMULA_LINE SMALLEXTREME1_INFO[] = {
    T("Type 1 smallest extreme value distribution"),
    T("f(t) = exp(z)*exp[-exp(z)]/b;  S(t) = exp[-exp(z)]"),
    Z,
    T("mean = a - 0.57722*b;  median = a + b*ln(ln(2));  mode = a"),
    T("var = (pi^2)*(b^2)/6"),
    END};

// The library measures the distance below the end point a, (a - t)/b; the
// shared note for reflected types would name (-t - a)/b, which is not what
// the density computes, so the block names its own variable.
const FORMULA_LINE SMALLEXTREME2_INFO[] = {
    T("Type 2 smallest extreme value distribution, t <= a"),
    T("f(t) = (c/b)*u^(-c-1)*exp[-u^(-c)]"),
    T("S(t) = exp[-u^(-c)]"),
    T("   where u = (a - t)/b"),
    END};

// The exact opposite of FAILED_INFO, 0 and 1 exchanged, so the two have to be changed together.
// IMMUNE shows this block too.
const FORMULA_LINE STERILE_INFO[] = {
    T("Returns 0 for an exact or interval-censored failure"),
    T("Returns 1 when right censored or when t(close) >= t(right trunc)"),
    T("h(t) = 0"),
    END};

// ibeta covers only the upper half, because t enters as t^2; negative times use the symmetry 1 -
// S(-t). At t = 0 its argument is 1 and S(t) = 1/2.
const FORMULA_LINE STUDENTT_INFO[] = {
    T("f(t) = gamma((a+1)/2)*(1 + (t^2)/a)^(-(a+1)/2)/[sqrt(a*pi)*gamma(a/2)]"),
    T("S(t) = ibeta(a/(a+t^2),a/2,1/2)/2 for t >= 0, 1 - S(-t) for t < 0"),
    GAM,
    IBET,
    T("mean = mode = median = 0;  var = a/(a-2) for a>2"),
    END};

// c sets the weight of the tails. With c = 2 the constant 2^(3/2)*gamma(3/2) equals sqrt(2*pi) and
// the law is normal; with c = 1 it is a Laplace law with scale 2*b.
const FORMULA_LINE SUBBOTIN_INFO[] = {
    T("f(t) = exp(-|z|^c/2)/[b*2^(1+1/c)*gamma(1+1/c)]"),
    T("S(t) = [1 - sign(z)*igamma(1/c,|z|^c/2)]/2"),
    GAM,
    IGAM,
    Z,
    T("mean = median = mode = a;  var = (b^2)*2^(2/c)*gamma(3/c)/gamma(1/c)"),
    END};

// For t = 0 only j = 0 remains and f(0) = exp(-a), taking 0^0 as 1. For t = 1 the j = 0 term
// vanishes and f(1) = a*exp(-a - b).
const FORMULA_LINE THOMAS_INFO[] = {
    T("f(t) = exp(-a)*sum(j=0..t) [(a^j)/j!]*exp(-j*b)*(j*b)^(t-j)/(t-j)!"),
    INT("t"),
    T("mean = a*(1+b);  var = a*(1 + 3*b + b^2)"),
    END};

// The bounds come from the truncation times; without them [0, 1].
const FORMULA_LINE UNIFORM_INFO[] = {
    T("UNIFORM has no intrinsic parameters: its bounds a and w are the truncation"),
    T("times a = t(left) and w = t(right), which should be given"),
    T("Or, if not specified, t(left) = a = 0 and t(right) = w = 1"),
    T("f(t) = 1/(w - a);  S(t) = (w - t)/(w - a) for a <= t <= w"),
    T("mean = median = (a + w)/2;  var = (w - a)^2/12"),
    END};

// The mean direction is pi: the density the likelihood uses does not read a.
const FORMULA_LINE VONMISES_INFO[] = {
    T("f(t) = exp[-b*cos(t)]/[2*pi*I0(b)] for 0 < t < 2*pi"),
    T("mean = median = mode = pi (a does not enter);  circular variance = 1 - I1(b)/I0(b)"),
    T("   Ix is the modified Bessel function of the 1st kind, order x"),
    END};

// S(a) = exp(-1), about 0.368, whatever b is, which gives the 63.2 percent in the first line. With
// b = 1 it is the exponential law with mean a.
const FORMULA_LINE WEIBULL_INFO[] = {
    T("a is the characteristic life, about the 63.2th percentile"),
    T("f(t) = (b/a)*(t/a)^(b-1)*exp[-(t/a)^b];  S(t) = exp[-(t/a)^b];  h(t) = (b/a)*(t/a)^(b-1)"),
    T("mean = a*gamma(1+1/b);  var = (a^2)*[gamma(1+2/b) - gamma(1+1/b)^2]"),
    T("mode = a*[(b-1)/b]^(1/b) for b>1;  median = a*ln(2)^(1/b)"),
    GAM,
    END};

// The exponent is a + 1, not a, so the mean exists for a > 1 and the variance for a > 2. With a =
// 1, f(1) = 1/zeta(2), about 0.608.
const FORMULA_LINE ZIPF_INFO[] = {
    T("f(t) = t^(-(a+1))/zeta(a+1) for t >= 1, zeta the Riemann zeta function"),
    INT("t"),
    T("mean = zeta(a)/zeta(a+1) for a>1;  mode = 1"),
    T("var = zeta(a-1)/zeta(a+1) - mean^2 for a>2"),
    END};

// Writes the array's name once and uses it twice, as a string and as a pointer: BLOCK(F_INFO)
// becomes {"F_INFO", F_INFO}. The label can therefore never disagree with the lines it stands for.
#define BLOCK(name) {#name, name}
// One named object per block, so that several entries of FORMULAS can hold the same address: types
// that share formulas yield equal pointers, not copies. A new block needs its array, an object
// here and its slot in the table.
const FORMULA_BLOCK B_ALPHA = BLOCK(ALPHA_INFO), B_ARCSINE = BLOCK(ARCSINE_INFO),
    B_ASYMPTOTICRANGE = BLOCK(ASYMPTOTICRANGE_INFO), B_ATRESIA = BLOCK(ATRESIA_INFO),
    B_BERNOULLITRIAL = BLOCK(BERNOULLITRIAL_INFO), B_BETA = BLOCK(BETA_INFO),
    B_BINOMIAL = BLOCK(BINOMIAL_INFO), B_BIRNBAUMSAUNDERS = BLOCK(BIRNBAUMSAUNDERS_INFO),
    B_BIV_NORMAL = BLOCK(BIV_NORMAL_INFO), B_CAUCHY = BLOCK(CAUCHY_INFO), B_CHI = BLOCK(CHI_INFO),
    B_CHISQUARED = BLOCK(CHISQUARED_INFO), B_COMPOUNDEXTREME = BLOCK(COMPOUNDEXTREME_INFO),
    B_DANIELS = BLOCK(DANIELS_INFO), B_DISK = BLOCK(DISK_INFO), B_EXPONENTIAL = BLOCK(EXPONENTIAL_INFO),
    B_F = BLOCK(F_INFO), B_FAILED = BLOCK(FAILED_INFO), B_FDEPLETE = BLOCK(FDEPLETE_INFO),
    B_FL2PT = BLOCK(FL2PT_INFO), B_FOLDEDNORMAL = BLOCK(FOLDEDNORMAL_INFO), B_GAMMA = BLOCK(GAMMA_INFO),
    B_GAMMAFRAIL = BLOCK(GAMMAFRAIL_INFO), B_GENGAMMA = BLOCK(GENGAMMA_INFO),
    B_GENGUMBEL = BLOCK(GENGUMBEL_INFO), B_GEOMETRIC = BLOCK(GEOMETRIC_INFO),
    B_GOMPERTZ = BLOCK(GOMPERTZ_INFO), B_HORSESHOE = BLOCK(HORSESHOE_INFO),
    B_HYPERBOLICSECANT = BLOCK(HYPERBOLICSECANT_INFO), B_HYPERGEOMETRIC = BLOCK(HYPERGEOMETRIC_INFO),
    B_HYPO2EXP = BLOCK(HYPO2EXP_INFO), B_INVBETA1 = BLOCK(INVBETA1_INFO), B_INVBETA2 = BLOCK(INVBETA2_INFO),
    B_INVCHI = BLOCK(INVCHI_INFO), B_INVGAMMA = BLOCK(INVGAMMA_INFO), B_INVGAUSSIAN = BLOCK(INVGAUSSIAN_INFO),
    B_LAPLACE = BLOCK(LAPLACE_INFO), B_LARGEEXTREME1 = BLOCK(LARGEEXTREME1_INFO),
    B_LARGEEXTREME2 = BLOCK(LARGEEXTREME2_INFO), B_LINEARHAZ = BLOCK(LINEARHAZ_INFO),
    B_LNGAMMA = BLOCK(LNGAMMA_INFO), B_LNLOGISTIC = BLOCK(LNLOGISTIC_INFO), B_LOGISTIC = BLOCK(LOGISTIC_INFO),
    B_LOGNORMAL = BLOCK(LOGNORMAL_INFO), B_LOGSERIES = BLOCK(LOGSERIES_INFO), B_LOWMAX = BLOCK(LOWMAX_INFO),
    B_MAKEHAM = BLOCK(MAKEHAM_INFO), B_MAXWELL = BLOCK(MAXWELL_INFO), B_MIXMAKEHAM = BLOCK(MIXMAKEHAM_INFO),
    B_NEGBINOMIAL = BLOCK(NEGBINOMIAL_INFO), B_NEGHYPERGEOMETRIC = BLOCK(NEGHYPERGEOMETRIC_INFO),
    B_NORMAL = BLOCK(NORMAL_INFO), B_PARETO = BLOCK(PARETO_INFO), B_POISSON = BLOCK(POISSON_INFO),
    B_POLYAEGGENBERGER = BLOCK(POLYAEGGENBERGER_INFO), B_POWERFUNCTION = BLOCK(POWERFUNCTION_INFO),
    B_RAISEDCOSINE = BLOCK(RAISEDCOSINE_INFO), B_RANDOMWALK = BLOCK(RANDOMWALK_INFO),
    B_RAYLEIGH = BLOCK(RAYLEIGH_INFO), B_REVPOWERFUNCTION = BLOCK(REVPOWERFUNCTION_INFO),
    B_RINGINGEXP0 = BLOCK(RINGINGEXP0_INFO), B_RINGINGEXP180 = BLOCK(RINGINGEXP180_INFO),
    B_SHIFTEXP = BLOCK(SHIFTEXP_INFO), B_SHIFTGAMMA = BLOCK(SHIFTGAMMA_INFO),
    B_SHIFTLOGNORMAL = BLOCK(SHIFTLOGNORMAL_INFO), B_SHIFTWEIBULL = BLOCK(SHIFTWEIBULL_INFO),
    B_SILER = BLOCK(SILER_INFO), B_SMALLEXTREME1 = BLOCK(SMALLEXTREME1_INFO),
    B_SMALLEXTREME2 = BLOCK(SMALLEXTREME2_INFO), B_STERILE = BLOCK(STERILE_INFO),
    B_STUDENTT = BLOCK(STUDENTT_INFO), B_SUBBOTIN = BLOCK(SUBBOTIN_INFO), B_THOMAS = BLOCK(THOMAS_INFO),
    B_UNIFORM = BLOCK(UNIFORM_INFO), B_VONMISES = BLOCK(VONMISES_INFO), B_WEIBULL = BLOCK(WEIBULL_INFO),
    B_ZIPF = BLOCK(ZIPF_INFO);
#undef BLOCK

// Indexed by DF_TYPES, in table order; the aliases point at the block of
// the type they stand for.
const FORMULA_BLOCK* const FORMULAS[DF_END] = {
    nullptr,               // DF_UNDEF
    &B_ALPHA,              // DF_ALPHA
    &B_ARCSINE,            // DF_ARCSINE
    &B_ASYMPTOTICRANGE,    // DF_ASYMPTOTICRANGE
    &B_ATRESIA,            // DF_ATRESIA
    &B_BERNOULLITRIAL,     // DF_BERNOULLITRIAL
    &B_BETA,               // DF_BETA
    &B_BINOMIAL,           // DF_BINOMIAL
    &B_BIRNBAUMSAUNDERS,   // DF_BIRNBAUMSAUNDERS
    &B_BIV_NORMAL,         // DF_BIVNORMAL
    &B_CAUCHY,             // DF_CAUCHY
    &B_CHI,                // DF_CHI
    &B_CHISQUARED,         // DF_CHISQUARED
    &B_COMPOUNDEXTREME,    // DF_COMPOUNDEXTREME
    &B_DANIELS,            // DF_DANIELS
    &B_DISK,               // DF_DISK
    &B_EXPONENTIAL,        // DF_EXPO
    &B_F,                  // DF_F
    &B_FAILED,             // DF_FAILED
    &B_FDEPLETE,           // DF_FDEPLETE
    &B_FL2PT,              // DF_FL2PT
    &B_FOLDEDNORMAL,       // DF_FOLDEDNORMAL
    &B_GAMMA,              // DF_GAMMA
    &B_GAMMAFRAIL,         // DF_GAMMAFRAIL
    &B_NORMAL,             // DF_GAUSSIAN
    &B_GENGAMMA,           // DF_GENGAMMA
    &B_GENGUMBEL,          // DF_GENGUMBEL
    &B_GEOMETRIC,          // DF_GEOMETRIC
    &B_GOMPERTZ,           // DF_GOMPERTZ
    &B_LARGEEXTREME1,      // DF_GUMBEL
    &B_HORSESHOE,          // DF_HORSESHOE
    &B_HYPERBOLICSECANT,   // DF_HYPERBOLICSECANT
    &B_HYPERGEOMETRIC,     // DF_HYPERGEOMETRIC
    &B_FL2PT,              // DF_HYPER2EXP
    &B_HYPO2EXP,           // DF_HYPO2EXP
    &B_STERILE,            // DF_IMMUNE
    &B_INVBETA1,           // DF_INVBETA1
    &B_INVBETA2,           // DF_INVBETA2
    &B_INVCHI,             // DF_INVCHI
    &B_INVGAMMA,           // DF_INVGAMMA
    &B_INVGAUSSIAN,        // DF_INVGAUSSIAN
    &B_LAPLACE,            // DF_LAPLACE
    &B_LARGEEXTREME1,      // DF_LARGEEXTREME1
    &B_LARGEEXTREME2,      // DF_LARGEEXTREME2
    &B_LINEARHAZ,          // DF_LINEARHAZ
    &B_LNGAMMA,            // DF_LNGAMMA
    &B_LNLOGISTIC,         // DF_LNLOGISTIC
    &B_LOGNORMAL,          // DF_LNNORMAL
    &B_LOGISTIC,           // DF_LOGISTIC
    &B_LOGNORMAL,          // DF_LOGNORMAL
    &B_LOGSERIES,          // DF_LOGSERIES_
    &B_LOWMAX,             // DF_LOWMAX
    &B_MAKEHAM,            // DF_MAKEHAM
    &B_MAXWELL,            // DF_MAXWELL
    &B_MIXMAKEHAM,         // DF_MIXMAKEHAM
    &B_NEGBINOMIAL,        // DF_NEGBINOMIAL
    &B_NEGHYPERGEOMETRIC,  // DF_NEGHYPERGEOMETRIC
    &B_NORMAL,             // DF_NORMAL
    &B_PARETO,             // DF_PARETO
    &B_NEGBINOMIAL,        // DF_PASCAL
    &B_POISSON,            // DF_POISSON
    &B_POLYAEGGENBERGER,   // DF_POLYAEGGENBERGER
    &B_POWERFUNCTION,      // DF_POWERFUNCTION
    &B_RAISEDCOSINE,       // DF_RAISEDCOSINE
    &B_RANDOMWALK,         // DF_RANDOMWALK
    &B_RAYLEIGH,           // DF_RAYLEIGH
    &B_UNIFORM,            // DF_RECTANGULAR
    &B_REVPOWERFUNCTION,   // DF_REVPOWERFUNCTION
    &B_RINGINGEXP0,        // DF_RINGINGEXP0
    &B_RINGINGEXP180,      // DF_RINGINGEXP180
    &B_SHIFTEXP,           // DF_SHIFTEXP
    &B_SHIFTGAMMA,         // DF_SHIFTGAMMA
    &B_SHIFTLOGNORMAL,     // DF_SHIFTLOGNORMAL
    &B_SHIFTWEIBULL,       // DF_SHIFTWEIBULL
    &B_SILER,              // DF_SILER
    &B_SMALLEXTREME1,      // DF_SMALLEXTREME1
    &B_SMALLEXTREME2,      // DF_SMALLEXTREME2
    &B_STERILE,            // DF_STERILE
    &B_STUDENTT,           // DF_STUDENTT
    &B_SUBBOTIN,           // DF_SUBBOTIN
    &B_THOMAS,             // DF_THOMAS
    &B_UNIFORM,            // DF_UNIFORM
    &B_VONMISES,           // DF_VONMISES
    &B_WEIBULL,            // DF_WEIBULL
    &B_ZIPF,               // DF_ZIPF
};

}  // namespace

// Returns null for DF_UNDEF, through the empty first slot, and for DF_END or above, through the
// bound check, so callers have to test the result. The block is constant data that lives as long
// as the program and is not the caller's to free.
const FORMULA_BLOCK* PDF_FORMULAS(DF_TYPES DF) { return DF < DF_END ? FORMULAS[DF] : nullptr; }
