// tevor-gen's command line: options are answered, never taken for the output's name.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(TevorGenCommandLine, OptionsAreNeverTakenForTheOutput) {
  const fs::path dir = fs::temp_directory_path() / ("tevor-gen-cli-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  struct Case {
    const char* args;
    int exitCode;
  };
  const Case cases[] = {{"--help", 0}, {"-h", 0}, {"--seed 3", 2}, {"", 2}, {"a b c", 2}};
  for (const auto& c : cases) {
    const std::string command =
        "cd '" + dir.string() + "' && '" + TEVOR_GEN + "' " + c.args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.args;
  }
  EXPECT_TRUE(fs::is_empty(dir)) << "a file was written";
  fs::remove_all(dir);
}

}  // namespace
