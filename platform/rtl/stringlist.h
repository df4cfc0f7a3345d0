#pragma once
// TStringList: a list of strings with an optional object pointer and tag per item.
//
// Indices are 0-based (as the list has always been); an index outside 0..Count()-1 raises
// ERangeError ("List index out of bounds (5)"). Comparisons follow CaseSensitive (default
// false: ASCII case is ignored). A sorted list keeps its order on Add; Insert, Exchange and
// SetStrings on a sorted list raise EInvalidOperation, as would break the order.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

class TStream;

/// What a sorted list does with a string it already holds.
enum TDuplicates : uint8_t {
  dupIgnore, ///< Add returns the index of the existing string and adds nothing
  dupAccept, ///< the string is added again
  dupError   ///< Add raises EInvalidOperation ("String list does not allow duplicates")
};

/// An ordered list of strings.
class TStringList {
public:
  /// Called after every change (when not inside BeginUpdate/EndUpdate).
  std::function<void(TStringList* sender)> OnChange;
  /// Called before every change (when not inside BeginUpdate/EndUpdate).
  std::function<void(TStringList* sender)> OnChanging;

  /// An empty list.
  TStringList() = default;
  /// Copies strings, objects, tags and the settings; not the events.
  TStringList(const TStringList& other);
  /// Copies strings, objects, tags and the settings; not the events (fires OnChange).
  TStringList& operator=(const TStringList& other);

  // Items

  /// Number of strings.
  int32_t Count() const { return static_cast<int32_t>(Items.size()); }
  /// Same as Count.
  int32_t GetCount() const { return Count(); }
  /// String at index.
  const std::string& Get(int32_t index) const;
  /// Replaces the string at index (EInvalidOperation on a sorted list).
  void Set(int32_t index, std::string_view s);
  /// Same as Get.
  const std::string& GetStrings(int32_t index) const { return Get(index); }
  /// Same as Set.
  void SetStrings(int32_t index, std::string_view s) { Set(index, s); }
  /// Same as Get.
  const std::string& operator[](int32_t index) const { return Get(index); }
  /// Object pointer of the item at index (nullptr when none was set).
  void* GetObject(int32_t index) const;
  /// Sets the object pointer of the item at index (not owned).
  void SetObject(int32_t index, void* object);
  /// Integer tag of the item at index (0 when none was set).
  int64_t GetTag(int32_t index) const;
  /// Sets the integer tag of the item at index.
  void SetTag(int32_t index, int64_t tag);

  // Changing

  /// Appends s (or, when sorted, inserts it in order); returns its index (see TDuplicates).
  int32_t Add(std::string_view s);
  /// Add with an object pointer.
  int32_t AddObject(std::string_view s, void* object);
  /// Adds every string of other.
  void AddStrings(const TStringList& other);
  /// Inserts s before index (0..Count()); EInvalidOperation on a sorted list.
  void Insert(int32_t index, std::string_view s);
  /// Removes the item at index.
  void Delete(int32_t index);
  /// Swaps two items; EInvalidOperation on a sorted list.
  void Exchange(int32_t index1, int32_t index2);
  /// Moves the item at curIndex to newIndex; EInvalidOperation on a sorted list.
  void Move(int32_t curIndex, int32_t newIndex);
  /// Removes every item.
  void Clear();
  /// Suspends OnChange/OnChanging until the matching EndUpdate (nestable).
  void BeginUpdate();
  /// Ends an update; the outermost one fires OnChange once.
  void EndUpdate();

  // Searching and sorting

  /// Index of the first string equal to s (by CaseSensitive), -1 when none; binary search
  /// when sorted.
  int32_t IndexOf(std::string_view s) const;
  /// Index of the first item whose object pointer is object, -1 when none.
  int32_t IndexOfObject(const void* object) const;
  /// Sorted lists: true when s is present; index is its position or where it would go.
  bool Find(std::string_view s, int32_t& index) const;
  /// Sorts ascending by CaseSensitive (stable).
  void Sort();
  /// Sorts by compare(list, i, j) < 0 (stable); the list must not be sorted.
  void CustomSort(const std::function<int(const TStringList& list, int32_t i, int32_t j)>& compare);
  /// Whether the list keeps itself sorted; switching on sorts it.
  bool GetSorted() const { return SortedFlag; }
  /// Switches sorting on (sorts at once) or off.
  void SetSorted(bool value);
  /// Treatment of duplicates in a sorted list.
  TDuplicates GetDuplicates() const { return Dups; }
  /// Sets the treatment of duplicates (affects later additions only).
  void SetDuplicates(TDuplicates value) { Dups = value; }
  /// Whether comparisons respect case.
  bool GetCaseSensitive() const { return CaseSens; }
  /// Sets case sensitivity; a sorted list is sorted again.
  void SetCaseSensitive(bool value);

