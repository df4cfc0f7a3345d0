// The landmark list of a map: adding with veto, growth of the room, finding, the removal
// forms with their compaction, access, highlighting and class visibility.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "geo/vek_geomap_landmarks.h"

namespace vek {
namespace {

// A list with a repaint counter and a recorder of the events it asks.
struct Fixture {
  TGeoMapLandMarks L;
  int Repaints = 0;
  // Holds each question in the order asked, refused ones included, because the handler records
  // before it consults Veto.
  std::vector<TLandMarkAction> Asked;
  // Runs parallel to Asked. The latitude serves as the landmark's name, since AddNumbered gives
  // landmark i the latitude i.
  std::vector<double> AskedLat;
  // Returns true to refuse an action; null allows everything. As a plain function pointer it takes
  // only lambdas without captures.
  bool (*Veto)(TLandMarkAction, const TLandMark&) = nullptr;

  // Both handlers capture this, so a Fixture must stay where it was constructed; a copy's list
  // would report to the original.
  Fixture() {
    L.OnRepaint = [this] { ++Repaints; };
    L.OnLandMarkAction = [this](TObject*, bool& allowed, TLandMarkAction a, const TLandMark& d) {
      EXPECT_TRUE(allowed);  // comes preset to true
      Asked.push_back(a);
      AskedLat.push_back(d.Latitude);
      if (Veto && Veto(a, d)) allowed = false;
    };
  }
  // Landmark i (1-based) at latitude i, longitude 10 * i, class i % 2.
  void AddNumbered(int n) {
    for (int i = 1; i <= n; ++i)
      L.AddLandMark(i, 10.0 * i, 0, lmSquare, static_cast<uint8_t>(i % 2), "", 0, i, 0, 0, 5,
                    false, 0, 0);
    // Adding asks and repaints once per landmark. Clearing the records lets a test count only what
    // it does itself.
    Asked.clear();
    AskedLat.clear();
    Repaints = 0;
  }
  // The user tags in storage order. AddNumbered sets tag i on landmark i, so the result shows
  // which landmark a removal moved to which place.
  std::vector<int> Tags() const {
    std::vector<int> t;
    for (int i = 1; i <= L.GetNumLandMarks(); ++i) t.push_back(L.GetLandMarkData(i).UserTag);
    return t;
  }
};

TEST(LandMarkList, ConstructionState) {
  TGeoMapLandMarks L;
  EXPECT_EQ(L.GetNumLandMarks(), 0);
  EXPECT_EQ(L.GetLandMarkRoom(), 1000);
  EXPECT_EQ(L.GetHighLM(), 0);
  // A TColor is $00BBGGRR, so this is blue and the second colour is yellow.
  EXPECT_EQ(L.GetHighLightColor1(), 0xFF0000u);
  EXPECT_EQ(L.GetHighLightColor2(), 0x00FFFFu);
  EXPECT_FALSE(L.GetHighLightFlag());
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int c = 0; c < 256; ++c) EXPECT_TRUE(L.GetClassVisibility(static_cast<uint8_t>(c)));
  const TLandMark& t = L.GetLandMarkTemplate();
  EXPECT_EQ(t.Element, lmCross);
  EXPECT_EQ(t.Size, 7);
  EXPECT_EQ(t.ColorFG, 0xFF0000u);
  EXPECT_EQ(t.ColorBG, 0xFFFFFFu);
  EXPECT_EQ(t.Length, 10);
  EXPECT_EQ(t.Direction, 0);
  EXPECT_FALSE(t.Transparent);
  EXPECT_TRUE(t.Identifier.Empty());
}

TEST(LandMarkList, ShortFormsTakeTheTemplateAndLongFormEveryArgument) {
  Fixture f;
  // This is a copy; the changes reach the list only through SetLandMarkTemplate. That call does
  // not repaint, as the count of 3 for the three additions shows.
  TLandMark tpl = f.L.GetLandMarkTemplate();
  tpl.LMClass = 7;
  tpl.ColorFG = 0x123456;
  f.L.SetLandMarkTemplate(tpl);
  f.L.AddLandMark(47.5, 8.25, 400);
  f.L.AddLandMark(46, 7, 500, "Bern", 45000.5);
  // Element, class, colours, size and the rest differ from the template, so a value wrongly taken
  // from there would show.
  f.L.AddLandMark(1, 2, 3, lmSpade, 9, "Spade", 2.5, -4, 0xAA, 0xBB, 12, true, 45, 30);
  ASSERT_EQ(f.L.GetNumLandMarks(), 3);
  EXPECT_EQ(f.Repaints, 3);

  // The expected record starts from the template and whole records are compared, so the fields
  // that the short form does not name are checked as well.
  TLandMark a = tpl;
  a.Latitude = 47.5;
  a.Longitude = 8.25;
  a.Height = 400;
  EXPECT_EQ(f.L.GetLandMarkData(1), a);

  TLandMark b = tpl;
  b.Latitude = 46;
  b.Longitude = 7;
  b.Height = 500;
  b.Identifier = "Bern";
  b.DateTime = 45000.5;
  EXPECT_EQ(f.L.GetLandMarkData(2), b);

  const TLandMark c = f.L.GetLandMarkData(3);
  EXPECT_EQ(c.Element, lmSpade);
  EXPECT_EQ(c.LMClass, 9);
  EXPECT_EQ(c.Identifier, "Spade");
  EXPECT_EQ(c.DateTime, 2.5);
  EXPECT_EQ(c.UserTag, -4);
  EXPECT_EQ(c.ColorFG, 0xAAu);
  EXPECT_EQ(c.ColorBG, 0xBBu);
  EXPECT_EQ(c.Size, 12);
  EXPECT_TRUE(c.Transparent);
  EXPECT_EQ(c.Direction, 45);
  EXPECT_EQ(c.Length, 30);
}

TEST(LandMarkList, EventGetsTheSenderAndIdentifiersHoldFifteenCharacters) {
  TGeoMapLandMarks L;
  TObject owner;
  TObject* seen = nullptr;
  L.EventSender = &owner;
  L.OnLandMarkAction = [&](TObject* sender, bool&, TLandMarkAction, const TLandMark&) { seen = sender; };
  // The name has 20 characters; the last five are cut off without an error.
  L.AddLandMark(1, 2, 3, std::string("Llanfairpwllgwyngyll"), 0);
  EXPECT_EQ(seen, &owner);
  EXPECT_EQ(L.GetLandMarkData(1).Identifier, "Llanfairpwllgwy");
}

TEST(LandMarkList, VetoedAddChangesNothingAndDoesNotRepaint) {
  Fixture f;
  f.Veto = [](TLandMarkAction a, const TLandMark& d) { return a == lmaAdd && d.Latitude < 0; };
  f.L.AddLandMark(-1, 0, 0);
  EXPECT_EQ(f.L.GetNumLandMarks(), 0);
  EXPECT_EQ(f.Repaints, 0);
  // The handler was asked exactly once, so the refusal came from the veto and not from an earlier
  // check.
  ASSERT_EQ(f.Asked.size(), 1u);
  EXPECT_EQ(f.Asked[0], lmaAdd);
  f.L.AddLandMark(1, 0, 0);
  EXPECT_EQ(f.L.GetNumLandMarks(), 1);
}

TEST(LandMarkList, RoomGrowsInThousandsAndShrinksWhenEmptied) {
  TGeoMapLandMarks L;
  // Fills the initial room to the last place; only landmark 1001 makes it grow.
  for (int i = 1; i <= 1000; ++i) L.AddLandMark(i, 0, 0);
  EXPECT_EQ(L.GetLandMarkRoom(), 1000);
  L.AddLandMark(1001, 0, 0);
  EXPECT_EQ(L.GetLandMarkRoom(), 2000);
  EXPECT_EQ(L.GetLandMarkData(1001).Latitude, 1001);
  L.RemoveAllLandMarks();
  EXPECT_EQ(L.GetNumLandMarks(), 0);
  EXPECT_EQ(L.GetLandMarkRoom(), 1000);
}

TEST(LandMarkList, OutOfRangeAccessGivesClearedRecordAndIgnoresWrites) {
  Fixture f;
  f.AddNumbered(2);
  // Indexes run from 1 to the count, so with two landmarks 0, -1 and 3 are all outside.
  for (int ix : {0, -1, 3}) EXPECT_EQ(f.L.GetLandMarkData(ix), TLandMark{});
  TLandMark d;
  d.UserTag = 99;
  f.L.SetLandMarkData(3, d);
  f.L.SetLandMarkData(0, d);
  EXPECT_EQ(f.Repaints, 0);
  EXPECT_EQ(f.Tags(), (std::vector<int>{1, 2}));
  // A valid index replaces the whole record and repaints, whereas the two ignored writes before it
  // did not.
  f.L.SetLandMarkData(2, d);
  EXPECT_EQ(f.Repaints, 1);
  EXPECT_EQ(f.Tags(), (std::vector<int>{1, 99}));
}

TEST(LandMarkList, FindTakesNearestOfClassFirstOfEqualsAndClampsClass) {
  Fixture f;
  // 0 means that nothing was found, which is unambiguous because indexes start at 1.
  EXPECT_EQ(f.L.FindLandMark(0, 0, -1), 0);
  f.AddNumbered(4);  // (1,10) class 1, (2,20) class 0, (3,30) class 1, (4,40) class 0
  // The distance is taken in plain degrees: #2 is off by 0.1 and 1, about 1.0, while #3 is off by
  // 0.9 and 9, about 9.0.
  EXPECT_EQ(f.L.FindLandMark(2.1, 21, -1), 2);
  EXPECT_EQ(f.L.FindLandMark(2.1, 21, 1), 3);    // of class 1, (3,30) is nearer than (1,10)
  EXPECT_EQ(f.L.FindLandMark(2.1, 21, 300), 2);  // above 255: any class
  EXPECT_EQ(f.L.FindLandMark(2.1, 21, -7), 2);   // below -1: any class
  EXPECT_EQ(f.L.FindLandMark(0, 0, 5), 0);       // no landmark of class 5
  f.L.AddLandMark(2, 20, 0);                     // an exact duplicate of #2, later
  EXPECT_EQ(f.L.FindLandMark(2, 20, -1), 2);
  EXPECT_EQ(f.L.FindLandMark(2e5, 0, -1), 0);    // farther than 1e5 degrees
}

TEST(LandMarkList, RemoveNearestMovesLastIntoPlace) {
  Fixture f;
  EXPECT_EQ(f.L.RemoveLandMark(0, 0, -1), 0);
  EXPECT_EQ(f.Repaints, 0);  // empty list: nothing at all
  EXPECT_TRUE(f.Asked.empty());
  f.AddNumbered(4);
  EXPECT_EQ(f.L.RemoveLandMark(2, 20, -1), 1);
  // #4 took the place of the removed #2. The order is not kept, so an index held from before a
  // removal may now mean another landmark.
  EXPECT_EQ(f.Tags(), (std::vector<int>{1, 4, 3}));
  EXPECT_EQ(f.Repaints, 1);
  EXPECT_EQ(f.Asked, (std::vector<TLandMarkAction>{lmaRemove}));
  f.Veto = [](TLandMarkAction, const TLandMark&) { return true; };
  EXPECT_EQ(f.L.RemoveLandMark(1, 10, -1), 0);
  EXPECT_EQ(f.L.GetNumLandMarks(), 3);
}

TEST(LandMarkList, RemoveByRadiusAndAreaAreStrict) {
  Fixture f;
  // Distances from (0, 0): 5 (on the circle of radius 5), sqrt 2, 0, far.
  for (auto [lat, lon] : {std::pair{3.0, 4.0}, {1.0, 1.0}, {0.0, 0.0}, {10.0, 10.0}})
    f.L.AddLandMark(lat, lon, 0);
  // Even the landmark at exactly (0, 0) stays, because its distance 0 is not less than 0.
  EXPECT_EQ(f.L.RemoveLandMark(0, 0, -1, 0.0), 0);  // radius 0 removes nothing
  // Takes the landmarks at distance sqrt 2 and 0. The one at (3, 4) has distance 5, which is not
  // less than 5.
  EXPECT_EQ(f.L.RemoveLandMark(0, 0, -1, 5.0), 2);
  ASSERT_EQ(f.L.GetNumLandMarks(), 2);
  EXPECT_EQ(f.L.GetLandMarkData(1).Latitude, 3.0);  // the one on the circle stays
  EXPECT_EQ(f.L.GetLandMarkData(2).Latitude, 10.0);

  // Left and Right are longitudes, Bottom and Top latitudes, while points are given latitude
  // first: (3, 4) has longitude 4, equal to Left.
  TRectDouble area;  // (3, 4) lies on the left border, (10, 10) inside
  area.Left = 4;
  area.Right = 11;
  area.Bottom = 2;
  area.Top = 11;
  EXPECT_EQ(f.L.RemoveLandMark(area, -1), 1);
  ASSERT_EQ(f.L.GetNumLandMarks(), 1);
  EXPECT_EQ(f.L.GetLandMarkData(1).Latitude, 3.0);
}

TEST(LandMarkList, RemovingByClassFillsHolesFromTheEnd) {
  Fixture f;
  f.AddNumbered(5);  // #2 and #4 are of class 0
  // Encloses all five landmarks, at latitudes 1 .. 5 and longitudes 10 .. 50, so that only the
  // class decides.
  TRectDouble all;
  all.Left = -1;
  all.Right = 100;
  all.Bottom = -1;
  all.Top = 100;
  EXPECT_EQ(f.L.RemoveLandMark(all, 0), 2);
  // Of the kept landmarks 1, 3 and 5, the last fills the hole at place 2; the hole at place 4 lies
  // beyond the new count and needs no filling.
  EXPECT_EQ(f.Tags(), (std::vector<int>{1, 5, 3}));
  EXPECT_EQ(f.AskedLat, (std::vector<double>{2, 4}));  // offered in index order
}

// The count is the number kept: a hole above every kept landmark must not cost one of them.
TEST(LandMarkList, RemovingTheMiddleOfThreeKeepsTwo) {
  Fixture f;
  f.AddNumbered(3);
  // The uint8_t argument selects the form for one class; without an argument the whole list is
  // emptied.
  f.L.RemoveAllLandMarks(uint8_t{0});  // only #2 has class 0
  EXPECT_EQ(f.Tags(), (std::vector<int>{1, 3}));
  EXPECT_EQ(f.Repaints, 1);
}

TEST(LandMarkList, VetoesAndUnmarkedListsKeepEverything) {
  Fixture f;
  f.AddNumbered(4);
  f.Veto = [](TLandMarkAction, const TLandMark& d) { return d.Latitude == 3; };
  f.L.RemoveAllLandMarks(uint8_t{1});  // class 1: #1 and #3, #3 vetoed
  // Only #1 goes, and #4 moves into its place. The vetoed #3 stays where it was.
  EXPECT_EQ(f.Tags(), (std::vector<int>{4, 2, 3}));
  f.L.RemoveAllLandMarks(uint8_t{9});  // no landmark of class 9
  EXPECT_EQ(f.Tags(), (std::vector<int>{4, 2, 3}));
  f.Veto = nullptr;
  f.L.RemoveAllLandMarks(uint8_t{0});
  f.L.RemoveAllLandMarks(uint8_t{1});
  EXPECT_EQ(f.L.GetNumLandMarks(), 0);
  EXPECT_EQ(f.L.GetLandMarkRoom(), 1000);
}

TEST(LandMarkList, RemoveLastAndRemoveAll) {
  Fixture f;
  f.L.RemoveLastLandMark();  // empty: no event, no repaint
  f.L.RemoveAllLandMarks(uint8_t{0});
  EXPECT_TRUE(f.Asked.empty());
  EXPECT_EQ(f.Repaints, 0);
  f.AddNumbered(3);
  f.Veto = [](TLandMarkAction, const TLandMark&) { return true; };
  // Refused by the veto, so the count stays at 3: this form asks the handler before it removes.
  f.L.RemoveLastLandMark();
  EXPECT_EQ(f.L.GetNumLandMarks(), 3);
  f.Veto = nullptr;
  f.L.RemoveLastLandMark();
  EXPECT_EQ(f.Tags(), (std::vector<int>{1, 2}));
  f.Asked.clear();
  // The form without a class does not ask the handler, so a veto cannot hold any landmark back,
  // unlike the form for one class.
  f.L.RemoveAllLandMarks();  // no events
  EXPECT_TRUE(f.Asked.empty());
  EXPECT_EQ(f.L.GetNumLandMarks(), 0);
}

TEST(LandMarkList, HighlightAndClassVisibility) {
  Fixture f;
  f.AddNumbered(3);
  f.L.SetHighLM(2);
  EXPECT_EQ(f.L.GetHighLM(), 2);
  EXPECT_EQ(f.Repaints, 1);
  f.L.SetHighLM(2);
  EXPECT_EQ(f.Repaints, 1);  // unchanged: no repaint
  f.L.SetHighLM(-1);
  EXPECT_EQ(f.L.GetHighLM(), 0);
  // Highlights a valid landmark first, so that the reset to 0 by the index 4, beyond the count of
  // 3, can be seen.
  f.L.SetHighLM(3);
  f.L.SetHighLM(4);
  EXPECT_EQ(f.L.GetHighLM(), 0);
  f.L.SetHighLM(3);
  f.L.RemoveAllLandMarks();
  // The highlighted index can therefore exceed the count, and code that uses it must not take it
  // for a valid index.
  EXPECT_EQ(f.L.GetHighLM(), 3);  // not adjusted by removals

  f.Repaints = 0;
  f.L.SetClassVisibility(200, false);
  f.L.SetClassVisibility(200, false);
  EXPECT_FALSE(f.L.GetClassVisibility(200));
  EXPECT_TRUE(f.L.GetClassVisibility(199));
  // One repaint for each call, unlike SetHighLM, which skips a call that changes nothing.
  EXPECT_EQ(f.Repaints, 2);  // also when unchanged
  f.L.SetHighLightProperties(1, 2, true);
  EXPECT_EQ(f.L.GetHighLightColor1(), 1u);
  EXPECT_EQ(f.L.GetHighLightColor2(), 2u);
  EXPECT_TRUE(f.L.GetHighLightFlag());
  // Both colours and the flag are set in one call and cost one repaint.
  EXPECT_EQ(f.Repaints, 3);
}

}  // namespace
}  // namespace vek
