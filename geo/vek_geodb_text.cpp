// Coordinate texts of the geographic database.
#include <algorithm>
#include <cmath>

#include "geo/vek_geodb.h"
#include "support/vek_numeric.h"

namespace vek {

// Turns signed degrees into text ending in a hemisphere letter. Input beyond the range is clamped
// first, so latitude -95 is written as 90 with S; zero gets N or E.
std::string GeoLatitude(double Value, TDegreeFormat Format, int32_t N) {
  Value = std::clamp(Value, -90.0, 90.0);
  return DegreeToStr(std::fabs(Value), Format, N) + (Value < 0 ? " S" : " N");
}

std::string GeoLongitude(double Value, TDegreeFormat Format, int32_t N) {
  Value = std::clamp(Value, -180.0, 180.0);
  return DegreeToStr(std::fabs(Value), Format, N) + (Value < 0 ? " W" : " E");
}

} // namespace vek
