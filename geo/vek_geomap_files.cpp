// Calibration files, generated grid maps and the exchange of calibration points.
//
// Sections: [format] number texts and the document's lines; [read] the calibration reader,
// shared by the control-side and the bare-record forms; [empty] generated maps; [exchange]
// .points and GCPList.
#include "geo/vek_geomap_files.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <vector>

#include "geo/vek_geomap_xml_internal.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/numtext.h"
#include "platform/rtl/strings.h"
#include "support/vek_error.h"
#include "support/vek_numeric.h"
#include "support/vek_text.h"

namespace vek {

// Turns calibration records into geomap documents and back, generates blank grid maps, and trades
// calibration points as .points text and GCPList markup. Writing goes through one line builder,
// whether the target is a file or a stream. Reading finds the document, parses its header and
// walks its elements with a shared template; the control-side form then recalculates the models
// and repaints, while the bare-record form stops at the data. A generated map writes its own image
// and calibration and loads them through the same reader. Grid lines, their points and quads are
// stored from index 1, corners from index 0.
const char* const CalibModelNames[cmMillerCylindrical + 1] = {
    "parabolicip", "biquadraticpn", "conicconformal", "millercylindrical"};

using namespace geoxml;

// =============================================================================================
// [format]

namespace {

// Fixed-point text with Decimals decimals and a point, never in exponent form; "-0.00000"
// is written without its sign.
std::string Fixed(double v, int Decimals) {
  // Infinity and NaN are written as zero, so the document holds plain digits that the reader can
  // scan.
  if (!std::isfinite(v)) v = 0.0;
  // The largest double has 309 digits before the point; with sign, point and the few decimals
  // asked for here, the text fits in 400 characters.
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, Decimals);
  std::string s(buf, res.ptr);
  // The sign goes when nothing but zeros follows it: -0.000001 with five decimals comes out as
  // "-0.00000" and is returned as "0.00000", while "-0.00001" is left alone.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

// Shortest text that reads back as the same double.
std::string Shortest(double v) {
  // The shortest round-trip form of a double needs at most 24 characters, so 32 are enough.
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// Limits a stored count before it drives a loop over a fixed array: a negative count gives 0 and
// one above the capacity gives the capacity.
int32_t ClampCount(int32_t n, int32_t cap) { return std::clamp(n, int32_t{0}, cap); }

// Builds the whole document in memory, so the file and stream writers differ just in how they emit
// a line. The corners, the points of each grid line and the quads each take a single line of
// bracketed groups, the form that ForEachBracketed splits again.
std::vector<std::string> CalDocumentLines(bool WriteHeader, const std::string& ID,
                                          const TCalibData& D, TCalibModel Model) {
  std::vector<std::string> lines = DocumentPreamble(WriteHeader, "TGeoMap Calibration");
  // The model indexes the name table, so a value past its last entry is written under the
  // cmBiquadraticPn name instead of reading outside the table.
  const int m = Model <= cmMillerCylindrical ? Model : cmBiquadraticPn;
  lines.push_back(DocumentTagStart("geomap", ID) + QuotedAttribute("model", CalibModelNames[m]) +
                  QuotedAttribute("map", D.MapName) + QuotedAttribute("caption", D.Caption) + ">");
  lines.emplace_back("<corners>");
  // Five decimals keep latitude to about one metre on the ground, since 0.00001 degree is roughly
  // 1.1 m.
  std::string corners;
  for (const TLatLong& c : D.Corners)
    corners += "(" + Fixed(c.Latitude, 5) + "," + Fixed(c.Longitude, 5) + ") ";
  lines.push_back(corners);
  lines.emplace_back("</corners>");
  lines.push_back("<resolution>" + Fixed(D.Resolution, 3) + "</resolution>");
  const int32_t nLines = ClampCount(D.NumGratLines, MaxGratLines);
  for (int32_t k = 1; k <= nLines; ++k) {
    const TGratLine& g = D.GratLines[k];
    // The clamped count serves both as npoints and as the loop limit. They must agree, because the
    // reader counts the brackets and throws when the number differs from npoints.
    const int32_t nPts = ClampCount(g.NumPoints, MaxGratLinePoints);
    // Anything other than gtlParallel is written as a meridian, so the type is one of the two
    // words the reader accepts.
    lines.push_back(std::string("<calline type=\"") +
                    (g.Kind == gtlParallel ? "parallel" : "meridian") + "\" value=\"" +
                    FloatToStr(g.Value) + "\" npoints=\"" + IntToStr(nPts) + "\">");
    std::string pts;
    for (int32_t p = 1; p <= nPts; ++p)
      pts += "(" + IntToStr(g.Points[p].X) + "," + IntToStr(g.Points[p].Y) + ") ";
    lines.push_back(pts);
    lines.emplace_back("</calline>");
  }
  const int32_t nQuads = ClampCount(D.NumCalQuads, MaxCalQuads);
  lines.push_back("<calquads npoints=\"" + IntToStr(nQuads) + "\">");
  std::string quads;
  for (int32_t q = 1; q <= nQuads; ++q) {
    const TCalQuad& c = D.CalQuads[q];
    quads += "(" + Fixed(c.Latitude, 5) + "," + Fixed(c.Longitude, 5) + "," + IntToStr(c.X) +
             "," + IntToStr(c.Y) + ") ";
  }
  lines.push_back(quads);
  lines.emplace_back("</calquads>");
  lines.emplace_back("</geomap>");
  return lines;
}

}  // namespace

void WriteRawCalDataToOpenXMLFile(TTextFile& F, bool WriteHeader, const std::string& ID,
                                  const TCalibData& CalibData, TCalibModel Model) {
  for (const std::string& line : CalDocumentLines(WriteHeader, ID, CalibData, Model))
    F.WriteLn(line);
}

void WriteRawCalDataToStream(TStream& Stream, const std::string& ID, const TCalibData& CalibData,
                             TCalibModel Model) {
  // A stream document is written with the header switched on; the file form leaves that choice to
  // its caller.
  for (const std::string& line : CalDocumentLines(true, ID, CalibData, Model))
    WriteLnStream(Stream, line);
}

void WriteCalDataToOpenXMLFile(TTextFile& F, bool WriteHeader, const std::string& ID,
                               TGeoMapCalibration& Calib, const std::string& MapImgName) {
  // The recalculation comes before the record is fetched, so whatever it updates reaches the
  // document. Both this call and the new map name change the caller's calibration object and stay
  // in force after the write.
  Calib.CalcExtentsAndResolution();
  Calib.EditCalibData().MapName = MapImgName;
  WriteRawCalDataToOpenXMLFile(F, WriteHeader, ID, Calib.GetCalibData(), Calib.GetCalibModel());
}

void SaveCalDataAsXML(const std::string& FileName, const std::string& ID,
                      TGeoMapCalibration& Calib, const std::string& MapImgName) {
  TTextFile f(FileName);
  f.Rewrite();
  WriteCalDataToOpenXMLFile(f, true, ID, Calib, MapImgName);
  f.Close();
}

void SaveCalDataAsXML(TStream& Stream, const std::string& ID, TGeoMapCalibration& Calib,
                      const std::string& MapImgName) {
  Calib.CalcExtentsAndResolution();
  Calib.EditCalibData().MapName = MapImgName;
  WriteRawCalDataToStream(Stream, ID, Calib.GetCalibData(), Calib.GetCalibModel());
}

// =============================================================================================
// [read]

std::string ResolveMapImageName(const std::string& Name) {
  namespace fs = std::filesystem;
  // The error code overloads are used throughout, so an unreadable path counts as not found and
  // raises no exception.
  std::error_code ec;
  if (Name.empty() || fs::exists(fs::path(Name), ec)) return Name;
  // Walks the path one component at a time and corrects the letter case of each part that does not
  // exist as spelled. This matters because ParseHeader returns the map name in lower case:
  // "/maps/area.bmp" can find "/maps/Area.BMP" on a case-sensitive file system.
  const fs::path wanted = fs::path(NormalizePath(Name));
  fs::path current = wanted.root_path();
  for (const fs::path& part : wanted.relative_path()) {
    fs::path next = current / part;
    // An exact match wins; the directory is listed just when the spelled name is missing.
    if (!fs::exists(next, ec)) {
      bool found = false;
      // A relative name has no root, so its first component is looked up in the current directory.
      const fs::path dir = current.empty() ? fs::path(".") : current;
      for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (SameText(entry, part.string())) {
          next = current / entry;
          found = true;
          break;
        }
      }
      // One component without a match gives up the search and returns the name as it came in, not
      // a half-corrected path.
      if (!found) return Name;
    }
    current = next;
  }
  return current.string();
}

namespace {

// The defaults stand when the header lacks an attribute; the model also keeps its default when its
// name is not in CalibModelNames.
struct TCalHeader {
  TCalibModel Model = cmBiquadraticPn;
  std::string MapName;
  std::string Caption;
};

TCalHeader ParseHeader(const std::string& Line) {
  TCalHeader h;
  // Attributes are looked up in a lowered copy, so their names and the model name match in any
  // letter case. The map name is taken from that copy too and loses its capitals;
  // ResolveMapImageName finds the real spelling later.
  const std::string lower = LowerCase(Line);
  const std::string model = HeaderAttribute(lower, "model");
  for (int m = 0; m <= cmMillerCylindrical; ++m)
    if (model == CalibModelNames[m]) h.Model = static_cast<TCalibModel>(m);
  h.MapName = UnescapeXmlEntities(Trim(HeaderAttribute(lower, "map")));
  // The caption keeps its case: find it in the lowered line, take it from the line as read
  // (lowering keeps every byte in place).
  const std::size_t p = lower.find("caption=\"");
  if (p != std::string::npos) {
    // Nine is the length of caption=" with its quote, so start is the first character of the
    // value. Without a closing quote the rest of the line becomes the caption.
    const std::size_t start = p + 9;
    const std::size_t end = Line.find('"', start);
    h.Caption = UnescapeXmlEntities(Trim(Line.substr(start, end == std::string::npos ? std::string::npos
                                                                            : end - start)));
  }
  return h;
}

// Calls Item for the text inside each "(...)" of Text, in order; returns the number of items.
template <class Fn>
int32_t ForEachBracketed(std::string_view Text, Fn&& Item) {
  // For "(1,2) (3,4)" Item receives "1,2" with index 0 and "3,4" with index 1, and the result is
  // 2. A bracket that is never closed ends the scan and is not counted. The index passed is
  // zero-based, so callers add 1 for the arrays that start at 1.
  int32_t n = 0;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t open = Text.find('(', pos);
    if (open == std::string_view::npos) break;
    const std::size_t close = Text.find(')', open + 1);
    if (close == std::string_view::npos) break;
    Item(Text.substr(open + 1, close - open - 1), n);
    ++n;
    pos = close + 1;
  }
  return n;
}

// Reads the value that starts at Pos of Item and moves Pos one character past the character
// that ended it.
double NextFloat(std::string_view Item, std::size_t& Pos) {
  std::size_t used = 0;
  // Pos can already lie past the end when fields are missing, and substr would throw there, so it
  // is capped and an empty text is scanned. The decimal separator must be a point because the
  // comma divides the fields. In "48.5,16.25,100,200" Pos moves from 0 to 5, then to 11.
  const double v = ScanFloat(Item.substr(std::min(Pos, Item.size())), sepPoint, false, &used);
  Pos += used + 1;
  return v;
}
int32_t NextInt(std::string_view Item, std::size_t& Pos) {
  std::size_t used = 0;
  const int32_t v = ScanInt(Item.substr(std::min(Pos, Item.size())), &used);
  Pos += used + 1;
  return v;
}

using TMessageFn = std::function<std::string(const std::string& Text)>;

const char* const kMismatch =
    "specified number of calibration points and actual number does not match";

// Reads the elements of a geomap document into D up to "/geomap" or the end of the input.
template <class Source>
void ReadCalElements(Source& Src, TCalibData& D, bool DropShortLines, const TMessageFn& Message,
                     TCalReadReport& Report) {
  // The incoming line count is the position after which new lines are stored, so a count outside
  // the array must be brought into range before anything is appended.
  D.NumGratLines = ClampCount(D.NumGratLines, MaxGratLines);
  D.NumCalQuads = ClampCount(D.NumCalQuads, MaxCalQuads);
  std::string attrs, content;
  for (;;) {
    const int tag = Src.NextTag(attrs, content);
    // Input that ends without the closing tag is accepted like a complete document, with whatever
    // was read so far.
    if (tag == tgGeoMapEnd || tag == tgInvalid) break;
    switch (tag) {
      case tgCalLine: {
        // A line beyond the capacity is counted and skipped before its attributes are looked at,
        // so a wrong type or point count in it does not raise an error.
        if (D.NumGratLines >= MaxGratLines) {
          ++Report.ExcessGratLines;
          break;
        }
        const std::string type = LowerCase(HeaderAttribute(attrs, "type"));
        TGratLineKind kind;
        if (type == "parallel")
          kind = gtlParallel;
        else if (type == "meridian")
          kind = gtlMeridian;
        else
          throw EVEKGeoMapError(Message("invalid type of graticule line: type=\"" + type + "\""));
        // The line is assembled in a local variable and copied into D at the end, so an exception
        // or a dropped line leaves the stored lines as they were.
        TGratLine line;
        line.Kind = kind;
        line.Value = ScanFloat(HeaderAttribute(attrs, "value"), sepEither, true);
        const int32_t declared = ScanInt(HeaderAttribute(attrs, "npoints"));
        // Points beyond the capacity are still counted but not stored, so found is the true number
        // in the text. It is that number which must equal npoints; the surplus goes into the
        // report instead of causing an error.
        const int32_t found = ForEachBracketed(content, [&](std::string_view item, int32_t k) {
          if (k >= MaxGratLinePoints) return;
          const std::size_t comma = item.find(',');
          line.Points[k + 1].X = ScanInt(item);
          line.Points[k + 1].Y =
              comma == std::string_view::npos ? 0 : ScanInt(item.substr(comma + 1));
        });
        if (found != declared) throw EVEKGeoMapError(Message(kMismatch));
        line.NumPoints = std::min(found, MaxGratLinePoints);
        Report.ExcessLinePoints += found - line.NumPoints;
        // The control-side form passes true and leaves out lines declared with fewer than three
        // points; the bare-record form keeps them. The break leaves the switch, and reading goes
        // on with the next element.
        if (DropShortLines && declared < 3) break;
        // The count is raised first, so the first line lands at index 1. The capacity test at the
        // top of the case guarantees the slot exists.
        D.GratLines[++D.NumGratLines] = line;
        break;
      }
      case tgCorners: {
        // Corners are stored in the order of the text, from index 0. Fewer than four groups leave
        // the remaining corners unchanged, and surplus groups are just counted. Each number is cut
        // at the comma before scanning, which is why either decimal separator can be allowed here.
        const int32_t found = ForEachBracketed(content, [&](std::string_view item, int32_t k) {
          if (k >= 4) return;
          const std::size_t comma = item.find(',');
          TLatLong& c = D.Corners[static_cast<std::size_t>(k)];
          c.Latitude = ScanFloat(item.substr(0, comma), sepEither, true);
          c.Longitude = comma == std::string_view::npos
                            ? 0.0
                            : ScanFloat(item.substr(comma + 1), sepEither, true);
        });
        Report.ExcessCorners += std::max(0, found - 4);
        break;
      }
      case tgResolution:
        D.Resolution = ScanFloat(content, sepEither, true);
        break;
      case tgCalQuads: {
        const int32_t declared = ScanInt(HeaderAttribute(attrs, "npoints"));
        const int32_t found = ForEachBracketed(content, [&](std::string_view item, int32_t k) {
          if (k >= MaxCalQuads) return;
          TCalQuad& q = D.CalQuads[k + 1];
          std::size_t pos = 0;
          q.Latitude = NextFloat(item, pos);
          q.Longitude = NextFloat(item, pos);
          q.X = NextInt(item, pos);
          q.Y = NextInt(item, pos);
        });
        // The count is replaced, not added to, so a second calquads element overwrites from slot
        // 1. It is set before the mismatch check, so a caller that catches the exception finds the
        // points read so far.
        D.NumCalQuads = std::min(found, MaxCalQuads);
        Report.ExcessCalQuads += found - D.NumCalQuads;
        if (found != declared) throw EVEKGeoMapError(Message(kMismatch));
        break;
      }
      default:
        break;
    }
  }
}

// Applies a document to a live calibration: header, elements, derived data, map image, then the
// model calculations and one repaint. When no document with this ID is found, neither the
// calibration nor the report is touched. An exception from the elements skips the steps after
// them, including the image and the repaint.
template <class Source>
bool ReadIntoCalibration(Source& Src, const std::string& ID, TGeoMapCalibration& Calib,
                         const TMapImageLoader& OnMapImage, TCalReadReport* Report) {
  std::string header;
  if (!FindDocument(Src, "<geomap", ID, header)) return false;
  const TCalHeader h = ParseHeader(header);
  TCalReadReport local;
  // Counting goes into a local report when the caller passes none, so the reader needs no null
  // tests. The reset matters because the reader adds to these counters.
  TCalReadReport& rep = Report ? *Report : local;
  rep = TCalReadReport{};
  Calib.SetCalibModel(h.Model);
  Calib.EditCalibData().MapName = h.MapName;
  Calib.EditCalibData().Caption = h.Caption;
  Calib.ClearCalibData();
  // The owner's name is asked for when a message is built, so a reading without errors never calls
  // OwnerName.
  const TMessageFn message = [&Calib](const std::string& text) {
    return InstanceMessage(Calib.OwnerName ? Calib.OwnerName() : std::string(), text);
  };
  ReadCalElements(Src, Calib.EditCalibData(), true, message, rep);
  Calib.RecalcGratMat();
  // The loader runs before the three calculations below and gets the name in its on-disk spelling,
  // or the name as read if no match exists.
  if (!h.MapName.empty() && OnMapImage) OnMapImage(ResolveMapImageName(h.MapName));
  // The three calculations run whichever model the header chose.
  Calib.CalcBiquadraticCalibration();
  Calib.CalcConicCalibration();
  Calib.CalcMillerCylCalibration();
  if (Calib.OnRepaint) Calib.OnRepaint();
  return true;
}

// Fills a plain record without a control: nothing is recalculated, no image is loaded, and short
// grid lines stay in.
template <class Source>
bool ParseIntoRecord(Source& Src, const std::string& ID, TCalibData& CalibData,
                     TCalibModel& Model, TCalReadReport* Report) {
  std::string header;
  if (!FindDocument(Src, "<geomap", ID, header)) return false;
  const TCalHeader h = ParseHeader(header);
  TCalReadReport local;
  TCalReadReport& rep = Report ? *Report : local;
  rep = TCalReadReport{};
  Model = h.Model;
  CalibData.MapName = h.MapName;
  CalibData.Caption = h.Caption;
  // ReadCalElements appends grid lines after the current count, so lines from an earlier use of
  // the record would otherwise stay in front of the new ones.
  CalibData.NumGratLines = 0;
  const TMessageFn message = [](const std::string& text) { return "ParseCalibData: " + text; };
  ReadCalElements(Src, CalibData, false, message, rep);
  return true;
}

}  // namespace

