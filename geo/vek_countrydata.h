#pragma once
// CountryData: a constant table of 231 countries and territories with their codes, an
// approximate centre, the capital and its position and altitude. Nothing in the map unit reads
// it; it is reference data for applications (a "go to country" list, labels for an atlas).
#include <cstdint>

#include "platform/rtl/rangearray.h"
#include "platform/rtl/shortstring.h"

namespace vek {

/// One row of CountryData. Codes are lower case; positions are decimal degrees (latitude
/// positive north, longitude positive east), rounded to whole arc minutes.
struct TCountryInfo {
  ShortString<40> Name;    ///< country name, English short form ("Korea, South")
  ShortString<2> FIPS;     ///< FIPS 10-4 code ("ag" for Algeria)
  ShortString<2> ISO2;     ///< ISO 3166-1 alpha-2 code ("dz")
  ShortString<3> ISO3;     ///< ISO 3166-1 alpha-3 code ("dza")
  double Latitude;         ///< approximate geographic centre of the country
  double Longitude;        ///< approximate geographic centre of the country
  ShortString<31> Capital; ///< capital (seat of government); empty for Antarctica
  double CapLatitude;      ///< position of the capital (0 when there is none)
  double CapLongitude;     ///< position of the capital (0 when there is none)
  int32_t CapAltitude;     ///< altitude of the capital in metres above sea level
};

/// Number of rows of CountryData.
inline constexpr int kNumCountries = 231;

/// The countries in alphabetical order of their names, indexed 1 .. kNumCountries.
/// Two rows are entities whose ISO codes have since been withdrawn ("Netherlands Antilles" an/ant,
/// "Serbia and Montenegro" cs/scg); they keep those codes, which is what files of their time carry.
extern const RangeArray<TCountryInfo, 1, kNumCountries> CountryData;

} // namespace vek
