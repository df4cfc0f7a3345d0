#pragma once
// Internal: the reading and writing rules shared by the map unit's three kinds of files
// (landmarks, symbols, calibrations), implemented in vek_geomap_xml.cpp: finding a document by
// its header line, taking attributes apart, converting values, and writing the lines that open
// a document. Entities are escaped and decoded by the support layer (EscapeXmlEntities).
// Not part of the public interface.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geo/vek_geomap_landmarks.h"
#include "platform/graphics/color.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/textfile.h"
#include "support/vek_text.h"

namespace vek::geoxml {

// ---------------------------------------------------------------------------------------------
// Tags

/// Tag table handed to the tag reader, in this order; the last entry is what the reader
/// reports at the end of the input.
enum TGeoTag : int {
  tgGeoMap, tgGeoMapEnd, tgCalLine, tgCorners, tgResolution, tgGmLandmarks, tgGmLandmarksEnd,
  tgLandmark, tgCalQuads, tgLmSymbols, tgLmSymbolsEnd, tgSymbol, tgInvalid,
};

/// The signature every document header carries (compared in lower case).
inline constexpr std::string_view kSignatureLower = "vekraruvu";

// ---------------------------------------------------------------------------------------------
// Sources: a text file or a stream, read line by line to find a header, then tag by tag.

/// A text file open for reading.
class TFileSource {
public:
  explicit TFileSource(TTextFile& F) : file_(F) {}
  /// Next line into Line; false at the end of the file.
  bool ReadLine(std::string& Line);
  /// Next tag of the tag table (tgInvalid at the end), its attribute text and the text after it.
  int NextTag(std::string& Attributes, std::string& Content);

private:
  TTextFile& file_;
};

/// A stream from its current position; a line ends at a line feed, carriage returns and other
/// control characters except the tab are dropped.
class TStreamSource {
public:
  explicit TStreamSource(TStream& S) : stream_(S) {}
  /// Next line into Line; false when the stream is exhausted.
  bool ReadLine(std::string& Line);
  /// Next tag of the tag table (tgInvalid at the end), its attribute text and the text after it.
  int NextTag(std::string& Attributes, std::string& Content);

private:
  TStream& stream_;
};

// ---------------------------------------------------------------------------------------------
// Documents

/// The id of a header line: the text between id=" and the next double quote, trimmed of
/// spaces and with entities decoded; empty when the line has no id=".
std::string HeaderId(std::string_view Line);
/// The text between Name=" and the next double quote in a header line (as it stands, not
/// trimmed, entities not decoded); empty when absent. Name is matched as written.
std::string HeaderAttribute(std::string_view Line, std::string_view Name);
/// True when Line (already in lower case) opens a document: it contains TagLower ("<geomap"),
/// the signature, and, when IdLower is not empty, an id equal to IdLower trimmed of blanks.
bool IsDocumentHeader(std::string_view LineLower, std::string_view TagLower,
                      std::string_view IdLower);

/// Reads lines until a document header of TagLower with the wanted id; the header line as read
/// (case kept) goes to Header. False at the end of the input.
template <class Source>
bool FindDocument(Source& Src, std::string_view TagLower, const std::string& ID,
                  std::string& Header);

// ---------------------------------------------------------------------------------------------
// Attributes and values

/// Value of attribute Name (case-insensitive, the first match wins) in a tag's attribute text,
/// with entities decoded; empty when absent or when the scan stops before it.
std::string Attribute(std::string_view Attributes, std::string_view Name);

/// Decimal separators a number field accepts.
enum TSepChoice : uint8_t { sepPoint, sepComma, sepEither };

/// Floating-point value of the start of Text: leading spaces, [sign] digits [separator digits]
/// [E [sign] digits] (exponent only when AllowExp). Stops at the first character that does not
/// fit; 0.0 when no number starts; exponents stop growing above 4200; clamped to +-MaxDouble.
/// Consumed (optional) receives the number of characters used, spaces included.
double ScanFloat(std::string_view Text, TSepChoice Seps, bool AllowExp,
                 std::size_t* Consumed = nullptr);
/// Integer value of the start of Text: leading spaces, [+|-] decimal digits; 0 without digits;
/// clamped to the int32_t range. Consumed as in ScanFloat.
int32_t ScanInt(std::string_view Text, std::size_t* Consumed = nullptr);
/// Colour from a hexadecimal text ("00FF0000"); 0 when it does not start with a hex digit.
TColor ScanColor(std::string_view Text);
/// True when Text, lowered in case, contains "true".
bool ScanBool(std::string_view Text);
/// Symbol shape from its name ("cross" .. "spade", any case); anything else gives lmCross.
TLandMarkElement ScanElement(std::string_view Text);

// ---------------------------------------------------------------------------------------------
// Writing

/// The lines that open a file's document: the XML declaration (when XmlDeclaration), an empty
/// line, and the comment "<!-- Title / VEK Dodidered Oriri -->".
std::vector<std::string> DocumentPreamble(bool XmlDeclaration, std::string_view Title);
/// The start of a document's header tag, <Tag sig="VEKRAruvu" vers="1.0" id="ID"> without the
/// closing ">" (more attributes may follow); ID is escaped.
std::string DocumentTagStart(std::string_view Tag, std::string_view ID);
/// The text ` Name="Value"` with Value escaped.
std::string QuotedAttribute(std::string_view Name, std::string_view Value);

// ---------------------------------------------------------------------------------------------
// Template definitions

template <class Source>
bool FindDocument(Source& Src, std::string_view TagLower, const std::string& ID,
                  std::string& Header) {
  const std::string idLower = LowerCase(ID);
  std::string line;
  while (Src.ReadLine(line)) {
    if (IsDocumentHeader(LowerCase(line), TagLower, idLower)) {
      Header = line;
      return true;
    }
  }
  return false;
}

/// Opens FileName for reading and hands the open file to Read (a callable taking TTextFile&
/// and returning bool); false, without raising, when the file cannot be opened.
template <class Read>
bool ReadFromNamedFile(const std::string& FileName, Read read) {
  TTextFile f(FileName);
  try {
    f.Reset();
  } catch (const EInOutError&) {
    return false;
  }
  const bool ok = read(f);
  f.Close();
  return ok;
}

}  // namespace vek::geoxml
