#pragma once
// Small calibrated maps for the atlas's tests: a plain-coloured picture and its calibration
// file in a fresh folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "geo/vek_geoatlas.h"
#include "geo/vek_geomap_files.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/stream.h"

namespace vek::test {

/// A folder of its own under the test's temporary directory, removed at the end.
struct TAtlasDir {
  std::string Dir;
  // The process id keeps test runs of several checkouts at once apart.
  explicit TAtlasDir(const std::string& Name)
      : Dir(::testing::TempDir() + "geoatlas_" + std::to_string(::getpid()) + "_" + Name) {
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
  }
  ~TAtlasDir() { std::filesystem::remove_all(Dir); }
  TAtlasDir(const TAtlasDir&) = delete;
  TAtlasDir& operator=(const TAtlasDir&) = delete;

  /// Writes Name.bmp (W x H of Color) and Name.xml: a plate carree from (Lat0, Lon0) at the
  /// top-left to (Lat1, Lon1) at the bottom-right, nine calibration points, the given
  /// resolution and caption; the file names its picture in the folder it was made in
  /// (ImageFolder, "" for none), not where it lies now. WithResolution false leaves the
  /// resolution out. Returns the calibration file's name.
  std::string Map(const std::string& Name, double Lat0, double Lon0, double Lat1, double Lon1, double Resolution,
                  const std::string& Caption = "", TColor Color = clAqua, int32_t W = 120, int32_t H = 80,
                  bool WithResolution = true, const std::string& ImageFolder = "/maps/elsewhere/") const {
    TBitmap b(W, H);
    b.GetCanvas().GetBrush().SetColor(Color);
    b.GetCanvas().FillRect(Rect(0, 0, W, H));
    b.SaveToFile(Dir + "/" + Name + ".bmp");
    TCalibData d{};
    d.MapName = ImageFolder + Name + ".bmp";
    d.Caption = Caption;
    d.Resolution = Resolution;
    d.Corners[gcoTopLeft] = {Lat0, Lon0};
    d.Corners[gcoBottomLeft] = {Lat1, Lon0};
    d.Corners[gcoBottomRight] = {Lat1, Lon1};
    d.Corners[gcoTopRight] = {Lat0, Lon1};
    for (int32_t i = 0; i <= 2; ++i)
      for (int32_t j = 0; j <= 2; ++j) {
        TCalQuad& q = d.CalQuads[++d.NumCalQuads];
        q.X = W * i / 2;
        q.Y = H * j / 2;
        q.Longitude = Lon0 + (Lon1 - Lon0) * i / 2;
        q.Latitude = Lat0 + (Lat1 - Lat0) * j / 2;
      }
    const std::string file = Dir + "/" + Name + ".xml";
    {
      TFileStream out(file, fmCreate);
      WriteRawCalDataToStream(out, Name, d, cmBiquadraticPn);
    }
    if (!WithResolution) {
      std::ifstream in(file);
      std::stringstream kept;
      for (std::string line; std::getline(in, line);)
        if (line.find("<resolution>") == std::string::npos) kept << line << "\n";
      in.close();
      std::ofstream(file) << kept.str();
    }
    return file;
  }
};

}  // namespace vek::test
