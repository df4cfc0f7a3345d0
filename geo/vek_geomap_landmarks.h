#pragma once
// Landmarks and landmark symbols of the map (unit Vek_geomap).
//
// Landmarks are user-placed marks at geographic positions that the map draws over its image.
// TGeoMapLandMarks keeps the landmark list of one map together with the landmark template, the
// highlighted landmark, the highlight colours and the visibility of the 256 landmark classes,
// and reads and writes landmark files. The map control owns one instance and forwards its
// landmark operations here; the class knows nothing of controls: the owner tells it which
// object to pass as Sender of OnLandMarkAction, gives it its component name for error messages,
// and is told through OnRepaint when the picture has to be redrawn.
//
// TSymbolRepository is a non-visual component with a table of landmark symbol styles, stored
// in its own file.
//
// Files: line-oriented XML-like text with the signature "VEKRAruvu" and version "1.0"; one file
// may hold several documents of a kind, told apart by their id. They are not general XML: a
// document is found by its header line, its elements by the map unit's tag reader. Texts in
// attributes (ids, symbol names) are written with the entities &quot; &lt; &gt; &amp; and
// &#10; / &#13; for line breaks, and decoded on reading; a text without such characters is
// written unchanged, so files of plain names look exactly as they always did.
//
// Indices of landmarks and symbols are 1-based. Positions are decimal degrees, latitude
// positive north, longitude positive east.
//
// Sections: enumerations and records; landmark list; symbol repository; free routines.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "geo/vek_geomap_calib.h"
#include "platform/controls/classes.h"
#include "platform/graphics/color.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/shortstring.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/textfile.h"
#include "support/vek_types.h"

namespace vek {

// ---------------------------------------------------------------------------------------------
// Enumerations and records

/// Shape of a landmark symbol.
enum TLandMarkElement : uint8_t {
  lmCross,      ///< diagonal cross
  lmSquare,     ///< square
  lmTriangle,   ///< triangle
  lmCircle,     ///< circle
  lmArrowFrom,  ///< arrow pointing away from the position
  lmArrowTo,    ///< arrow pointing at the position
  lmCrossBox,   ///< square with a cross
  lmSpade,      ///< spade
  lmUserDef,    ///< drawn by the application
};

/// What OnLandMarkAction is asked to allow.
enum TLandMarkAction : uint8_t {
  lmaAdd,     ///< a landmark is about to be added
  lmaRemove,  ///< a landmark is about to be removed
};

/// Short name of a landmark, at most 15 characters.
using TLMIdentifier = ShortString<15>;

/// One landmark. A value-initialised record is the cleared record (all zero, lmCross, empty).
struct TLandMark {
  double Latitude = 0.0;             ///< degrees
  double Longitude = 0.0;            ///< degrees
  double Height = 0.0;               ///< height of the place (carried, not used for drawing)
  uint8_t LMClass = 0;               ///< class 0..255; classes can be hidden as a group
  int32_t UserTag = 0;               ///< free value for the application
  TLandMarkElement Element = lmCross;  ///< symbol shape
  int32_t Size = 0;                  ///< symbol size in screen pixels
  TColor ColorFG = 0;                ///< outline colour
  TColor ColorBG = 0;                ///< fill colour
  bool Transparent = false;          ///< draw the symbol without fill
  int32_t Direction = 0;             ///< direction of arrow symbols, degrees
  int32_t Length = 0;                ///< length of arrow symbols, pixels
  TLMIdentifier Identifier;          ///< short name (not stored in landmark files)
  TDateTime DateTime = 0.0;          ///< time stamp (not stored in landmark files)

  /// Field-by-field equality.
  friend bool operator==(const TLandMark&, const TLandMark&) = default;
};

/// Fired before a landmark is added or removed; Allowed comes preset to true, setting it false
/// vetoes this one landmark.
using TLandMarkActionEvent = std::function<void(TObject* Sender, bool& Allowed,
                                                const TLandMarkAction Action,
                                                const TLandMark& LandMarkData)>;

/// One entry of the symbol repository. A value-initialised record is all zero (as the entries
/// SetNEntries creates); DefaultSymbolRecord gives the defaults.
struct TSymbol {
  TLandMarkElement Element = lmCross;  ///< symbol shape
  int32_t Size = 0;                    ///< size in pixels (default 8)
  TColor ColorFG = 0;                  ///< outline colour (default black)
  TColor ColorBG = 0;                  ///< fill colour (default $FF, red)
  bool Transparent = false;            ///< without fill
  int32_t Direction = 0;               ///< arrow direction, degrees (default 90)
  int32_t Length = 0;                  ///< arrow length, pixels (default 40)
  ShortString<40> Name;                ///< name, at most 40 characters
  int32_t Category = 0;                ///< free grouping number

