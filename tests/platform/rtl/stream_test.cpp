/*
 * Checks the memory, file and string streams, which share typed little-endian transfers, seeking
 * and copying. Values are written, the position is moved back and the same types are read in the
 * same order, because the streams store no type information. The tests also fix what happens at
 * the edges: short reads, seeks outside the data, resizing, read-only files and missing paths.
 */
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vek;

TEST(Stream, LittleEndianRoundTripWithExactBytes) {
  TMemoryStream m;
  m.WriteLE<uint16_t>(0x1234);
  m.WriteLE<int32_t>(-2);
  m.WriteLE<uint32_t>(0xA1B2C3D4);
  // The bytes expected below are the two's complement of this value, lowest byte first, so they
  // start with F8.
  m.WriteLE<int64_t>(-0x0102030405060708);
  m.WriteLE<float>(1.5f);
  m.WriteLE<double>(-2.25);
  m.WriteLE<uint8_t>(0xEE);
  m.WriteBool(true);
  ASSERT_EQ(m.Size(), 2 + 4 + 4 + 8 + 4 + 8 + 1 + 1);
  const uint8_t* p = m.Memory();
  const uint8_t expectStart[] = {0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xD4, 0xC3, 0xB2, 0xA1, 0xF8, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE};
  for (std::size_t i = 0; i < sizeof expectStart; ++i) EXPECT_EQ(p[i], expectStart[i]) << i;
  const uint8_t floatBytes[] = {0x00, 0x00, 0xC0, 0x3F}; // 1.5f
  // The float starts at offset 18, after 2 + 4 + 4 + 8 bytes, and the double follows at 22.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p[18 + i], floatBytes[i]);
  EXPECT_EQ(p[22 + 7], 0xC0); // sign and exponent of -2.25 in the last byte

  // Writing left the position at the end, so reading needs this step back.
  m.SetPosition(0);
  EXPECT_EQ(m.ReadLE<uint16_t>(), 0x1234);
  EXPECT_EQ(m.ReadLE<int32_t>(), -2);
  EXPECT_EQ(m.ReadLE<uint32_t>(), 0xA1B2C3D4u);
  EXPECT_EQ(m.ReadLE<int64_t>(), -0x0102030405060708);
  EXPECT_EQ(m.ReadLE<float>(), 1.5f);
  double d;
  m.ReadLE(d);
  EXPECT_EQ(d, -2.25);
  EXPECT_EQ(m.ReadLE<uint8_t>(), 0xEE);
  EXPECT_TRUE(m.ReadBool());
  EXPECT_THROW(m.ReadLE<int32_t>(), EInOutError); // at the end
}

TEST(Stream, ShortTransfersAndBadSeeksRaise) {
  TMemoryStream m;
  m.WriteLE<uint16_t>(1);
  m.SetPosition(0);
  char buf[4];
  // Read returns the number of bytes it got, here 2 of 4, while ReadBuffer treats the same
  // shortage as an error.
  EXPECT_EQ(m.Read(buf, 4), 2);
  m.SetPosition(0);
  try {
    m.ReadBuffer(buf, 4);
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
  EXPECT_THROW(m.Seek(-1, soFromBeginning), EInOutError);
  // The size is 2, so this would land at position -1.
  EXPECT_THROW(m.Seek(-3, soFromEnd), EInOutError);
  EXPECT_THROW(m.SetSize(-1), ERangeError);
}

TEST(Stream, MemorySeekBeyondEndFillsTheGapAndSetSizeClampsPosition) {
  TMemoryStream m;
  m.WriteLE<uint8_t>(1);
  // The seek may pass the end: 1 + 2 = 3. The write at 3 then makes the size 4, and bytes 1 and 2
  // read as zero.
  EXPECT_EQ(m.Seek(2, soFromEnd), 3);
  m.WriteLE<uint8_t>(9);
  ASSERT_EQ(m.Size(), 4);
  EXPECT_EQ(m.Memory()[1], 0);
  EXPECT_EQ(m.Memory()[2], 0);
  EXPECT_EQ(m.Seek(-1, soFromCurrent), 3);
  // The position was 3 and has to come back to the new end.
  m.SetSize(2);
  EXPECT_EQ(m.Position(), 2);
  m.Clear();
  EXPECT_EQ(m.Size(), 0);
  EXPECT_EQ(m.Position(), 0);
}

TEST(Stream, FileStreamCreateReopenCopyAndErrors) {
  rtltest::TempDir dir;
  const std::string name = dir.File("data.bin");
  {
    // The inner block closes the file before it is opened again below.
    TFileStream f(name, fmCreate);
    f.WriteLE<int32_t>(123456);
    f.WriteLE<double>(M_PI);
    EXPECT_EQ(f.Size(), 12);
  }
  {
    // A backslash in the path is accepted as a separator.
    TFileStream f(dir.Path + "\\data.bin", fmOpenRead | fmShareDenyNone);
    EXPECT_EQ(f.ReadLE<int32_t>(), 123456);
    EXPECT_EQ(f.ReadLE<double>(), M_PI);
    EXPECT_THROW(f.WriteLE<int32_t>(1), EInOutError); // opened read-only
    TMemoryStream m;
    // The reads above left f at its end, so copying from the current position would yield nothing.
    EXPECT_EQ(m.CopyFrom(f, 0), 12); // 0: the whole source from its start
    EXPECT_EQ(m.Size(), 12);
    m.SaveToFile(dir.File("copy.bin"));
  }
  TMemoryStream back;
  back.LoadFromFile(dir.File("copy.bin"));
  // Works without a seek because LoadFromFile leaves the position at the start.
  EXPECT_EQ(back.ReadLE<int32_t>(), 123456);
  {
    TFileStream f(name, fmOpenReadWrite);
    f.Seek(0, soFromEnd);
    f.WriteLE<uint8_t>(7);
    // The file has 13 bytes and its position is at the end; cutting it to 5 moves the position to
    // 5 too.
    f.SetSize(5);
    EXPECT_EQ(f.Size(), 5);
    EXPECT_EQ(f.Position(), 5);
  }
  const std::string missing = dir.File("missing.bin");
  try {
    TFileStream f(missing, fmOpenRead);
    FAIL();
  } catch (const EInOutError& e) {
    // The message must name both the file and the system's reason.
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos);
  }
  // Creating a file does not create the directories above it.
  EXPECT_THROW(TFileStream(dir.File("no/dir/x.bin"), fmCreate), EInOutError);
  EXPECT_THROW(TMemoryStream().LoadFromFile(missing), EInOutError);
}

TEST(Stream, StringStream) {
  TStringStream s("hello");
  EXPECT_EQ(s.ReadString(2), "he");
  // Writing starts at position 2, so it replaces "llo" and then extends the text.
  s.WriteString("LLO world");
  EXPECT_EQ(s.DataString(), "heLLO world");
  s.SetPosition(0);
  // Asking for more than is left returns the rest instead of raising, and at the end an empty
  // string.
  EXPECT_EQ(s.ReadString(100), "heLLO world");
  EXPECT_EQ(s.ReadString(1), "");
}
