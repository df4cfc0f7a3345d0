// Free-format reading of arbitrary bytes: TTextFile must end every read with a value or an
// EInOutError, never crash, read out of bounds or loop without progress.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/textfile.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/vek_fuzz_textfile_" + std::to_string(getpid()) + ".txt";
  if (size < 1) return 0;
  // The first byte chooses the sequence of reads; the rest is the file.
  const uint8_t plan = data[0];
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  }
  vek::TTextFile t(path);
  t.Reset();
  int step = 0;
  // Every pass consumes at least one byte or ends at Eof, so the loop is bounded by the size.
  while (!t.Eof() && step < 100000) {
    try {
      switch ((plan >> (2 * (step % 4))) & 3) {
        case 0: { int32_t i; t.Read(i); break; }
        case 1: { double d; t.Read(d); break; }
        case 2: { std::string s; t.ReadLn(s); break; }
        default: { int64_t a; float b; t.ReadLn(a, b); break; }
      }
    } catch (const vek::EInOutError&) {
      // a bad token was consumed; go on with the next
    }
    (void)t.Eoln();
    (void)t.SeekEoln();
    ++step;
  }
  t.Close();
  std::remove(path.c_str());
  return 0;
}