  /// Field-by-field equality.
  friend bool operator==(const TSymbol&, const TSymbol&) = default;
};

/// Display names of the symbol shapes, indexed by TLandMarkElement ("Cross" .. "User-Defined").
extern const char* const LMTypeNames[lmUserDef + 1];

/// The symbol record with the defaults: lmCross, size 8, black on red, not transparent,
/// direction 90, length 40, empty name, category 0.
TSymbol DefaultSymbolRecord();

// ---------------------------------------------------------------------------------------------
// Landmark list of a map

/// Capacity steps of the landmark list: the room starts at and grows by this many entries.
constexpr int32_t LandMarkRoomStep = 1000;

/// The landmarks of one map and the state that goes with them.
class TGeoMapLandMarks {
public:
  /// Empty list with room for 1000 landmarks; the template as described at GetLandMarkTemplate;
  /// no highlighted landmark; highlight colours blue and yellow with the flag false; all
  /// classes visible. Raises EVEKGeoMapError "insufficient memory" when the room cannot be had.
  TGeoMapLandMarks();

  // Owner hooks

  /// Called wherever the picture of the map has to be redrawn (the owner repaints).
  std::function<void()> OnRepaint;
  /// Gives the owner's component name for the instance message of errors (empty if unset).
  std::function<std::string()> OwnerName;
  /// Object passed as Sender to OnLandMarkAction (the map control).
  TObject* EventSender = nullptr;
  /// Asked before each landmark is added or removed by the operations that say so.
  TLandMarkActionEvent OnLandMarkAction;

  // The list

  /// Number of landmarks, addressed 1 .. NumLandMarks.
  int32_t GetNumLandMarks() const { return numLandMarks_; }
  /// Entries the list has room for: 1000, or the next multiple of 1000 above the count.
  int32_t GetLandMarkRoom() const { return static_cast<int32_t>(landMarks_.size()); }
  /// Landmark Index (1-based); the cleared record when Index is outside 1 .. NumLandMarks.
  TLandMark GetLandMarkData(int32_t Index) const;
  /// Replaces landmark Index and repaints; nothing when Index is outside 1 .. NumLandMarks.
  void SetLandMarkData(int32_t Index, const TLandMark& Data);

  // The template of the short forms of AddLandMark

  /// The record the short forms of AddLandMark start from. Initially: position and height 0,
  /// class 0, user tag 0, lmCross, size 7, blue on white ($FF0000 / $FFFFFF), not transparent,
  /// direction 0, length 10, empty identifier, date 0.
  const TLandMark& GetLandMarkTemplate() const { return template_; }
  /// Replaces the template (for example to give new landmarks another colour or class).
  void SetLandMarkTemplate(const TLandMark& Value) { template_ = Value; }

  // Adding (each asks OnLandMarkAction with lmaAdd; a veto changes nothing and does not repaint)

  /// Appends the template with this position and height; repaints.
  void AddLandMark(double Lat, double Long, double Height);
  /// Appends the template with this position, height, identifier and date; repaints.
  void AddLandMark(double Lat, double Long, double Height, const TLMIdentifier& Ident,
                   TDateTime Date);
  /// Appends a landmark made from every argument; repaints.
  void AddLandMark(double Lat, double Long, double Height, TLandMarkElement Element,
                   uint8_t LMClass, const TLMIdentifier& Ident, TDateTime Date, int32_t UserTag,
                   TColor ColorFG, TColor ColorBG, int32_t Size, bool Transp, int32_t Dir,
                   int32_t Leng);

  // Finding and removing. LMClass -1 means any class; a class below -1 or above 255 counts as
  // -1. Distances are plain degrees: (Latitude - Lat)^2 + (Longitude - Long)^2.

