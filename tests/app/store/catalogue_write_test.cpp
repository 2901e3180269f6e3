// Crash-safe writing: the whole file reaches the disk under a temporary name before it replaces
// the target, and any failure leaves the old file whole and no temporary file behind.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "app/store/catalogue_edit.hpp"
#include "app/store/catalogue_file.hpp"
#include "tests/app/store/catalogue_fixture.hpp"

namespace tevor::store {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::readBytes;

class CatalogueWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/tevor-store-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
    original_ = readBytes(testing::samplePath());
    target_ = (dir_ / "cat.dat").string();
    std::ofstream(target_, std::ios::binary)
        .write(reinterpret_cast<const char*>(original_.data()),
               static_cast<std::streamsize>(original_.size()));
    auto r = loadCatalogue(target_);
    ASSERT_TRUE(r.ok()) << r.message();
    cat_ = std::move(r).value();
    // A change, so that a completed write differs from the old file.
    ASSERT_TRUE(findOrAddString(cat_, "NEW TEXT", kSecTexts).ok());
    cat_.rebuildTables();
    changed_ = serializeCatalogue(cat_).value();
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  // Files in the directory other than the target: left-over temporary files.
  std::vector<std::string> strayFiles() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      if (e.path().filename() != "cat.dat") out.push_back(e.path().filename().string());
    }
    return out;
  }

  fs::path dir_;
  std::string target_;
  std::vector<uint8_t> original_, changed_;
  Catalogue cat_;
};

TEST_F(CatalogueWrite, ReplacesTheFileAndReloadsTheSame) {
  ASSERT_TRUE(writeCatalogue(cat_, target_).ok());
  EXPECT_EQ(readBytes(target_), changed_);
  EXPECT_TRUE(strayFiles().empty());
  auto again = loadCatalogue(target_);
  ASSERT_TRUE(again.ok()) << again.message();
  EXPECT_EQ(again->textValues.back(), "NEW TEXT");
}