bool ReadCalDataFromOpenXMLFile(TTextFile& F, const std::string& ID, TGeoMapCalibration& Calib,
                                const TMapImageLoader& OnMapImage, TCalReadReport* Report) {
  TFileSource src(F);
  return ReadIntoCalibration(src, ID, Calib, OnMapImage, Report);
}

bool LoadCalDataFromXML(const std::string& FileName, const std::string& ID,
                        TGeoMapCalibration& Calib, const TMapImageLoader& OnMapImage,
                        TCalReadReport* Report) {
  return ReadFromNamedFile(FileName, [&](TTextFile& f) {
    return ReadCalDataFromOpenXMLFile(f, ID, Calib, OnMapImage, Report);
  });
}

bool LoadCalDataFromXML(TStream& Stream, const std::string& ID, TGeoMapCalibration& Calib,
                        const TMapImageLoader& OnMapImage, TCalReadReport* Report) {
  TStreamSource src(Stream);
  return ReadIntoCalibration(src, ID, Calib, OnMapImage, Report);
}

// CalDatName changes as soon as the file exists, even if no document is then found in it; the
// result tells whether one was loaded. A missing file leaves the name alone, calls OnNoFile and
// sets the map size to zero.
bool SetCalDatName(const std::string& FileName, std::string& CalDatName, TGeoMapCalibration& Calib,
                   const TMapImageLoader& OnMapImage, const std::function<void()>& OnNoFile) {
  bool loaded = false;
  if (FileExists(FileName)) {
    CalDatName = FileName;
    loaded = LoadCalDataFromXML(FileName, "", Calib, OnMapImage);
  } else {
    if (OnNoFile) OnNoFile();
    Calib.SetMapSize(0, 0);
  }
  // This repaint covers both branches; after a successful load it is the second one, since
  // ReadIntoCalibration has already repainted.
  if (Calib.OnRepaint) Calib.OnRepaint();
  return loaded;
}

