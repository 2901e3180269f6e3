// The tevor-cat command line: exit code 0 on success, 1 on bad data, 2 on bad usage, and the
// files it writes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/tools/tevor-cat/cat_test_support.hpp"

namespace tevor::cat::test {
namespace {

int run(const std::string& args) {
  const std::string command =
      std::string(TEVOR_BINARY_DIR) + "/tevor-cat " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Invocation {
  const char* name;
  const char* args;  // $D is the test's directory
  int exitCode;
};

const Invocation kInvocations[] = {
    {"NoSubcommand", "", 2},
    {"UnknownSubcommand", "frobnicate", 2},
    {"Help", "--help", 0},
    {"SubcommandHelp", "build --help", 0},
    {"BuildWithoutOutput", "build $D/good.json", 2},
    {"Build", "build $D/good.json -o $D/good.dat", 0},
    {"BuildBadData", "build $D/bad.json -o $D/bad.dat", 1},
    {"DumpMissingFile", "dump $D/nincs.dat", 1},
    {"CheckMalformed", "check $D/short.dat", 1},
    {"DumpMalformed", "dump $D/short.dat", 1},
};

class CommandLine : public ::testing::TestWithParam<Invocation> {
 protected:
  void SetUp() override {
    dir_.write("good.json", minimalDocument().dump());
    Json bad = minimalDocument();
    bad["title"] = 5;
    dir_.write("bad.json", bad.dump());
    dir_.write("short.dat", std::string(100, '\0'));
  }
  std::string expand(std::string args) const {
    for (std::size_t at; (at = args.find("$D")) != std::string::npos;) {
      args.replace(at, 2, dir_.path().string());
    }
    return args;
  }
  TempDir dir_;
};

TEST_P(CommandLine, ExitCode) {
  EXPECT_EQ(run(expand(GetParam().args)), GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(Invocations, CommandLine, ::testing::ValuesIn(kInvocations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, BuildCheckDumpAndCsvWork) {
  TempDir dir;
  dir.write("good.json", minimalDocument().dump());
  const std::string d = dir.path().string();
  ASSERT_EQ(run("build " + d + "/good.json -o " + d + "/good.dat"), 0);
  EXPECT_EQ(run("check " + d + "/good.dat"), 0);
  ASSERT_EQ(run("dump " + d + "/good.dat -o " + d + "/again.json"), 0);
  ASSERT_EQ(run("build " + d + "/again.json -o " + d + "/again.dat"), 0);
  auto read = [&](const std::string& name) {
    std::ifstream in(dir.file(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  EXPECT_EQ(read("good.dat"), read("again.dat"));
  EXPECT_EQ(run("csv " + d + "/good.dat Tranzisztor -o " + d + "/t.csv"), 0);
  EXPECT_EQ(read("t.csv").substr(0, 5), "name,");
  EXPECT_EQ(run("csv " + d + "/good.dat Nincs"), 1);
  ASSERT_EQ(run("dump " + d + "/good.dat --split " + d + "/split"), 0);
  EXPECT_EQ(run("build " + d + "/split/good.json -o " + d + "/split.dat"), 0);
  EXPECT_EQ(read("good.dat"), read("split.dat"));
  EXPECT_EQ(run("dump " + d + "/good.dat --split " + d + "/split -o x.json"), 2);
}

}  // namespace
}  // namespace tevor::cat::test