  // Whole text

  /// Every string followed by the line break ("\r\n"): ["a","b"] -> "a\r\nb\r\n".
  std::string GetText() const;
  /// Replaces the items with the lines of text, split at CRLF, LF or CR; a line end at the
  /// very end gives no empty last line.
  void SetText(std::string_view text);
  /// Line break used by GetText and SaveTo... ("\r\n").
  void SetLineBreak(std::string_view lineBreak) { LineBreak = lineBreak; }
  /// The line break used by GetText.
  const std::string& GetLineBreak() const { return LineBreak; }
  /// Items joined by the delimiter; an item containing a byte <= ' ', the delimiter or the quote
  /// character is quoted (inner quotes doubled): ["a b","c"] -> "\"a b\",c". A single empty
  /// item gives "\"\"".
  std::string GetDelimitedText() const;
  /// Replaces the items with the parsed text: quoted items may hold anything; unquoted items
  /// end at the delimiter and, unless StrictDelimiter, also at a byte <= ' '.
  void SetDelimitedText(std::string_view text);
  /// GetDelimitedText with "," and '"'.
  std::string GetCommaText() const;
  /// SetDelimitedText with "," and '"'.
  void SetCommaText(std::string_view text);
  /// Delimiter of the delimited text (',').
  char GetDelimiter() const { return Delim; }
  /// Sets the delimiter of the delimited text.
  void SetDelimiter(char c) { Delim = c; }
  /// Quote character of the delimited text ('"').
  char GetQuoteChar() const { return Quote; }
  /// Sets the quote character of the delimited text.
  void SetQuoteChar(char c) { Quote = c; }
  /// Whether only the delimiter ends an unquoted item (false: blanks too).
  bool GetStrictDelimiter() const { return Strict; }
  /// Sets StrictDelimiter.
  void SetStrictDelimiter(bool value) { Strict = value; }

  // Name=Value items

  /// The part before the first separator ('='), or "" when the item has none.
  std::string GetName(int32_t index) const;
  /// The part after the first separator of the item at index ("" when none).
  std::string GetValueFromIndex(int32_t index) const;
  /// The value of the first item named name ("" when none).
  std::string GetValue(std::string_view name) const;
  /// Sets the value of the item named name (adding "name=value" when absent); an empty value
  /// removes the item.
  void SetValue(std::string_view name, std::string_view value);
  /// Index of the first item named name, -1 when none.
  int32_t IndexOfName(std::string_view name) const;
  /// Separator between name and value ('=').
  char GetNameValueSeparator() const { return NameSep; }
  /// Sets the separator between name and value.
  void SetNameValueSeparator(char c) { NameSep = c; }

  // Files and streams (EInOutError naming the file)

  /// Replaces the items with the lines of a file.
  void LoadFromFile(const std::string& fileName);
  /// Writes GetText() to a new file.
  void SaveToFile(const std::string& fileName) const;
  /// Replaces the items with the lines from the stream's position to its end.
  void LoadFromStream(TStream& stream);
  /// Writes GetText() at the stream's position.
  void SaveToStream(TStream& stream) const;

private:
  struct Item {
    std::string S;
    void* Object = nullptr;
    int64_t Tag = 0;
  };
  void Check(int32_t index) const;
  void CheckUnsorted(const char* what) const;
  int Compare(std::string_view a, std::string_view b) const;
  void Changing();
  void Changed();
  void InsertItem(int32_t index, std::string_view s, void* object);
  void SortItems();
  void SplitLines(std::string_view text);

  std::vector<Item> Items;
  std::string LineBreak = "\r\n";
  bool SortedFlag = false;
  bool CaseSens = false;
  bool Strict = false;
  TDuplicates Dups = dupIgnore;
  char Delim = ',';
  char Quote = '"';
  char NameSep = '=';
  int UpdateCount = 0;
};

} // namespace vek