bool ParseCalibData(const std::string& FileName, const std::string& ID, TCalibData& CalibData,
                    TCalibModel& Model, TCalReadReport* Report) {
  return ReadFromNamedFile(FileName, [&](TTextFile& f) {
    TFileSource src(f);
    return ParseIntoRecord(src, ID, CalibData, Model, Report);
  });
}

bool ParseCalibData(TStream* Stream, const std::string& ID, TCalibData& CalibData,
                    TCalibModel& Model, TCalReadReport* Report) {
  // The stream comes as a pointer here, and null is answered like a document that was not found.
  if (!Stream) return false;
  TStreamSource src(*Stream);
  return ParseIntoRecord(src, ID, CalibData, Model, Report);
}

// =============================================================================================
// [empty]

namespace {

// Number of grid lines from Int(Min / Step) * Step while below Max, or -1 when more than the
// limit (a step tiny against the range would never end the drawing loop).
int64_t GridLineCount(double Min, double Max, double Step) {
  // For 10.5 to 13 with step 1 the start is 10, n is 3 and the result 4. Truncation goes towards
  // zero, so a minimum of -10.5 starts at -10. The extra line is slack for rounding, because the
  // drawing loops stop on their own at the upper bound.
  const double start = std::trunc(Min / Step) * Step;
  const double n = std::ceil((Max - start) / Step);
  // The finite test comes before the cast to an integer, since converting an infinite or huge
  // double would be undefined.
  if (!std::isfinite(n) || n > kEmptyMapMaxGridLines) return -1;
  return std::max<int64_t>(0, static_cast<int64_t>(n) + 1);
}

std::string GridLabel(double Value, double Step, const char* Neg, const char* Pos) {
  // Steps up to 0.06 degree, or 3.6 minutes, get seconds in their labels; at a step of 0.01
  // degree, 36 seconds, whole minutes would repeat from line to line.
  const TDegreeFormat fmt = Step > 0.06 ? dtDegMin : dtDegMinSec;
  return " " + DegreeToStr(std::fabs(Value), fmt, 0) + (Value < 0 ? Neg : Pos);
}

}  // namespace

