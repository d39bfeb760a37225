/*
 * Checks how TRegistryHelper turns a list of strings into the bytes of a multi-string value and
 * back. The fixture writes or reads the raw bytes through a plain TRegistry, so each direction is
 * tested against bytes and not against its own counterpart. Each helper opens its own object, and
 * writers close theirs first, so data passes between them through the settings file.
 */
#include <algorithm>
#include <ostream>
#include <vector>

#include "settings/RegistryHelper.h"
#include "tests/settings/SettingsDir.h"
#include "tests/support/SettingsKey.h"

namespace {

using TBytes = std::vector<std::uint8_t>;
using TLines = std::vector<std::u16string>;

class RegistryHelperTest : public SettingsDirTest {
 protected:
  // Stores a value through a key opened for writing and closed again.
  void Store(TRegValueType type, const TBytes& data) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kSettingsKey, true));
    ASSERT_TRUE(registry.WriteRawData(u"Table", type, data));
    ASSERT_TRUE(registry.CloseKey());
  }

  TBytes StoredBytes() {
    TRegistry registry;
    EXPECT_TRUE(registry.OpenKeyReadOnly(kSettingsKey));
    EXPECT_EQ(registry.GetDataType(u"Table"), TRegValueType::MultiString);
    // A missing value has size -1, which would become a huge count when cast to an unsigned type;
    // clamping it to 0 gives an empty buffer and an ordinary test failure.
    TBytes data(
        static_cast<std::size_t>(std::max<std::int64_t>(registry.GetDataSize(u"Table"), 0)));
    registry.ReadRawData(u"Table", data);
    return data;
  }

  TBytes WrittenBytes(const TLines& lines) {
    TRegistryHelper registry;
    EXPECT_TRUE(registry.OpenKey(kSettingsKey, true));
    EXPECT_TRUE(registry.WriteMultiString(u"Table", lines));
    EXPECT_TRUE(registry.CloseKey());
    return StoredBytes();
  }

  // What ReadMultiString makes of the stored value, starting from a list
  // that shows whether it was touched.
  std::pair<bool, TLines> Read() {
    TRegistryHelper registry;
    EXPECT_TRUE(registry.OpenKeyReadOnly(kSettingsKey));
    // The marker line tells a list that was left alone from one that was cleared, which an empty
    // list could not.
    TLines lines{u"untouched"};
    const bool read = registry.ReadMultiString(u"Table", lines);
    return {read, lines};
  }
};

// The three lines take 8, 2 and 10 bytes with their NULs, and the closing NUL makes 22. An empty
// list is that closing NUL alone.
TEST_F(RegistryHelperTest, WritesEachLineWithANulAndOneMoreNul) {
  EXPECT_EQ(WrittenBytes({u"A=B", u"", u"Ж=ZH"}),
            (TBytes{0x41, 0,    0x3d, 0, 0x42, 0, 0,    0,        // "A=B" NUL
                    0,    0,                                      // the empty line: a lone NUL
                    0x16, 0x04, 0x3d, 0, 0x5a, 0, 0x48, 0, 0, 0,  // "Ж=ZH" NUL
                    0,    0}));
  EXPECT_EQ(WrittenBytes({}), (TBytes{0, 0}));
}

TEST_F(RegistryHelperTest, WriteFailsWithoutAKeyOpenForWriting) {
  TRegistryHelper registry;
  EXPECT_FALSE(registry.WriteMultiString(u"Table", {u"a"}));
}

// Name also becomes part of the test's name, so it may hold only letters and digits and must
// differ from case to case.
struct TReadCase {
  const char* Name;
  TBytes Data;
  TLines Expected;
};

void PrintTo(const TReadCase& c, std::ostream* os) { *os << c.Name; }

class RegistryHelperReadTest : public RegistryHelperTest,
                               public ::testing::WithParamInterface<TReadCase> {};

TEST_P(RegistryHelperReadTest, ReadsTheNonEmptyStringsInOrder) {
  Store(TRegValueType::MultiString, GetParam().Data);
  const auto [read, lines] = Read();
  EXPECT_TRUE(read);
  EXPECT_EQ(lines, GetParam().Expected);
}

// Reading does not stop at the first double NUL: in "EmptyStringsSkipped" the units are NUL, a,
// NUL, NUL, NUL, b, NUL, NUL, and both letters come back. Only text closed by a NUL counts, so
// data without one still reads successfully but gives an empty list.
INSTANTIATE_TEST_SUITE_P(
    Data, RegistryHelperReadTest,
    ::testing::Values(TReadCase{"OrderKept", {0x62, 0, 0, 0, 0x61, 0, 0, 0, 0, 0}, {u"b", u"a"}},
                      TReadCase{"EmptyStringsSkipped",
                                {0, 0, 0x61, 0, 0, 0, 0, 0, 0, 0, 0x62, 0, 0, 0, 0, 0},
                                {u"a", u"b"}},
                      TReadCase{"UnitsAfterLastNulDropped", {0x61, 0, 0, 0, 0x62, 0}, {u"a"}},
                      TReadCase{"OddByteDropped", {0x61, 0, 0, 0, 0x62}, {u"a"}},
                      TReadCase{"NoNulAtAll", {0x61, 0, 0x62, 0}, {}},
                      TReadCase{"EmptyTable", {0, 0}, {}}, TReadCase{"SingleByte", {0x61}, {}}),
    [](const auto& info) { return info.param.Name; });

// A value of zero bytes counts as a failed read, unlike the two zero bytes of an empty table,
// which succeed and clear the list.
TEST_F(RegistryHelperTest, NoDataOrAnotherTypeLeavesTheLinesAlone) {
  Store(TRegValueType::MultiString, {});
  EXPECT_EQ(Read(), std::make_pair(false, TLines{u"untouched"}));

  Store(TRegValueType::String, {0x61, 0, 0, 0});
  EXPECT_EQ(Read(), std::make_pair(false, TLines{u"untouched"}));

  TRegistryHelper registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(kSettingsKey));
  TLines lines{u"untouched"};
  EXPECT_FALSE(registry.ReadMultiString(u"Missing", lines));
  EXPECT_EQ(lines, TLines{u"untouched"});
}

}  // namespace