  /// Index of the landmark of the class nearest to (Lat, Long); the first of equally near ones;
  /// 0 when there is none (or none nearer than 1e5 degrees).
  int32_t FindLandMark(double Lat, double Long, int32_t LMClass) const;
  /// Removes the landmark FindLandMark gives, if OnLandMarkAction allows; the last landmark takes
  /// its place. Returns 1 when removed, else 0. Nothing at all on an empty list.
  int32_t RemoveLandMark(double Lat, double Long, int32_t LMClass);
  /// Removes every allowed landmark of the class strictly inside the circle of Radius degrees
  /// about (Lat, Long); returns the count removed. Nothing at all on an empty list.
  int32_t RemoveLandMark(double Lat, double Long, int32_t LMClass, double Radius);
  /// Removes every allowed landmark of the class with Left < Longitude < Right and
  /// Bottom < Latitude < Top; returns the count removed. Nothing at all on an empty list.
  int32_t RemoveLandMark(const TRectDouble& Area, int32_t LMClass);
  /// Removes the last landmark if allowed; nothing on an empty list.
  void RemoveLastLandMark();
  /// Empties the list without asking OnLandMarkAction; repaints.
  void RemoveAllLandMarks();
  /// Removes every allowed landmark of exactly this class. Nothing at all on an empty list.
  void RemoveAllLandMarks(uint8_t LMClass);

  // Highlighting and class visibility

  /// Index of the highlighted landmark, 0 for none. Not adjusted when landmarks are removed:
  /// an index beyond the count highlights nothing.
  int32_t GetHighLM() const { return highLM_; }
  /// Highlights landmark Index (0 when Index < 0 or Index > NumLandMarks); repaints when it changes.
  void SetHighLM(int32_t Index);
  /// First highlight colour (initially blue, $FF0000).
  TColor GetHighLightColor1() const { return highLightColor1_; }
  /// Second highlight colour (initially yellow, $00FFFF).
  TColor GetHighLightColor2() const { return highLightColor2_; }
  /// Highlight flag (initially false).
  bool GetHighLightFlag() const { return highLightFlag_; }
  /// Sets both highlight colours and the flag; repaints.
  void SetHighLightProperties(TColor Color1, TColor Color2, bool Flag);
  /// True when landmarks of the class are drawn (all are after construction).
  bool GetClassVisibility(uint8_t LMClass) const { return classVisible_[LMClass]; }
  /// Shows or hides the class; repaints (also when unchanged).
  void SetClassVisibility(uint8_t LMClass, bool Visible);

  // Files. Reading fires no events, does not repaint, and gives every landmark an empty
  // identifier and date 0 (files do not store them).

  /// Reads the gmlandmarks document with this id (the first one when ID is empty) from the
  /// file; false when the file cannot be opened or holds no such document (list unchanged).
  bool LoadLandMarks(const std::string& FileName, const std::string& ID);
  /// As LoadLandMarks, from a file open for reading, from its current line on.
  bool ReadLandMarksFromOpenXMLFile(TTextFile& F, const std::string& ID);
  /// As LoadLandMarks, from a stream from its current position (lines end at a line feed).
  bool ReadLandMarksFromStream(TStream& Stream, const std::string& ID);
  /// Creates (or overwrites) the file with the XML declaration and one gmlandmarks document;
  /// EInOutError when it cannot be written.
  void SaveLandmarks(const std::string& FileName, const std::string& ID) const;
  /// Writes one gmlandmarks document with this id into a file open for writing, preceded by
  /// the XML declaration when WriteHeader is true. Layout:
  ///   <?xml version="1.0"?>                                   (only with WriteHeader)
  ///   (empty line)
  ///   <!-- TGeoMap Landmarks / VEK Dodidered Oriri -->
  ///   <gmlandmarks sig="VEKRAruvu" vers="1.0" id="ID">
  ///   <landmark lat=".." long=".." height=".." class=".." usertag=".." colorfg="00FF0000"
  ///     colorbg=".." size=".." transp="FALSE" dir=".." leng=".." element="Cross" />  (one line each)
  ///   </gmlandmarks>
  /// Positions and heights are written in the shortest form that reads back as the same
  /// double, with a point ("47.5", "-0.125", "1e-05").
  void WriteLandMarksToOpenXMLFile(TTextFile& F, bool WriteHeader, const std::string& ID) const;

private:
  bool Allowed(TLandMarkAction Action, const TLandMark& Data);
  void Append(const TLandMark& Data);
  void ResetRoom();
  void Repaint() const;
  int32_t RemoveMarked(const std::vector<bool>& Marked, int32_t NumMarked);
  [[noreturn]] void OutOfMemory() const;
  template <class Source> bool ReadDocument(Source& Src, const std::string& ID);