TEST_F(CatalogueWrite, KeepsPermissionsAndWritesThroughSymlinks) {
  ::chmod(target_.c_str(), 0640);
  const std::string link = (dir_ / "link.dat").string();
  fs::create_symlink(target_, link);
  ASSERT_TRUE(writeCatalogue(cat_, link).ok());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(readBytes(target_), changed_);
  EXPECT_EQ(fs::status(target_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(CatalogueWrite, NewFileUnderANewName) {
  const std::string other = (dir_ / "new.dat").string();
  ASSERT_TRUE(writeCatalogue(cat_, other).ok());
  EXPECT_EQ(readBytes(other), changed_);
  EXPECT_EQ(readBytes(target_), original_);  // the old file stays as it was
}

TEST_F(CatalogueWrite, ReadOnlyTargetIsRefused) {
  ::chmod(target_.c_str(), 0444);
  EXPECT_EQ(checkWriteTarget(target_).code, StoreErrorCode::kReadOnlyTarget);
  const Status s = writeCatalogue(cat_, target_);
  EXPECT_EQ(s.code, StoreErrorCode::kReadOnlyTarget);
  EXPECT_THAT(s.message, HasSubstr("read-only"));
  EXPECT_EQ(readBytes(target_), original_);
  EXPECT_TRUE(strayFiles().empty());
}

TEST_F(CatalogueWrite, TargetCheckBeforeAChange) {
  EXPECT_TRUE(checkWriteTarget(target_).ok());
  EXPECT_TRUE(checkWriteTarget((dir_ / "new.dat").string()).ok());
  const Status missing = checkWriteTarget((dir_ / "no/such/dir/new.dat").string());
  EXPECT_EQ(missing.code, StoreErrorCode::kCreateFailed);
  EXPECT_EQ(writeCatalogue(cat_, (dir_ / "no/such/dir/new.dat").string()).code,
            StoreErrorCode::kCreateFailed);
}

TEST_F(CatalogueWrite, DirectoryTargetIsRefused) {
  EXPECT_EQ(writeCatalogue(cat_, dir_.string()).code, StoreErrorCode::kReadOnlyTarget);
}

TEST_F(CatalogueWrite, InjectedFailuresLeaveTheOldFileWhole) {
  struct Case {
    const char* name;
    FileOps (*ops)();
    StoreErrorCode code;
    const char* message;
  };
  const Case cases[] = {
      {"disk full",
       [] {
         FileOps ops = systemFileOps();
         ops.write = [](int, const void*, std::size_t) -> long {
           errno = ENOSPC;
           return -1;
         };
         return ops;
       },
       StoreErrorCode::kWriteFailed, "cannot write: No space left on device"},
      {"short write after some bytes",
       [] {
         FileOps ops = systemFileOps();
         auto calls = std::make_shared<int>(0);
         ops.write = [calls](int fd, const void* p, std::size_t n) -> long {
           return (*calls)++ == 0 ? ::write(fd, p, n / 2) : 0;
         };
         return ops;
       },
       StoreErrorCode::kWriteFailed, "the write fell short"},
      {"I/O error at fsync",
       [] {
         FileOps ops = systemFileOps();
         ops.fsync = [](int) {
           errno = EIO;
           return -1;
         };
         return ops;
       },
       StoreErrorCode::kWriteFailed, "cannot flush to disk: Input/output error"},
      {"rename fails",
       [] {
         FileOps ops = systemFileOps();
         ops.rename = [](const char*, const char*) {
           errno = EXDEV;
           return -1;
         };
         return ops;
       },
       StoreErrorCode::kRenameFailed, "cannot replace the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Status s = writeCatalogue(cat_, target_, c.ops());
    EXPECT_EQ(s.code, c.code);
    EXPECT_THAT(s.message, HasSubstr(c.message));
    EXPECT_THAT(s.message, ::testing::StartsWith(target_ + ": "));
    EXPECT_EQ(readBytes(target_), original_);
    EXPECT_TRUE(strayFiles().empty());
  }
}

TEST_F(CatalogueWrite, PartialWritesAreContinued) {
  FileOps ops = systemFileOps();
  ops.write = [](int fd, const void* p, std::size_t n) -> long {
    return ::write(fd, p, n < 7 ? n : 7);
  };
  ASSERT_TRUE(writeCatalogue(cat_, target_, ops).ok());
  EXPECT_EQ(readBytes(target_), changed_);
}

TEST_F(CatalogueWrite, UnwritableDirectoryIsReported) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may create files in any directory";
  fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
  const Status s = writeCatalogue(cat_, (dir_ / "new.dat").string());
  EXPECT_EQ(s.code, StoreErrorCode::kCreateFailed);
}

TEST(CatalogueSerialise, RefusesWhatCouldNotBeReadBack) {
  Catalogue cat = loadCatalogue(testing::samplePath()).value();
  Catalogue hidden = cat;
  hidden.sectionData[kSecEquivalents].clear();  // an empty section 7 hides sections 8 to 21
  EXPECT_EQ(serializeCatalogue(hidden).code(), StoreErrorCode::kWouldHideSections);
  Catalogue huge = cat;
  huge.sectionData[21].resize(kMaxSectionSize + 1);
  EXPECT_EQ(serializeCatalogue(huge).code(), StoreErrorCode::kTooLarge);
  // Sections left empty at the end only shorten the list.
  Catalogue tail = cat;
  tail.sectionData[21].clear();
  const auto bytes = serializeCatalogue(tail);
  ASSERT_TRUE(bytes.ok());
  const auto again = parseCatalogue(bytes.value(), "tail.dat");
  ASSERT_TRUE(again.ok()) << again.message();
  EXPECT_EQ(again->sectionsPresent, 21);
}

}  // namespace
}  // namespace tevor::store
