// The scrambled store: key form, the value alphabet and its decoding rules, values surviving a
// restart through the real store file, and the key table's reading of missing keys.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <set>
#include <sstream>

#include "PlayerTestEnv.h"
#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/KeyValueStore.h"
#include "player/BaseData.h"
#include "player/PlayerInfo.h"
#include "player/PlayerJson.h"
#include "player/SdStore.h"
#include "player/StoredKeys.h"

namespace {

// Reads in binary mode so that the text is compared byte for byte. A file that can't be opened
// gives an empty string, not an error.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

// Each character becomes two lowercase hex digits after a leading "a": "_" is 0x5f, so "coin_num"
// holds "5f" in the middle. The empty name still gives "a", so it differs from the empty result of
// a refused name.
TEST_F(PlayerTest, StoredKeyIsPrefixedHexOfTheName) {
  EXPECT_STREQ(SdStore::ecryptKey("abc"), "a616263");
  EXPECT_STREQ(SdStore::ecryptKey("coin_num"), "a636f696e5f6e756d");
  EXPECT_STREQ(SdStore::ecryptKey(""), "a");
  std::string hundred(100, 'z');
  // The longest name accepted: 1 + 2 * 100 = 201 characters.
  EXPECT_EQ(std::string(SdStore::ecryptKey(hundred.c_str())).size(), 201u);
}

TEST_F(PlayerTest, OverlongKeyNameIsLoggedAndMapsToTheEmptyKey) {
  std::vector<std::string> lines;
  fz::setLogSink([&](const std::string& l) { lines.push_back(l); });
  // One character over the limit of 100, so the test stands right at the border.
  std::string name(101, 'k');
  EXPECT_STREQ(SdStore::ecryptKey(name.c_str()), "");
  // The sink holds a reference to the local lines, so it has to be taken out before this test
  // returns.
  fz::setLogSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Purchase System >> sd key too long (>100)"), std::string::npos);
}

TEST(BaseDataTest, AlphabetIsAPermutationOfTheBase64Digits) {
  std::string a = BaseData::getAlphabet();
  ASSERT_EQ(a.size(), 64u);
  // A set drops duplicates. 64 characters in, 64 left, and each one a Base64 digit by the loop
  // below, together prove a permutation.
  std::set<char> seen(a.begin(), a.end());
  EXPECT_EQ(seen.size(), 64u);
  for (char c : a) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/') << c;
  EXPECT_NE(a, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
}

TEST(BaseDataTest, LayoutIsBase64OverTheOwnAlphabet) {
  // Same bit layout and padding as RFC 4648: map the standard encoding through the alphabet.
  const std::string std64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // The position of a standard digit is its 6-bit value, and that value indexes the store's own
  // alphabet. For "1" (0x31) the standard form is "MQ==", values 12 and 16, so the expected text
  // is alphabet[12], alphabet[16], "==".
  std::string alphabet = BaseData::getAlphabet();
  // The lengths run from 0 to 4 and beyond, which covers groups with no, one and two padding
  // signs. The last text is built with an explicit length because its first byte is zero and would
  // otherwise end the string.
  for (const std::string& text : std::vector<std::string>{"", "1", "12", "123", "1234", "-2147483648", std::string("\0\xff\x80", 3)}) {
    std::string expected;
    for (char c : fz::base64Encode(text)) expected += c == '=' ? '=' : alphabet[std64.find(c)];
    EXPECT_EQ(BaseData::saveData(text.data(), unsigned(text.size())), expected) << text;
    EXPECT_EQ(BaseData::parseData(expected), text);
  }
}

TEST(BaseDataTest, EveryByteValueRoundTrips) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += char(i);
  // 37 leaves a remainder of 1 when divided by 3, so the lengths 0, 37, 74 and so on pass through
  // all three padding cases in turn.
  for (size_t len = 0; len <= all.size(); len += 37) {
    std::string part = all.substr(0, len);
    EXPECT_EQ(BaseData::parseData(BaseData::saveData(part.data(), unsigned(part.size()))), part) << len;
  }
}

TEST(BaseDataTest, DecodingStopsAtPaddingOrAForeignCharacter) {
  std::string a = BaseData::getAlphabet();
  // Three bytes fill one group of four characters without padding, so the stop in the cases below
  // comes only from the character put between the groups.
  std::string one = BaseData::saveData("abc", 3);
  std::string two = BaseData::saveData("def", 3);
  EXPECT_EQ(BaseData::parseData(one + "=" + two), "abc");
  EXPECT_EQ(BaseData::parseData(one + "!" + two), "abc");
  EXPECT_EQ(BaseData::parseData(one + " " + two), "abc");
  // A final group of 2 or 3 characters gives 1 or 2 bytes; a lone character gives nothing.
  EXPECT_EQ(BaseData::parseData(one + BaseData::saveData("d", 1).substr(0, 2)), "abcd");
  EXPECT_EQ(BaseData::parseData(one + BaseData::saveData("de", 2).substr(0, 3)), "abcde");
  // One character carries six bits, too few for a byte, so it is dropped and the full group before
  // it still counts.
  EXPECT_EQ(BaseData::parseData(one + a.substr(5, 1)), "abc");
  EXPECT_EQ(BaseData::parseData(""), "");
}

TEST_F(PlayerTest, ValuesSurviveARestartThroughTheStoreFile) {
  SdStore::saveIntegerDataToSD("coin_num", 0);
  SdStore::saveIntegerDataToSD("max_level", 42);
  SdStore::saveIntegerDataToSD("map_posy", -1234);
  SdStore::saveStringDataToSD("url", "https://example.org/a?b=c&d=\"e\"");
  // Written at once: the file already holds them, scrambled.
  std::string text = fileText(mStorePath);
  // The scrambled name has to be in the file while the plain name and the plain value are not. All
  // three checks are needed: an empty file would pass the last two.
  EXPECT_NE(text.find(SdStore::ecryptKey("max_level")), std::string::npos);
  EXPECT_EQ(text.find("max_level"), std::string::npos);
  EXPECT_EQ(text.find("example.org"), std::string::npos);

  restart();
  EXPECT_EQ(SdStore::getIntegerDataFromSD("coin_num", 100), 0);  // 0 is a value, not "missing"
  EXPECT_EQ(SdStore::getIntegerDataFromSD("max_level", 1), 42);
  EXPECT_EQ(SdStore::getIntegerDataFromSD("map_posy", 0), -1234);
  // The quotes, the ampersand and the equals sign must come back unchanged from the file, whatever
  // they mean to its format.
  EXPECT_EQ(SdStore::getStringDataFromSD("url", ""), "https://example.org/a?b=c&d=\"e\"");
  EXPECT_EQ(PlayerInfo::getInstance()->getCoinNum(), 0);
}

TEST_F(PlayerTest, IntegerEdgesAndDamagedValues) {
  // 99 is none of the saved values, so a read that fell back to the default would show.
  for (int v : {INT_MIN, -1, 0, 7, INT_MAX}) {
    SdStore::saveIntegerDataToSD("count", v);
    EXPECT_EQ(SdStore::getIntegerDataFromSD("count", 99), v);
  }
  // Writing past SdStore puts raw text under the scrambled key, which saveIntegerDataToSD could
  // not produce.
  fz::KeyValueStore* kv = fz::KeyValueStore::getInstance();
  struct Case {
    std::string stored;
    int expected;
  };
  // In each case the key exists, so the default of 100 must not come back: text without a leading
  // number reads as 0, not as missing.
  const Case cases[] = {
      {"", 0},                                       // empty value
      {"!!!!", 0},                                   // nothing decodable
      {SdStore::encodeValue("12abc"), 12},           // leading number
      {SdStore::encodeValue("abc"), 0},              // not a number
      {SdStore::encodeValue("99999999999999"), INT_MAX},  // out of range clamps
      {SdStore::encodeValue("25") + "=garbage", 25},
  };
  for (const Case& c : cases) {
    kv->setString(SdStore::ecryptKey("coin_num"), c.stored);
    EXPECT_EQ(SdStore::getIntegerDataFromSD("coin_num", 100), c.expected) << c.stored;
  }
  // Only now is the key really missing, and the same call returns its default.
  kv->removeKey(SdStore::ecryptKey("coin_num"));
  EXPECT_EQ(SdStore::getIntegerDataFromSD("coin_num", 100), 100);
  EXPECT_EQ(SdStore::getStringDataFromSD("PIC", "none"), "none");
}

// A numbered name matches only within its range and only in its plain decimal form: 119 is the
// last level, "007" has leading zeros, and a name without a number is no match.
TEST_F(PlayerTest, KeyTableNamesAndPatterns) {
  EXPECT_NE(StoredKeys::find("level_star_num_0"), nullptr);
  EXPECT_NE(StoredKeys::find("level_star_num_119"), nullptr);
  EXPECT_EQ(StoredKeys::find("level_star_num_120"), nullptr);
  EXPECT_EQ(StoredKeys::find("level_star_num_007"), nullptr);
  EXPECT_EQ(StoredKeys::find("level_star_num_"), nullptr);
  EXPECT_NE(StoredKeys::find("showRedPackageAniamte9"), nullptr);
  EXPECT_EQ(StoredKeys::find("showRedPackageAniamte10"), nullptr);
  EXPECT_NE(StoredKeys::find("newYearLevel8"), nullptr);
  EXPECT_NE(StoredKeys::find("IsHaveGuide12"), nullptr);
  EXPECT_EQ(StoredKeys::find("no_such_key"), nullptr);
  // Every name is unique and every scrambled key fits SdStore's limit.
  std::set<std::string> names;
  for (const StoredKeys::Entry& e : StoredKeys::getTable()) {
    // insert reports false in second when the name is already there, which catches a duplicate
    // entry.
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    // Names over the limit all map to the empty key, so two of them would share one value.
    EXPECT_LE(std::string(e.name).size(), SdStore::kMaxKeyLength);
  }
}

// The JSON is compared as text, so the type counts as well as the value: 0, false, "" and null are
// four different answers.
TEST_F(PlayerTest, StoreReadOutGivesDefaultsStoredValuesAndNull) {
  struct Case {
    const char* key;
    const char* json;
  };
  const Case fresh[] = {
      {"coin_num", R"({"key":"coin_num","value":100})"},
      {"life_num", R"({"key":"life_num","value":5})"},
      {"prop_ice", R"({"key":"prop_ice","value":3})"},
      {"level_star_num_5", R"({"key":"level_star_num_5","value":0})"},
      {"PIC", R"({"key":"PIC","value":""})"},
      {"ReceiveRewardDay", R"({"key":"ReceiveRewardDay","value":1})"},
      {"isOnePlayNewYear", R"({"key":"isOnePlayNewYear","value":true})"},
      {"dayLoadIconCanJump", R"({"key":"dayLoadIconCanJump","value":false})"},
      {"sureGoNextLevel", R"({"key":"sureGoNextLevel","value":null})"},
      {"latest_login_year", R"({"key":"latest_login_year","value":124})"},  // the clock: 2024
      {"latest_login_day", R"({"key":"latest_login_day","value":10})"},
      {"unknown", R"({"key":"unknown","value":null})"},
  };
  for (const Case& c : fresh) EXPECT_EQ(PlayerJson::storedValue(c.key), c.json);

  // From here on stored values replace the defaults. The 0 coins must win over the default of 100.
  SdStore::saveIntegerDataToSD("coin_num", 0);
  SdStore::saveStringDataToSD("url", "http://x.test/\"q\"");
  fz::KeyValueStore* kv = fz::KeyValueStore::getInstance();
  // These two are written under their plain names without scrambling, and storedValue must find
  // them there too. The second one read as null before it was stored.
  kv->setInt("GiveLife", 2);
  kv->setBool("sureGoNextLevel", true);
  EXPECT_EQ(PlayerJson::storedValue("coin_num"), R"({"key":"coin_num","value":0})");
  EXPECT_EQ(PlayerJson::storedValue("url"), R"({"key":"url","value":"http://x.test/\"q\""})");
  EXPECT_EQ(PlayerJson::storedValue("GiveLife"), R"({"key":"GiveLife","value":2})");
  EXPECT_EQ(PlayerJson::storedValue("sureGoNextLevel"), R"({"key":"sureGoNextLevel","value":true})");
}

TEST_F(PlayerTest, SeveralIntegersLandInOneWrite) {
  // The default of -1 in the reads below is none of the saved values, so the stored 0 can't be
  // mistaken for a missing key.
  SdStore::saveIntegerDataToSD({{"latest_login_year", 124}, {"latest_login_month", 2}, {"count", 0}});
  restart();
  EXPECT_EQ(SdStore::getIntegerDataFromSD("latest_login_year", -1), 124);
  EXPECT_EQ(SdStore::getIntegerDataFromSD("latest_login_month", -1), 2);
  EXPECT_EQ(SdStore::getIntegerDataFromSD("count", -1), 0);
}
