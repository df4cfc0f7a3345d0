#pragma once
// A generated map with a known calibration for the map control's tests.
//
// The picture is a plate carrée of Width x Height pixels spanning the longitudes Lon0 .. Lon1
// from left to right and the latitudes Lat0 .. Lat1 from top to bottom; pixel (x, y) has the
// colour RGB(x mod 256, y mod 256, 128 + (x / 256 + y / 256) mod 2 * 64), so a test can tell
// which map pixel a control pixel shows. Nine calibration points on a 3 x 3 grid calibrate it
// (the biquadratic model reproduces a linear map exactly).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geo/vek_geomap.h"
#include "platform/graphics/bitmap.h"
#include "platform/hosts/headless.h"

namespace vek::test {

struct TKnownMap {
  int32_t Width = 600, Height = 400;
  double Lon0 = -30, Lon1 = 30, Lat0 = 20, Lat1 = -20;

  double LonOf(double x) const { return Lon0 + (Lon1 - Lon0) * x / Width; }
  double LatOf(double y) const { return Lat0 + (Lat1 - Lat0) * y / Height; }
  double XOf(double lon) const { return (lon - Lon0) / (Lon1 - Lon0) * Width; }
  double YOf(double lat) const { return (lat - Lat0) / (Lat1 - Lat0) * Height; }
  static TColor ColorAt(int32_t x, int32_t y) {
    uint32_t b = 128 + uint32_t(((x / 256) + (y / 256)) % 2) * 64;
    return TColor(uint32_t(x % 256) | (uint32_t(y % 256) << 8) | (b << 16));
  }
  void Paint(TBitmap& b) const {
    b.SetPixelFormat(pf24bit);
    b.SetSize(Width, Height);
    for (int32_t y = 0; y < Height; ++y) {
      uint32_t* row = b.ScanLine(y);
      for (int32_t x = 0; x < Width; ++x) {
        TColor c = ColorAt(x, y);  // $00BBGGRR -> 0x00RRGGBB
        row[x] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
      }
    }
  }
  // Loads the picture and calibrates Map with nine points.
  void Install(TGeoMap& Map) const {
    TBitmap b;
    Paint(b);
    Map.SetMapBitMap(b);
    Map.SetCalibModel(cmBiquadraticPn);
    for (int32_t i = 0; i <= 2; ++i)
      for (int32_t j = 0; j <= 2; ++j) {
        int32_t x = Width * i / 2, y = Height * j / 2;
        Map.AddCalibPoint(LatOf(y), LonOf(x), x, y);
      }
  }
};

}  // namespace vek::test