  std::vector<TLandMark> landMarks_;  // the room; entries 0 .. numLandMarks_-1 in use
  int32_t numLandMarks_ = 0;
  TLandMark template_;
  int32_t highLM_ = 0;
  TColor highLightColor1_ = 0xFF0000;
  TColor highLightColor2_ = 0x00FFFF;
  bool highLightFlag_ = false;
  bool classVisible_[256];
};

// ---------------------------------------------------------------------------------------------
// Symbol repository

/// A table of landmark symbol styles, 1-based, with a backup copy and its own file.
class TSymbolRepository : public TComponent {
public:
  /// Empty repository (NumEntries 0, room for 1000 entries), empty backup.
  explicit TSymbolRepository(TComponent* AOwner);

  /// Number of entries (published property NumEntries).
  int32_t GetNumEntries() const { return numEntries_; }
  /// Sets NumEntries to N with room for exactly N entries; entries that come new are
  /// zero-filled (not defaults). N < 0 is ignored.
  void SetNEntries(int32_t N);
  /// Entries the repository has room for.
  int32_t GetRoom() const { return static_cast<int32_t>(entries_.size()); }
  /// Entry Index (1-based); DefaultSymbolRecord when Index is outside 1 .. NumEntries.
  TSymbol GetValues(int32_t Index) const;
  /// Stores entry Index; nothing outside 1 .. NumEntries.
  void SetValues(int32_t Index, const TSymbol& Value);
  /// Sets every entry 1 .. NumEntries to DefaultSymbolRecord; the count stays.
  void Clear();
  /// Copies the count and the entries into the backup.
  void Backup();
  /// Copies the backup back (count and room included).
  void Restore();
  /// Number of entries in the backup.
  int32_t GetBackupNumEntries() const { return backupNum_; }

  /// From another TSymbolRepository: count, entries, backup count and backup become equal to
  /// the source's. Anything else goes to the platform's default.
  void Assign(const TPersistent* Source) override;
  /// Lets a TSymbolRepository destination assign from this one; else the platform's default.
  void AssignTo(TPersistent* Dest) const override;

  // Files

  /// Creates (or overwrites) the file with one lmsymbols document with this id:
  ///   <?xml version="1.0"?>
  ///   (empty line)
  ///   <!-- TGeoMap Landmark Repository / VEK Dodidered Oriri -->
  ///   <lmsymbols sig="VEKRAruvu" vers="1.0" id="ID">
  ///   <symbol element="Cross" name=".." category="0" colorfg="00000000" colorbg="000000FF"
  ///     size="8" transp="FALSE" dir="90" leng="40" />   (one line per entry)
  ///   </lmsymbols>
  /// Lets EInOutError propagate when the file cannot be created or written.
  void StoreOnFile(const std::string& FileName, const std::string& ID) const;
  /// Reads the lmsymbols document with this id (the first when ID is empty); false when the
  /// file cannot be opened or holds no such document (repository unchanged).
  bool LoadFromFile(const std::string& FileName, const std::string& ID);
  /// As LoadFromFile, from a file open for reading, from its current line on.
  bool ReadFromOpenXMLFile(TTextFile& F, const std::string& ID);
  /// As LoadFromFile, from a stream from its current position.
  bool ReadFromStream(TStream& Stream, const std::string& ID);

private:
  template <class Source> bool ReadDocument(Source& Src, const std::string& ID);
  void Append(const TSymbol& Value);

  std::vector<TSymbol> entries_;  // the room; entries 0 .. numEntries_-1 in use
  int32_t numEntries_ = 0;
  std::vector<TSymbol> backup_;
  int32_t backupNum_ = 0;
};

}  // namespace vek
