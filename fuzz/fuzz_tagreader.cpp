// Fuzzes the tag reader on both of its sources: a stream and a text file holding the same
// bytes. Each call must make progress or report the end; neither may read out of bounds.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/rtl/stream.h"
#include "platform/rtl/textfile.h"
#include "support/vek_tagreader.h"

namespace {

constexpr std::array<const char*, 13> kTags = {"geomap", "/geomap", "calline", "corners", "resolution", "gmlandmarks",
                                               "/gmlandmarks", "landmark", "calquads", "lmsymbols", "/lmsymbols",
                                               "symbol", "invalidtag"};

template <class Read>
void Drain(size_t size, Read read) {
  std::string a, c;
  // Every tag found consumes at least its "<" and ">", so a bound on the calls is also a
  // check that the reader cannot hand out the same tag forever.
  for (size_t calls = 0; calls <= size + 1; ++calls) {
    const int32_t ix = read(a, c);
    if (ix < 0 || ix >= static_cast<int32_t>(kTags.size())) __builtin_trap();
    if (a.size() > size || c.size() > size) __builtin_trap();
    if (ix == static_cast<int32_t>(kTags.size()) - 1) return;
  }
  __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  vek::TStringStream s(bytes);
  Drain(size, [&](std::string& a, std::string& c) { return vek::ReadNextTagInStream(s, kTags, a, c); });

  // The file of this process lives only while an input is read.
  static const std::string name = "/tmp/fuzz_tagreader_" + std::to_string(getpid()) + ".xml";
  if (FILE* f = std::fopen(name.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    {
      vek::TTextFile t(name);
      t.Reset();
      Drain(size, [&](std::string& a, std::string& c) { return vek::ReadNextTagInTextFile(t, kTags, a, c); });
    }
    std::remove(name.c_str());
  }
  return 0;
}
