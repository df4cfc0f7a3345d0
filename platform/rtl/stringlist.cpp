/*
 * Implements a list of strings, each with an object pointer and a numeric tag, that can keep
 * itself sorted and convert to and from lines, delimited text and name-value pairs. Changes to
 * text, objects or order are bracketed by Changing and Changed, which raise the events unless an
 * update is open. While the sorted flag is set, additions and lookups go through the binary search
 * in Find, so operations that could break the order are refused. Bulk loading clears the items
 * inside one update and refills them.
 */
#include "platform/rtl/stringlist.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/strings.h"

#include <algorithm>

namespace vek {

// Copies the items and settings but neither the event handlers nor the update count. Object
// pointers are copied as they are, so both lists refer to the same objects.
TStringList::TStringList(const TStringList& other)
    : Items(other.Items), LineBreak(other.LineBreak), SortedFlag(other.SortedFlag),
      CaseSens(other.CaseSens), Strict(other.Strict), Dups(other.Dups), Delim(other.Delim),
      Quote(other.Quote), NameSep(other.NameSep) {}

// The target keeps its own event handlers and update count. Assigning a list to itself returns
// before any event is raised.
TStringList& TStringList::operator=(const TStringList& other) {
  if (this == &other) return *this;
  Changing();
  Items = other.Items;
  LineBreak = other.LineBreak;
  SortedFlag = other.SortedFlag;
  CaseSens = other.CaseSens;
  Strict = other.Strict;
  Dups = other.Dups;
  Delim = other.Delim;
  Quote = other.Quote;
  NameSep = other.NameSep;
  Changed();
  return *this;
}

void TStringList::Check(int32_t index) const {
  if (index < 0 || index >= Count())
    throw ERangeError("List index out of bounds (" + std::to_string(index) + ")");
}

// Find depends on the items being in Compare order, so callers that place or overwrite text at a
// chosen index stop here when the list is sorted.
void TStringList::CheckUnsorted(const char* what) const {
  if (SortedFlag) throw EInvalidOperation(std::string(what) + ": operation not allowed on sorted list");
}

int TStringList::Compare(std::string_view a, std::string_view b) const {
  return CaseSens ? CompareStr(a, b) : CompareText(a, b);
}

void TStringList::Changing() {
  if (UpdateCount == 0 && OnChanging) OnChanging(this);
}
void TStringList::Changed() {
  if (UpdateCount == 0 && OnChange) OnChange(this);
}

void TStringList::BeginUpdate() {
  // Changing must run before the count goes up, as it stays silent once UpdateCount is above 0.
  // Nested calls only count, so the outermost pair raises one event at each end.
  if (UpdateCount == 0) Changing();
  ++UpdateCount;
}
void TStringList::EndUpdate() {
  // An unmatched call is ignored, which keeps the count from going negative.
  if (UpdateCount == 0) return;
  if (--UpdateCount == 0) Changed();
}

const std::string& TStringList::Get(int32_t index) const {
  Check(index);
  return Items[static_cast<std::size_t>(index)].S;
}

void TStringList::Set(int32_t index, std::string_view s) {
  CheckUnsorted("Set");
  Check(index);
  Changing();
  Items[static_cast<std::size_t>(index)].S = std::string(s);
  Changed();
}

void* TStringList::GetObject(int32_t index) const {
  Check(index);
  return Items[static_cast<std::size_t>(index)].Object;
}
void TStringList::SetObject(int32_t index, void* object) {
  Check(index);
  Changing();
  Items[static_cast<std::size_t>(index)].Object = object;
  Changed();
}
int64_t TStringList::GetTag(int32_t index) const {
  Check(index);
  return Items[static_cast<std::size_t>(index)].Tag;
}
// Unlike SetObject, setting a tag raises no events.
void TStringList::SetTag(int32_t index, int64_t tag) {
  Check(index);
  Items[static_cast<std::size_t>(index)].Tag = tag;
}

// Does no checking of its own: callers must pass an index in 0..Count(), and on a sorted list the
// one that Find gave.
void TStringList::InsertItem(int32_t index, std::string_view s, void* object) {
  Changing();
  Items.insert(Items.begin() + index, Item{std::string(s), object, 0});
  Changed();
}

int32_t TStringList::Add(std::string_view s) { return AddObject(s, nullptr); }

int32_t TStringList::AddObject(std::string_view s, void* object) {
  int32_t index = Count();
  if (SortedFlag) {
    // Find replaces the append position with the first position whose string is not less than s.
    // An accepted duplicate therefore goes in front of its equals. With dupIgnore the existing
    // item's index is returned and the object passed in is not stored.
    if (Find(s, index)) {
      if (Dups == dupIgnore) return index;
      if (Dups == dupError) throw EInvalidOperation("String list does not allow duplicates");
    }
  }
  InsertItem(index, s, object);
  return index;
}

void TStringList::AddStrings(const TStringList& other) {
  BeginUpdate();
  try {
    for (const Item& it : other.Items) {
      const int32_t i = AddObject(it.S, it.Object);
      // AddObject takes no tag, so it is set afterwards at the index returned, which in a sorted
      // list need not be the last.
      Items[static_cast<std::size_t>(i)].Tag = it.Tag;
    }
  } catch (...) {
    // The update has to be closed on failure too, or the list would raise no further change
    // events.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStringList::Insert(int32_t index, std::string_view s) {
  CheckUnsorted("Insert");
  // An index equal to Count() is allowed here and appends.
  if (index < 0 || index > Count())
    throw ERangeError("List index out of bounds (" + std::to_string(index) + ")");
  InsertItem(index, s, nullptr);
}

void TStringList::Delete(int32_t index) {
  Check(index);
  Changing();
  Items.erase(Items.begin() + index);
  Changed();
}

void TStringList::Exchange(int32_t index1, int32_t index2) {
  CheckUnsorted("Exchange");
  Check(index1);
  Check(index2);
  Changing();
  std::swap(Items[static_cast<std::size_t>(index1)], Items[static_cast<std::size_t>(index2)]);
  Changed();
}

void TStringList::Move(int32_t curIndex, int32_t newIndex) {
  CheckUnsorted("Move");
  Check(curIndex);
  Check(newIndex);
  if (curIndex == newIndex) return;
  Changing();
  // newIndex is the position after the removal: moving 0 to 2 in [A, B, C, D] erases A and inserts
  // it at 2, giving [B, C, A, D].
  Item it = std::move(Items[static_cast<std::size_t>(curIndex)]);
  Items.erase(Items.begin() + curIndex);
  Items.insert(Items.begin() + newIndex, std::move(it));
  Changed();
}

void TStringList::Clear() {
  if (Items.empty()) return;
  Changing();
  Items.clear();
  Changed();
}

int32_t TStringList::IndexOf(std::string_view s) const {
  if (SortedFlag) {
    int32_t i;
    return Find(s, i) ? i : -1;
  }
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (Compare(Items[i].S, s) == 0) return static_cast<int32_t>(i);
  return -1;
}

int32_t TStringList::IndexOfObject(const void* object) const {
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (Items[i].Object == object) return static_cast<int32_t>(i);
  return -1;
}

// Requires the items to be in Compare order. index is set even when the result is false, as the
// place to insert s: searching d in [a, c, e] tests c, then e, and ends with index 2. Among equal
// strings it gives the first.
bool TStringList::Find(std::string_view s, int32_t& index) const {
  // first position whose string is not less than s
  int32_t lo = 0, hi = Count();
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (Compare(Items[static_cast<std::size_t>(mid)].S, s) < 0) lo = mid + 1;
    else hi = mid;
  }
  index = lo;
  return lo < Count() && Compare(Items[static_cast<std::size_t>(lo)].S, s) == 0;
}

void TStringList::SortItems() {
  // The stable sort keeps strings that compare equal in their present relative order, which
  // matters when case is ignored.
  std::stable_sort(Items.begin(), Items.end(),
                   [this](const Item& a, const Item& b) { return Compare(a.S, b.S) < 0; });
}

void TStringList::Sort() {
  Changing();
  SortItems();
  Changed();
}

void TStringList::CustomSort(const std::function<int(const TStringList&, int32_t, int32_t)>& compare) {
  CheckUnsorted("CustomSort");
  // sort an index permutation so the comparer sees the list unchanged while it runs
  std::vector<int32_t> order(Items.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  // After sorting, order[k] is the old index of the item that belongs at k: [c, a, b] put in
  // alphabetical order gives [1, 2, 0].
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return compare(*this, a, b) < 0; });
  std::vector<Item> sorted;
  sorted.reserve(Items.size());
  for (int32_t i : order) sorted.push_back(std::move(Items[static_cast<std::size_t>(i)]));
  Changing();
  Items = std::move(sorted);
  Changed();
}