// Draws the map, writes image and calibration beside each other, and loads the result into Calib.
// Every refusal is returned before the first file is written or Calib is changed.
TEmptyMapResult CreateAndLoadEmptyMap(const std::string& FileName, double Lat1, double Long1,
                                      double Lat2, double Long2, double LatStep, double LongStep,
                                      int32_t Width, int32_t Height,
                                      const TEmptyMapDrawProc& DrawProc,
                                      TGeoMapCalibration& Calib,
                                      const TMapImageLoader& OnMapImage, TObject* Sender) {
  // NaN steps are caught here because the tests below would turn them into 1.0. A positive
  // infinite step passes this check and is refused after the defaults are applied; a negative
  // infinite one becomes 1.0 like other steps that are not above zero.
  if (!std::isfinite(Lat1) || !std::isfinite(Lat2) || !std::isfinite(Long1) ||
      !std::isfinite(Long2) || std::isnan(LatStep) || std::isnan(LongStep))
    return emrBadNumber;
  if (Lat2 < Lat1) std::swap(Lat1, Lat2);
  if (Long2 < Long1) std::swap(Long1, Long2);
  const double latMin = Lat1, latMax = Lat2, longMin = Long1, longMax = Long2;
  if (latMin == latMax || longMin == longMax) return emrEqualBounds;
  if (!(LatStep > 0.0)) LatStep = 1.0;
  if (!(LongStep > 0.0)) LongStep = 1.0;
  if (!std::isfinite(LatStep) || !std::isfinite(LongStep)) return emrBadNumber;
  // The frame sits 30 pixels inside each edge, so the minimum of 100 leaves at least 40 pixels
  // between its sides.
  Width = std::max(Width, int32_t{100});
  Height = std::max(Height, int32_t{100});
  // The product is taken in 64 bits, as 50000 by 50000 is already beyond a 32-bit integer.
  if (static_cast<int64_t>(Width) * Height > kEmptyMapMaxPixels) return emrTooLarge;
  const int64_t nParallels = GridLineCount(latMin, latMax, LatStep);
  const int64_t nMeridians = GridLineCount(longMin, longMax, LongStep);
  if (nParallels < 0 || nMeridians < 0) return emrTooManyLines;

  // Both names come from FileName with its extension replaced: "area.map" gives "area.bmp" and
  // "area.xml".
  const std::string imageName = StripExtension(FileName) + ".bmp";
  const std::string calName = StripExtension(FileName) + ".xml";
  {
    // The block ends the life of the bitmap before the calibration is loaded and OnMapImage is
    // asked for the saved image.
    TBitmap bmp(Width, Height, pf4bit);
    TCanvas& cv = bmp.GetCanvas();
    const int32_t W = bmp.GetWidth(), H = bmp.GetHeight();
    // The solid frame marks the exact bounds of the map, and the outer calibration points below
    // lie on it. The dotted frame 4 pixels further out is decoration.
    cv.MoveTo(30, 30);
    cv.LineTo(W - 30, 30);
    cv.LineTo(W - 30, H - 30);
    cv.LineTo(30, H - 30);
    cv.LineTo(30, 30);
    cv.GetPen().SetStyle(psDot);
    cv.MoveTo(26, 26);
    cv.LineTo(W - 26, 26);
    cv.LineTo(W - 26, H - 26);
    cv.LineTo(26, H - 26);
    cv.LineTo(26, 26);
    cv.GetPen().SetStyle(psDash);
    cv.GetPen().SetColor(clSilver);
    const double latStart = std::trunc(latMin / LatStep) * LatStep;
    for (int64_t k = 0; k < nParallels; ++k) {
      // Each line is computed from the start instead of by repeated addition, so rounding errors
      // do not build up over many lines.
      const double lat = latStart + static_cast<double>(k) * LatStep;
      if (!(lat < latMax)) break;
      // Pixel rows grow downwards while latitude grows upwards. With H at 1000 and bounds 10 and
      // 20, latitude 15 gives 1000 - 30 - 470 = 500.
      const int32_t y = H - 30 - Round((lat - latMin) / (latMax - latMin) * (H - 60));
      // The first line may lie below the minimum, since the start is truncated; lines on or
      // outside the frame are left out together with their labels.
      if (!(y > 30 && y < H - 30)) continue;
      cv.MoveTo(30, y);
      cv.LineTo(W - 30, y);
      const std::string text = GridLabel(lat, LatStep, " S ", " N ");
      const int32_t th = cv.TextHeight(text);
      cv.TextOut(36, y - th / 2, text);
      cv.TextOut(W - 36 - cv.TextWidth(text), y - th / 2, text);
    }
    const double longStart = std::trunc(longMin / LongStep) * LongStep;
    for (int64_t k = 0; k < nMeridians; ++k) {
      const double lon = longStart + static_cast<double>(k) * LongStep;
      if (!(lon < longMax)) break;
      const int32_t x = 30 + Round((lon - longMin) / (longMax - longMin) * (W - 60));
      if (!(x > 30 && x < W - 30)) continue;
      cv.MoveTo(x, 30);
      cv.LineTo(x, H - 30);
      const std::string text = GridLabel(lon, LongStep, " W ", " E ");
      const int32_t tw = cv.TextWidth(text);
      // The upper label ends at row 24 and the lower one begins at H - 24, so both stay clear of
      // the dotted frame at 26.
      cv.TextOut(x - tw / 2, 24 - cv.TextHeight(text), text);
      cv.TextOut(x - tw / 2, H - 24, text);
    }
    // The callback draws on top of the finished grid and before saving, so its output is part of
    // the image. It receives the bounds in ascending order, whatever order the caller gave.
    if (DrawProc) DrawProc(Sender, cv, latMin, longMin, latMax, longMax, W, H);
    bmp.SaveToFile(imageName);
  }

  Calib.ClearCalibData();
  TCalibData d = Calib.GetCalibData();
  d.MapName = imageName;
  d.Caption = "Map generated by Orvanta";
  d.Corners[gcoTopLeft] = {latMax, longMin};
  d.Corners[gcoBottomLeft] = {latMin, longMin};
  d.Corners[gcoBottomRight] = {latMin, longMax};
  d.Corners[gcoTopRight] = {latMax, longMax};
  d.Resolution = 0.0;
  d.NumGratLines = 0;
  d.NumCalQuads = 9;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      // Rows run from south to north and columns from west to east, giving nine points at the
      // corners, edge middles and centre. For i = 2 and j = 3 the index is 6: middle latitude,
      // eastern edge.
      TCalQuad& q = d.CalQuads[3 * (i - 1) + j];
      q.Latitude = latMin + (latMax - latMin) * (i - 1) / 2.0;
      q.Longitude = longMin + (longMax - longMin) * (j - 1) / 2.0;
      // These formulas must match the grid drawing above, or the calibration would not fit the
      // picture. A width and height of 1000 give columns 30, 500, 970 and rows 970, 500, 30.
      q.X = Round((j - 1) * (Width - 60) / 2.0 + 30);
      q.Y = Round(Height - 30 - (i - 1) * (Height - 60) / 2.0);
    }
  }
  {
    TTextFile f(calName);
    f.Rewrite();
    WriteRawCalDataToOpenXMLFile(f, true, kEmptyMapCalibID, d, cmBiquadraticPn);
    f.Close();
  }
  // Reading the file back gives Calib the same state as opening the map later, including
  // coordinates rounded to five decimals. The file has to be closed first, which the block above
  // ensures.
  LoadCalDataFromXML(calName, kEmptyMapCalibID, Calib, OnMapImage);
  return emrDone;
}

