// The plot writer's two pieces of text handling that the script cases see
// only through examples: the style lookup (the first style, in table order,
// whose name begins the WITH text, compared case by case) and the quoting
// of keys and data-file names inside the script.
#include <gtest/gtest.h>

#include <string>

#include "interp/gnuplot.h"

namespace {

TEST(GnuplotStyles, FirstStyleWhoseNameBeginsTheText) {
  struct row {
    const char* with;
    int mine, maxe;  // beyond 2 coordinates
    bool three_ok;
  };
  const row rows[] = {
      {"lines", 0, 0, true},
      {"linespoints", 0, 0, true},       // found as "lines"
      {"lines lw 3", 0, 0, true},
      {"boxes", 0, 0, false},
      {"boxerrorbars", 2, 4, false},     // before "boxes" in the table
      {"boxxyerrorbars", 2, 5, false},
      {"candlesticks", 5, 5, false},
      {"vectors head filled", 2, 2, true},
      {"xyerrorbars", 2, 4, false},
      {"errorbars", 1, 2, false},
      {"Lines", 0, 0, true},             // no style: case matters
      {"", 0, 0, true},
      {"line", 0, 0, true},              // shorter than every name
  };
  for (const row& r : rows) {
    int32_t mine = 2, maxe = 2;
    bool three_ok = true;
    GET_WITH_RANGE(mine, maxe, three_ok, MSTRING(r.with));
    EXPECT_EQ(mine, 2 + r.mine) << r.with;
    EXPECT_EQ(maxe, 2 + r.maxe) << r.with;
    EXPECT_EQ(three_ok, r.three_ok) << r.with;
  }
}

TEST(GnuplotQuoting, NothingInTheTextCanEndTheString) {
  EXPECT_EQ(gnuplot_quoted("plain"), "\"plain\"");
  EXPECT_EQ(gnuplot_quoted(""), "\"\"");
  EXPECT_EQ(gnuplot_quoted("a\"b"), "\"a\\\"b\"");
  EXPECT_EQ(gnuplot_quoted("ends in \\"), "\"ends in \\\\\"");
  EXPECT_EQ(gnuplot_quoted("two\nlines\r"), "\"two\\nlines\\r\"");
  // A text of 255 quotes is written whole, 512 characters with its quotes.
  std::string many(255, '"');
  std::string q = gnuplot_quoted(many);
  EXPECT_EQ(q.size(), 2u + 2u * 255u);
  EXPECT_EQ(q.front(), '"');
  EXPECT_EQ(q.back(), '"');
  EXPECT_EQ(q[q.size() - 2], '"');
  EXPECT_EQ(q[q.size() - 3], '\\');
}

}  // namespace
