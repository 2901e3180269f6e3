// Loading, checking, serialising and writing catalogue files.
#include "app/store/catalogue_file.hpp"

#include <gtest/gtest.h>

#include "app/store/catalogue_edit.hpp"

namespace tevor::store {
namespace {

TEST(CatalogueFile, TooShortForTrailer) {
  const std::vector<uint8_t> bytes(149, 0);
  const auto r = parseCatalogue(bytes, "x.dat");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.code(), StoreErrorCode::kMalformed);
  EXPECT_EQ(r.message(),
            "x.dat: not a valid catalogue file: the file is 149 bytes long, shorter than its "
            "150-byte trailer");
}

}  // namespace
}  // namespace tevor::store
