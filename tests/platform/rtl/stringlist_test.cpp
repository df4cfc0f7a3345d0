/*
 * Checks TStringList as a plain list, as a sorted set and as a table of name=value pairs. Its
 * items are turned into text and back through line ends, comma text or a chosen delimiter, and
 * through files and streams. Settings such as the sort flag, case sensitivity and duplicate
 * handling change what later calls on the same list do, so the order of statements within a test
 * matters. Change events are counted last, including nested updates.
 */
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/stringlist.h"
#include "tempdir.h"

#include <gtest/gtest.h>

using namespace vek;

namespace {
// Copies the items through Count and the index operator, so that whole lists can be compared and
// printed on failure.
std::vector<std::string> ItemsOf(const TStringList& l) {
  std::vector<std::string> v;
  for (int32_t i = 0; i < l.Count(); ++i) v.push_back(l[i]);
  return v;
}
using V = std::vector<std::string>;
} // namespace

TEST(StringList, TextJoinsWithCrLfAndSplitsOnAnyLineEnd) {
  TStringList l;
  l.Add("a");
  l.Add("b");
  EXPECT_EQ(l.GetText(), "a\r\nb\r\n");
  // A line end closes an item and does not open a new one, so "a\r\n" is one item. CR LF counts as
  // one line end, but LF CR as two, which leaves an empty item between them.
  const struct { const char* Text; V Items; } cases[] = {
      {"x\r\ny\nz\rw", {"x", "y", "z", "w"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"", {}},
      {"\n", {""}},
      {"\r\r\n", {"", ""}},
      {"a\n\rb", {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    l.SetText(c.Text);
    EXPECT_EQ(ItemsOf(l), c.Items) << c.Text;
  }
}

TEST(StringList, CommaTextQuotesWhatNeedsItAndReadsItBack) {
  TStringList l;
  for (const char* s : {"a b", "c", "", "d\"e", "f,g"}) l.Add(s);
  // Blanks, quotes and commas force quoting, and a quote inside an item is doubled. An empty item
  // between others needs no quotes.
  EXPECT_EQ(l.GetCommaText(), "\"a b\",c,,\"d\"\"e\",\"f,g\"");
  TStringList back;
  back.SetCommaText(l.GetCommaText());
  EXPECT_EQ(ItemsOf(back), ItemsOf(l));

  // A comma at the end still announces an item, so "a," gives two. A missing closing quote is
  // tolerated.
  const struct { const char* Text; V Items; } cases[] = {
      {"a b, c,\"d, e\"", {"a", "b", "c", "d, e"}}, // blanks separate unquoted items
      {"a,", {"a", ""}},
      {"", {}},
      {"  x  ", {"x"}},
      {"\"\"", {""}},
      {"\"unterminated", {"unterminated"}},
  };
  for (const auto& c : cases) {
    back.SetCommaText(c.Text);
    EXPECT_EQ(ItemsOf(back), c.Items) << c.Text;
  }
  back.Clear();
  back.Add("");
  // A single empty item has to be written as a quoted pair, because empty text reads back as a
  // list without items.
  EXPECT_EQ(back.GetCommaText(), "\"\"");
}

TEST(StringList, DelimitedTextWithOwnDelimiterQuoteAndStrictness) {
  TStringList l;
  l.SetDelimiter(';');
  l.SetQuoteChar('\'');
  // With strict delimiters blanks no longer split items, so "a b" stays whole when read. Writing
  // still puts quotes around it.
  l.SetStrictDelimiter(true);
  l.SetDelimitedText("a b;'c;d';e");
  EXPECT_EQ(ItemsOf(l), (V{"a b", "c;d", "e"}));
  EXPECT_EQ(l.GetDelimitedText(), "'a b';'c;d';e");
}

TEST(StringList, SortedListsAndDuplicates) {
  TStringList l;
  l.SetSorted(true);
  l.Add("b");
  l.Add("a");
  l.Add("C");
  EXPECT_EQ(ItemsOf(l), (V{"a", "b", "C"})); // case ignored by default
  // The item is not added; the result is the index of the "a" already there.
  EXPECT_EQ(l.Add("A"), 0);                   // dupIgnore
  EXPECT_EQ(l.Count(), 3);
  EXPECT_EQ(l.IndexOf("c"), 2);
  l.SetDuplicates(dupError);
  EXPECT_THROW(l.Add("B"), EInvalidOperation);
  l.SetDuplicates(dupAccept);
  l.Add("B");
  EXPECT_EQ(l.Count(), 4);
  // A position chosen by the caller could break the order that searching depends on, so Insert and
  // Set are refused while the list is sorted.
  EXPECT_THROW(l.Insert(0, "z"), EInvalidOperation);
  EXPECT_THROW(l.Set(0, "z"), EInvalidOperation);
  // Switching case sensitivity sorts the list anew, since the old order no longer fits the
  // comparison.
  l.SetCaseSensitive(true);
  EXPECT_EQ(l.IndexOf("c"), -1);
  EXPECT_EQ(ItemsOf(l), (V{"B", "C", "a", "b"})); // byte order once case counts
  int32_t at;
  EXPECT_FALSE(l.Find("Ba", at));
  // On a miss, Find returns the place where the text belongs: "Ba" goes after "B" and before "C".
  EXPECT_EQ(at, 1);
}

TEST(StringList, UnsortedEditingIndexesAndObjects) {
  TStringList l;
  int x = 0, y = 0;
  l.AddObject("one", &x);
  l.Add("three");
  l.Insert(1, "two");
  l.SetObject(2, &y);
  l.SetTag(0, 42);
  EXPECT_EQ(ItemsOf(l), (V{"one", "two", "three"}));
  EXPECT_EQ(l.GetObject(0), &x);
  EXPECT_EQ(l.GetObject(1), nullptr);
  EXPECT_EQ(l.IndexOfObject(&y), 2);
  EXPECT_EQ(l.GetTag(0), 42);
  // The exchange gives three, two, one; moving item 0 to index 1 then gives two, three, one.
  l.Exchange(0, 2);
  l.Move(0, 1);
  EXPECT_EQ(ItemsOf(l), (V{"two", "three", "one"}));
  EXPECT_EQ(l.GetTag(2), 42); // tags travel with their item
  l.Delete(0);
  EXPECT_EQ(l.IndexOf("ONE"), 1);
  EXPECT_THROW(l.Get(2), ERangeError);
  EXPECT_THROW(l.Delete(-1), ERangeError);
  EXPECT_THROW(l.Insert(3, "x"), ERangeError);
  l.Sort();
  EXPECT_EQ(ItemsOf(l), (V{"one", "three"}));
  // Sorts by falling length. The sizes are cast to int first because the difference of unsigned
  // sizes would wrap instead of turning negative.
  l.CustomSort([](const TStringList& s, int32_t i, int32_t j) { return int(s[j].size()) - int(s[i].size()); });
  EXPECT_EQ(ItemsOf(l), (V{"three", "one"}));
}

TEST(StringList, NamesAndValues) {
  TStringList l;
  l.SetText("k=v\nx=1=2\nplain\n");
  EXPECT_EQ(l.GetName(0), "k");
  // A line without an equals sign has no name.
  EXPECT_EQ(l.GetName(2), "");
  // Names are matched without regard to case, and only the first equals sign splits the line.
  EXPECT_EQ(l.GetValue("X"), "1=2");
  EXPECT_EQ(l.GetValueFromIndex(1), "1=2");
  EXPECT_EQ(l.GetValue("missing"), "");
  l.SetValue("k", "w");
  l.SetValue("new", "n");
  // Setting an empty value removes the line, while an unknown name is appended and a known one
  // keeps its place.
  l.SetValue("x", "");
  EXPECT_EQ(ItemsOf(l), (V{"k=w", "plain", "new=n"}));
  EXPECT_EQ(l.IndexOfName("new"), 2);
}

TEST(StringList, OnChangeFiresOncePerChangeOrUpdate) {
  TStringList l;
  int changes = 0, changing = 0;
  l.OnChange = [&](TStringList* s) { ++changes; EXPECT_EQ(s, &l); };
  l.OnChanging = [&](TStringList*) { ++changing; };
  l.Add("a");
  l.Add("b");
  EXPECT_EQ(changes, 2);
  l.BeginUpdate();
  l.Add("c");
  l.Delete(0);
  // Updates nest: the inner EndUpdate reports nothing, and only the outermost one fires OnChange,
  // once for the whole block.
  l.BeginUpdate();
  l.Clear();
  l.EndUpdate();
  EXPECT_EQ(changes, 2);
  l.EndUpdate();
  EXPECT_EQ(changes, 3);
  // OnChanging ran for each of the two single additions and once for the block.
  EXPECT_EQ(changing, 3);
  l.SetText("x\ny");
  EXPECT_EQ(changes, 4);
}

TEST(StringList, FilesAndStreams) {
  rtltest::TempDir dir;
  TStringList l;
  l.SetText("alpha\nbeta\n\xC4pfel"); // bytes as they are
  l.SaveToFile(dir.File("list.txt"));
  TMemoryStream raw;
  raw.LoadFromFile(dir.File("list.txt"));
  // Saving writes CR LF for each item, including the last, which had no line end in the source.
  // The byte C4 passes through without any conversion.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw.Memory()), static_cast<std::size_t>(raw.Size())), "alpha\r\nbeta\r\n\xC4pfel\r\n");
  TStringList back;
  back.LoadFromFile(dir.Path + "\\list.txt");
  EXPECT_EQ(ItemsOf(back), ItemsOf(l));
  TStringStream s("skip|one\ntwo");
  // Loading starts at the current position, so the five characters of "skip|" are left out.
  s.SetPosition(5);
  back.LoadFromStream(s);
  EXPECT_EQ(ItemsOf(back), (V{"one", "two"}));
  EXPECT_THROW(back.LoadFromFile(dir.File("missing.txt")), EInOutError);
}
