// A scratch folder for a test's files, removed with them.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace test {

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/forel-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
  }
  void TearDown() override {
    ASSERT_EQ(std::system(("rm -rf '" + folder_ + "'").c_str()), 0);
  }
  // A file of these bytes in the folder; its path.
  std::string file(const std::string& name, const std::string& bytes) {
    const std::string path = folder_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string folder_;
};

}  // namespace test
