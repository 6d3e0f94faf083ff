// The set-up the `desk data` tests share: a data root of their own in a
// fresh temporary directory, and the tool run on it with its output kept.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/data/data_command.h"

namespace desk::tools::testing {

class DataToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "desk-data-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs `desk data` with --data appended; out and err kept for the checks.
  int run(std::vector<std::string> args, const std::string& input = "") {
    args.push_back("--data");
    args.push_back(dir_.string());
    std::istringstream in(input);
    std::ostringstream out, err;
    int rc = run_data_command(args, out, err, in);
    out_ = out.str();
    err_ = err.str();
    return rc;
  }

  std::filesystem::path dir_;
  std::string out_, err_;
};

}  // namespace desk::tools::testing