// =============================================================================================
// [exchange]

namespace {

// WKT of WGS 84 geographic coordinates (EPSG:4326), as georeferencing tools write it.
const char* const kWgs84Wkt =
    "GEOGCRS[\"WGS 84\",DATUM[\"World Geodetic System 1984\",ELLIPSOID[\"WGS 84\",6378137,"
    "298.257223563,LENGTHUNIT[\"metre\",1]]],PRIMEM[\"Greenwich\",0,ANGLEUNIT[\"degree\","
    "0.0174532925199433]],CS[ellipsoidal,2],AXIS[\"geodetic latitude (Lat)\",north,ORDER[1],"
    "ANGLEUNIT[\"degree\",0.0174532925199433]],AXIS[\"geodetic longitude (Lon)\",east,ORDER[2],"
    "ANGLEUNIT[\"degree\",0.0174532925199433]],ID[\"EPSG\",4326]]";

// A coordinate system text names WGS 84 degrees when it is EPSG:4326 or a geographic WKT of
// the WGS 84 datum (a projected system in metres would make the numbers meaningless as degrees).
bool IsWgs84Degrees(const std::string& Crs) {
  const std::string t = LowerCase(Trim(Crs));
  // A text without a coordinate system is taken as degrees.
  if (t.empty()) return true;
  // Projected systems are refused first, because their WKT contains the geographic base system and
  // could pass the WGS 84 tests below.
  if (t.find("projcrs") != std::string::npos || t.find("projcs") != std::string::npos) return false;
  if (t == "epsg:4326" || t.find("\"epsg\",4326") != std::string::npos) return true;
  return (t.find("geogcrs") != std::string::npos || t.find("geogcs") != std::string::npos) &&
         (t.find("wgs 84") != std::string::npos || t.find("wgs84") != std::string::npos);
}

// Accepts a cell when the whole trimmed text is one finite number, so "12abc" and "inf" fail.
bool ParseReal(std::string_view s, double& v) {
  const std::string t = Trim(s);
  if (t.empty()) return false;
  const char* b = t.data();
  // from_chars does not accept a leading plus sign, so it is stepped over.
  if (*b == '+') ++b;
  const auto res = std::from_chars(b, t.data() + t.size(), v);
  return res.ec == std::errc() && res.ptr == t.data() + t.size() && std::isfinite(v);
}

bool ValidDegrees(double Lat, double Long) { return std::fabs(Lat) <= 90 && std::fabs(Long) <= 180; }

// Pixel coordinates far outside any image are refused rather than rounded into overflow.
bool ValidPixel(double v) { return std::fabs(v) < 1e9; }

// Splits at every comma without regard to quotes. An empty line gives one empty cell, and "a,,b"
// gives three cells.
std::vector<std::string> SplitCsv(const std::string& Line) {
  std::vector<std::string> out(1);
  for (char c : Line) {
    if (c == ',') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// Replaces the whole point set: the list is copied to slots from 1, unused slots are cleared so no
// old point remains, and points beyond the capacity are reported as excess.
void StoreQuads(const std::vector<TCalQuad>& Quads, TCalibData& D, TCalReadReport* Report) {
  const int32_t n = std::min<int32_t>(static_cast<int32_t>(Quads.size()), MaxCalQuads);
  for (int32_t i = 0; i < n; ++i) D.CalQuads[i + 1] = Quads[static_cast<std::size_t>(i)];
  for (int32_t i = n + 1; i <= MaxCalQuads; ++i) D.CalQuads[i] = TCalQuad{};
  D.NumCalQuads = n;
  if (Report) {
    *Report = TCalReadReport{};
    Report->ExcessCalQuads = static_cast<int32_t>(Quads.size()) - n;
  }
}

}  // namespace

void ExportCalQuadsAsPoints(const std::string& FileName, const TCalibData& CalibData,
                            const std::vector<TCalibResidual>* Residuals) {
  TTextFile f(FileName);
  f.SetLineBreak("\n");
  f.Rewrite();
  f.WriteLn(std::string("#CRS: ") + kWgs84Wkt);
  f.WriteLn("mapX,mapY,sourceX,sourceY,enable,dX,dY,residual");
  const int32_t n = ClampCount(CalibData.NumCalQuads, MaxCalQuads);
  for (int32_t i = 1; i <= n; ++i) {
    const TCalQuad& q = CalibData.CalQuads[i];
    double dx = 0, dy = 0, dist = 0;
    // Residuals are counted from 0 and points from 1, so entry 0 belongs to point 1. A missing,
    // short or invalid residual entry leaves zeros in the last three columns.
    if (Residuals && static_cast<std::size_t>(i) <= Residuals->size()) {
      const TCalibResidual& r = (*Residuals)[static_cast<std::size_t>(i - 1)];
      if (r.Valid) {
        dx = r.DX;
        dy = r.DY;
        dist = r.Dist;
      }
    }
    // mapX is the longitude and mapY the latitude. The image row changes sign because sourceY
    // grows upwards: row 250 is written as -250. Widening to 64 bits keeps the negation from
    // overflowing at the smallest 32-bit value.
    f.WriteLn(Shortest(q.Longitude) + "," + Shortest(q.Latitude) + "," + IntToStr(q.X) + "," +
              IntToStr(-static_cast<int64_t>(q.Y)) + ",1," + Shortest(dx) + "," + Shortest(dy) +
              "," + Shortest(dist));
  }
  f.Close();
}

// Points are gathered in a local list and stored after the last line, so a false result leaves
// CalibData and the report unchanged.
bool ImportCalQuadsFromPoints(const std::string& FileName, TCalibData& CalibData,
                              TCalReadReport* Report) {
  TTextFile f(FileName);
  try {
    f.Reset();
  } catch (const EInOutError&) {
    return false;
  }
  std::vector<TCalQuad> quads;
  bool header = false;
  std::string line;
  while (!f.Eof()) {
    f.ReadLn(line);
    const std::string t = Trim(line);
    if (t.empty()) continue;
    if (t[0] == '#') {
      // Other lines starting with # are comments. A file without a #CRS line is read as WGS 84
      // degrees.
      if (LowerCase(t.substr(0, 5)) == "#crs:" && !IsWgs84Degrees(t.substr(5))) return false;
      continue;
    }
    const std::vector<std::string> cells = SplitCsv(t);
    if (!header) {
      // The first line that is neither blank nor a comment must be the column header; columns
      // after the fifth are not looked at.
      if (cells.size() < 4 || !SameText(Trim(cells[0]), "mapX")) return false;
      header = true;
      continue;
    }
    if (cells.size() < 4) return false;
    double mapX, mapY, srcX, srcY;
    if (!ParseReal(cells[0], mapX) || !ParseReal(cells[1], mapY) || !ParseReal(cells[2], srcX) ||
        !ParseReal(cells[3], srcY) || !ValidDegrees(mapY, mapX) || !ValidPixel(srcX) ||
        !ValidPixel(srcY))
      return false;
    double enable = 1;
    // A point is left out when its enable cell reads as zero; a missing or unreadable cell keeps
    // it. The coordinates are checked before this, so a bad number in a disabled point still
    // refuses the file.
    if (cells.size() >= 5 && ParseReal(cells[4], enable) && enable == 0) continue;
    // Undoes the sign change of the export: -250 becomes row 250. Fractions are rounded to whole
    // pixels, and ValidPixel has kept the values within 32 bits.
    quads.push_back({mapY, mapX, Round(srcX), Round(-srcY)});
  }
  f.Close();
  // An empty file fails here, while a header without points succeeds and clears the point set.
  if (!header) return false;
  StoreQuads(quads, CalibData, Report);
  return true;
}

std::string CalQuadsToGCPList(const TCalibData& CalibData) {
  // EPSG:4326 defines latitude as its first axis. The mapping "2,1" declares that X carries
  // longitude and Y latitude, which is how the points are written below.
  std::string out = "<GCPList Projection=\"EPSG:4326\" dataAxisToSRSAxisMapping=\"2,1\">\n";
  const int32_t n = ClampCount(CalibData.NumCalQuads, MaxCalQuads);
  for (int32_t i = 1; i <= n; ++i) {
    const TCalQuad& q = CalibData.CalQuads[i];
    // Line counts downwards like the stored row, so unlike the .points export no sign changes
    // here.
    out += "  <GCP Id=\"" + IntToStr(i) + "\" Info=\"\" Pixel=\"" + IntToStr(q.X) + "\" Line=\"" +
           IntToStr(q.Y) + "\" X=\"" + Shortest(q.Longitude) + "\" Y=\"" + Shortest(q.Latitude) +
           "\" Z=\"0\" />\n";
  }
  out += "</GCPList>\n";
  return out;
}

// Scans the text for tags directly, so the list may sit inside a larger document. One malformed
// point refuses the whole list, and CalibData is changed after the last point has passed.
bool CalQuadsFromGCPList(const std::string& Text, TCalibData& CalibData, TCalReadReport* Report) {
  const std::size_t listStart = Text.find("<GCPList");
  if (listStart == std::string::npos) return false;
  const std::size_t listTagEnd = Text.find('>', listStart);
  if (listTagEnd == std::string::npos) return false;
  // Eight is the length of "<GCPList", so the view covers the attributes up to the closing
  // bracket. It points into Text and is not a copy.
  const std::string_view listAttrs(Text.data() + listStart + 8, listTagEnd - listStart - 8);
  if (!IsWgs84Degrees(Attribute(listAttrs, "Projection"))) return false;
  // Axis mapping "1,2" on EPSG:4326 puts the latitude first in X.
  const bool latFirst = Trim(Attribute(listAttrs, "dataAxisToSRSAxisMapping")) == "1,2";
  std::size_t listEnd = Text.find("</GCPList>", listTagEnd);
  // A list without an end tag runs to the end of the text.
  if (listEnd == std::string::npos) listEnd = Text.size();
  std::vector<TCalQuad> quads;
  std::size_t pos = listTagEnd;
  for (;;) {
    const std::size_t g = Text.find("<GCP", pos);
    if (g == std::string::npos || g >= listEnd) break;
    const std::size_t e = Text.find('>', g);
    if (e == std::string::npos) return false;
    pos = e + 1;
    // The search for "<GCP" also hits "<GCPList", so another list tag inside the range has to be
    // skipped and not read as a point.
    if (Text.compare(g, 8, "<GCPList") == 0) continue;
    const std::string_view attrs(Text.data() + g + 4, e - g - 4);
    double pixel, lineNo, x, y;
    if (!ParseReal(Attribute(attrs, "Pixel"), pixel) || !ParseReal(Attribute(attrs, "Line"), lineNo) ||
        !ParseReal(Attribute(attrs, "X"), x) || !ParseReal(Attribute(attrs, "Y"), y))
      return false;
    // With mapping "1,2" X is the latitude. The swap must come before the range check, as 120 is a
    // valid longitude but not a valid latitude.
    const double lat = latFirst ? x : y;
    const double lon = latFirst ? y : x;
    if (!ValidDegrees(lat, lon) || !ValidPixel(pixel) || !ValidPixel(lineNo)) return false;
    quads.push_back({lat, lon, Round(pixel), Round(lineNo)});
  }
  StoreQuads(quads, CalibData, Report);
  return true;
}

}  // namespace vek
