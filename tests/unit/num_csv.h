// The one reader of the reference tables in tests/reference: CSV files made
// by the R scripts beside them, a header line and then one row of
// comma-separated cells per line. A missing or empty file fails the test
// that reads it, rather than letting it pass over no rows.
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace num_test {

struct CsvFile {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;  // blank lines left out
};

inline std::vector<std::string> csv_cells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream ss(line);
  std::string cell;
  while (std::getline(ss, cell, ',')) cells.push_back(cell);
  return cells;
}

inline CsvFile read_reference_csv(const std::string& name) {
  CsvFile f;
  std::ifstream in(std::string(ZAV_SOURCE_DIR) + "/tests/reference/" + name);
  EXPECT_TRUE(in.good()) << "cannot read tests/reference/" << name;
  std::string line;
  if (std::getline(in, line)) f.header = csv_cells(line);
  while (std::getline(in, line))
    if (!line.empty()) f.rows.push_back(csv_cells(line));
  EXPECT_FALSE(f.rows.empty()) << name << " has no rows";
  return f;
}

// The rows alone, header skipped.
inline std::vector<std::vector<std::string>> read_csv(const std::string& name) {
  return read_reference_csv(name).rows;
}

}  // namespace num_test