void TStringList::SetSorted(bool value) {
  if (value == SortedFlag) return;
  // Only switching on needs a sort; switching off leaves the items where they are.
  if (value) Sort();
  SortedFlag = value;
}

void TStringList::SetCaseSensitive(bool value) {
  if (value == CaseSens) return;
  CaseSens = value;
  // The old order may not hold under the new comparison, and Find would then miss strings, so a
  // sorted list is sorted again.
  if (SortedFlag) Sort();
}

std::string TStringList::GetText() const {
  std::string out;
  // The last line gets a line break as well, so an empty list gives empty text while a single
  // empty string gives one LineBreak.
  for (const Item& it : Items) {
    out += it.S;
    out += LineBreak;
  }
  return out;
}

void TStringList::SetText(std::string_view text) {
  BeginUpdate();
  try {
    SplitLines(text);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Ends a line at CR, LF or CRLF, whatever LineBreak is. "a\r\n\nb" gives "a", "" and "b", while a
// break at the very end adds no empty item. Its caller holds an update open, since the items are
// cleared without an event.
void TStringList::SplitLines(std::string_view text) {
  Items.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = i;
    while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
    const std::string_view line = text.substr(i, j - i);
    // A sorted list takes each line through AddObject for its position and the duplicate rule,
    // which may raise an exception. An unsorted one can simply append.
    if (SortedFlag) AddObject(line, nullptr);
    else Items.push_back(Item{std::string(line), nullptr, 0});
    if (j < text.size() && text[j] == '\r') {
      ++j;
      if (j < text.size() && text[j] == '\n') ++j; // CRLF
    } else if (j < text.size()) {
      ++j; // LF
    }
    i = j;
  }
}

std::string TStringList::GetDelimitedText() const {
  // A lone empty string is written as two quote characters, because plain empty text would read
  // back as a list without items.
  if (Items.size() == 1 && Items[0].S.empty()) return std::string(2, Quote);
  std::string out;
  for (std::size_t k = 0; k < Items.size(); ++k) {
    if (k) out += Delim;
    const std::string& s = Items[k].S;
    bool quote = false;
    // The cast makes bytes from 0x80 up compare as large values; with a signed char they would be
    // negative and count as blanks.
    for (char c : s)
      if (static_cast<unsigned char>(c) <= ' ' || c == Delim || c == Quote) { quote = true; break; }
    out += quote ? QuotedStr(s, Quote) : s;
  }
  return out;
}

void TStringList::SetDelimitedText(std::string_view text) {
  BeginUpdate();
  try {
    Items.clear();
    std::size_t i = 0;
    const std::size_t n = text.size();
    // With Strict set no character counts as blank, so only Delim separates items and spaces
    // become part of them.
    auto isSpace = [&](char c) { return !Strict && static_cast<unsigned char>(c) <= ' '; };
    while (i < n && isSpace(text[i])) ++i;
    // Empty text, or only blanks when not strict, gives no items at all.
    bool expectItem = i < n;
    while (expectItem) {
      std::string item;
      if (i < n && text[i] == Quote) {
        ++i;
        while (i < n) {
          if (text[i] == Quote) {
            // A doubled quote stands for one quote character: with the quote '"', "a""b" in quotes
            // is read as a"b. When the closing quote is absent, the item runs to the end of the
            // text.
            if (i + 1 < n && text[i + 1] == Quote) { item += Quote; i += 2; continue; }
            ++i;
            break;
          }
          item += text[i++];
        }
        // anything glued to the closing quote belongs to the item
        while (i < n && text[i] != Delim && !isSpace(text[i])) item += text[i++];
      } else {
        while (i < n && text[i] != Delim && !isSpace(text[i])) item += text[i++];
      }
      if (SortedFlag) AddObject(item, nullptr);
      else Items.push_back(Item{item, nullptr, 0});
      while (i < n && isSpace(text[i])) ++i;
      // Decides whether another item follows. With a comma as Delim and Strict off, "a, b c,"
      // gives a, b, c and an empty item, while blanks at the end add nothing.
      expectItem = false;
      if (i < n) {
        if (text[i] == Delim) {
          ++i;
          while (i < n && isSpace(text[i])) ++i;
          expectItem = true; // a trailing delimiter gives an empty last item
        } else {
          expectItem = true; // blank-separated item
        }
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TStringList::GetCommaText() const {
  TStringList tmp;
  // Only the items are copied, so this list's own Delim and Quote play no part and the new list's
  // initial settings apply.
  tmp.Items = Items;
  return tmp.GetDelimitedText();
}

void TStringList::SetCommaText(std::string_view text) {
  // SetDelimitedText reads its settings from the members, so they are switched for the call and
  // put back on both the normal and the exception path.
  const char d = Delim, q = Quote;
  const bool s = Strict;
  Delim = ',';
  Quote = '"';
  Strict = false;
  try {
    SetDelimitedText(text);
  } catch (...) {
    Delim = d; Quote = q; Strict = s;
    throw;
  }
  Delim = d;
  Quote = q;
  Strict = s;
}

std::string TStringList::GetName(int32_t index) const {
  const std::string& s = Get(index);
  // The first separator splits the line: with '=' as NameSep, "a=b=c" has the name "a" and, in
  // GetValueFromIndex, the value "b=c".
  const std::size_t p = s.find(NameSep);
  return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string TStringList::GetValueFromIndex(int32_t index) const {
  const std::string& s = Get(index);
  const std::size_t p = s.find(NameSep);
  return p == std::string::npos ? std::string() : s.substr(p + 1);
}

int32_t TStringList::IndexOfName(std::string_view name) const {
  for (std::size_t i = 0; i < Items.size(); ++i) {
    const std::string& s = Items[i].S;
    const std::size_t p = s.find(NameSep);
    // Lines without a separator have no name and are passed over. The search is linear even in a
    // sorted list, and the first match wins.
    if (p != std::string::npos && Compare(std::string_view(s).substr(0, p), name) == 0)
      return static_cast<int32_t>(i);
  }
  return -1;
}

std::string TStringList::GetValue(std::string_view name) const {
  const int32_t i = IndexOfName(name);
  // A name that is not present and a name with an empty value both give an empty string;
  // IndexOfName tells them apart.
  return i < 0 ? std::string() : GetValueFromIndex(i);
}

void TStringList::SetValue(std::string_view name, std::string_view value) {
  const int32_t i = IndexOfName(name);
  std::string line(name);
  line += NameSep;
  line += value;
  // An empty value removes the first line with that name instead of storing "name=", and does
  // nothing when there is none.
  if (value.empty()) {
    if (i >= 0) Delete(i);
  } else if (i < 0) {
    Add(line);
  } else if (SortedFlag) {
    // Set is refused on a sorted list, so the line is deleted and added again at its sorted place,
    // with one pair of events for both steps.
    BeginUpdate();
    Delete(i);
    Add(line);
    EndUpdate();
  } else {
    Set(i, line);
  }
}

void TStringList::LoadFromFile(const std::string& fileName) {
  TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f);
}

void TStringList::SaveToFile(const std::string& fileName) const {
  TFileStream f(fileName, fmCreate);
  SaveToStream(f);
}

void TStringList::LoadFromStream(TStream& stream) {
  // Loading starts at the stream's present position, unlike TMemoryStream::LoadFromStream, which
  // rewinds its source. A position beyond the end counts as nothing left.
  const int64_t left = stream.GetSize() - stream.GetPosition();
  std::string data(static_cast<std::size_t>(std::max<int64_t>(left, 0)), '\0');
  stream.ReadBuffer(data.data(), static_cast<int64_t>(data.size()));
  // The items are replaced only after the read has succeeded, so a short read leaves the list
  // unchanged.
  SetText(data);
}

void TStringList::SaveToStream(TStream& stream) const {
  const std::string text = GetText();
  stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

} // namespace vek
