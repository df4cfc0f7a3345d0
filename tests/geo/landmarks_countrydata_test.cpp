// CountryData: the rows, their order, the codes against the ISO 3166 lists of the iso-codes
// package, and plausibility of the positions.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "geo/vek_countrydata.h"
#include "platform/rtl/strings.h"

namespace vek {
namespace {

struct IsoEntry {
  std::string Name, CommonName, OfficialName;
};

// The JSON files are arrays of flat objects of string fields; a small scan is enough.
std::string JsonField(const std::string& object, const std::string& key) {
  const std::string tag = "\"" + key + "\"";
  std::size_t p = object.find(tag);
  if (p == std::string::npos) return {};
  p = object.find('"', object.find(':', p + tag.size()));
  if (p == std::string::npos) return {};
  std::string value;
  for (std::size_t i = p + 1; i < object.size() && object[i] != '"'; ++i) {
    if (object[i] == '\\' && i + 1 < object.size()) ++i;
    value += object[i];
  }
  return value;
}

// (alpha-2, alpha-3) in lower case -> names.
std::map<std::pair<std::string, std::string>, IsoEntry> LoadIsoList(const std::string& path) {
  std::map<std::pair<std::string, std::string>, IsoEntry> result;
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  std::size_t p = 0;
  while ((p = text.find('{', p + 1)) != std::string::npos) {
    const std::size_t e = text.find('}', p);
    if (e == std::string::npos) break;
    const std::string obj = text.substr(p, e - p + 1);
    const std::string a2 = LowerCase(JsonField(obj, "alpha_2"));
    const std::string a3 = LowerCase(JsonField(obj, "alpha_3"));
    if (!a2.empty() && !a3.empty())
      result[{a2, a3}] = {JsonField(obj, "name"), JsonField(obj, "common_name"),
                          JsonField(obj, "official_name")};
    p = e;
  }
  return result;
}

const char* const kIsoDir = "/usr/share/iso-codes/json/";

TEST(CountryData, RowsAreInAlphabeticalOrderWithTheKnownEnds) {
  ASSERT_EQ(kNumCountries, 231);
  EXPECT_EQ(CountryData[1].Name, "Afghanistan");
  EXPECT_EQ(CountryData[8].Name, "Antarctica");
  EXPECT_EQ(CountryData[34].Name, "Burma;Myanmar");
  EXPECT_EQ(CountryData[231].Name, "Zimbabwe");
  for (int i = 2; i <= kNumCountries; ++i)
    EXPECT_LT(CompareText(CountryData[i - 1].Name.View(), CountryData[i].Name.View()), 0)
        << CountryData[i - 1].Name.Str() << " / " << CountryData[i].Name.Str();
}

TEST(CountryData, KeepsTheStatedValues) {
  const TCountryInfo& dz = CountryData[3];
  EXPECT_EQ(dz.Name, "Algeria");
  EXPECT_EQ(dz.FIPS, "ag");
  EXPECT_EQ(dz.ISO2, "dz");
  EXPECT_EQ(dz.ISO3, "dza");
  EXPECT_EQ(dz.Capital, "Algiers");
  EXPECT_EQ(dz.CapAltitude, 0);
  EXPECT_EQ(CountryData[6].Capital, "Luanda");
  EXPECT_EQ(CountryData[6].CapAltitude, 6);
  EXPECT_EQ(CountryData[231].Capital, "Harare");
  EXPECT_EQ(CountryData[231].CapAltitude, 1480);
  EXPECT_TRUE(CountryData[8].Capital.Empty());
}

// Every code pair must be one entry of the current list (or, for the two entities that no
// longer exist, of the list of withdrawn codes), and that entry must be the same country.
TEST(CountryData, IsoCodesMatchTheIsoCodesPackage) {
  const auto current = LoadIsoList(std::string(kIsoDir) + "iso_3166-1.json");
  const auto withdrawn = LoadIsoList(std::string(kIsoDir) + "iso_3166-3.json");
  ASSERT_GT(current.size(), 240u) << "iso-codes JSON not found under " << kIsoDir;
  ASSERT_FALSE(withdrawn.empty());

  // Our short names where the ISO lists use another form (UTF-8 as in the JSON).
  const std::map<std::string, std::string> isoNameOf = {
      {"Brunei", "Brunei Darussalam"},
      {"Burma;Myanmar", "Myanmar"},
      {"Cape Verde", "Cabo Verde"},
      {"Cocos Islands", "Cocos (Keeling) Islands"},
      {"Congo, Democratic Republic of the", "Congo, The Democratic Republic of the"},
      {"Congo, Republic of the", "Republic of the Congo"},
      {"Cote d'Ivoire", "C\xC3\xB4te d'Ivoire"},
      {"East Timor;Timor Lestre", "Timor-Leste"},
      {"Falkland Islands; Malvinas", "Falkland Islands (Malvinas)"},
      {"Korea, North", "North Korea"},
      {"Korea, South", "South Korea"},
      {"Macedonia", "North Macedonia"},
      {"Micronesia", "Federated States of Micronesia"},
      {"Reunion", "R\xC3\xA9union"},
      {"Russia", "Russian Federation"},
      {"Saint Helena", "Saint Helena, Ascension and Tristan da Cunha"},
      {"Svalbard", "Svalbard and Jan Mayen"},
      {"Swaziland", "Eswatini"},
      {"Turkey", "T\xC3\xBCrkiye"},
      {"Vatican", "Holy See (Vatican City State)"},
      {"Virgin Islands", "Virgin Islands, U.S."},
  };

  std::set<std::string> seen2, seen3;
  int fromWithdrawn = 0;
  for (int i = 1; i <= kNumCountries; ++i) {
    const TCountryInfo& c = CountryData[i];
    const std::pair<std::string, std::string> key{c.ISO2.Str(), c.ISO3.Str()};
    const IsoEntry* entry = nullptr;
    if (auto it = current.find(key); it != current.end()) {
      entry = &it->second;
    } else if (auto w = withdrawn.find(key); w != withdrawn.end()) {
      entry = &w->second;
      ++fromWithdrawn;
    }
    ASSERT_NE(entry, nullptr) << c.Name.Str() << ": " << key.first << "/" << key.second;
    const auto alias = isoNameOf.find(c.Name.Str());
    const std::string want = alias == isoNameOf.end() ? c.Name.Str() : alias->second;
    const IsoEntry& e = *entry;
    EXPECT_TRUE(want == e.Name || want == e.CommonName || want == e.OfficialName)
        << c.Name.Str() << " has the codes of " << e.Name;
    EXPECT_TRUE(seen2.insert(key.first).second) << "duplicate " << key.first;
    EXPECT_TRUE(seen3.insert(key.second).second) << "duplicate " << key.second;
  }
  EXPECT_EQ(fromWithdrawn, 2); // Netherlands Antilles, Serbia and Montenegro
}

double AngleBetween(double lat1, double long1, double lat2, double long2) {
  const double r = M_PI / 180.0;
  const double c = std::sin(lat1 * r) * std::sin(lat2 * r) +
                   std::cos(lat1 * r) * std::cos(lat2 * r) * std::cos((long1 - long2) * r);
  return std::acos(std::fmin(1.0, std::fmax(-1.0, c))) / r;
}

// A flipped hemisphere or a swapped latitude/longitude puts a capital far from its country.
TEST(CountryData, PositionsAndCodesArePlausible) {
  std::set<std::string> fips;
  for (int i = 1; i <= kNumCountries; ++i) {
    const TCountryInfo& c = CountryData[i];
    SCOPED_TRACE(c.Name.Str());
    EXPECT_EQ(c.FIPS.Length(), 2);
    EXPECT_EQ(c.ISO2.Length(), 2);
    EXPECT_EQ(c.ISO3.Length(), 3);
    for (char ch : c.FIPS.View()) EXPECT_TRUE(std::islower(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(fips.insert(c.FIPS.Str()).second) << "duplicate FIPS " << c.FIPS.Str();
    EXPECT_LE(std::fabs(c.Latitude), 90.0);
    EXPECT_LE(std::fabs(c.Longitude), 180.0);
    EXPECT_LE(std::fabs(c.CapLongitude), 180.0);
    EXPECT_GT(c.CapAltitude, -100);  // Baku, at -28 m, is the lowest capital
    EXPECT_LT(c.CapAltitude, 4000);  // La Paz, at about 3640 m, the highest
    if (c.Capital.Empty()) {
      EXPECT_EQ(c.Name, "Antarctica");
      continue;
    }
    // Russia's centre lies in Siberia, its capital in Europe; every other capital is near.
    const double limit = c.Name == "Russia" ? 35.0 : 20.0;
    EXPECT_LT(AngleBetween(c.Latitude, c.Longitude, c.CapLatitude, c.CapLongitude), limit);
  }
}

} // namespace
} // namespace vek
