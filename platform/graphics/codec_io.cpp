// Whole-file and whole-stream transfer for the picture codecs.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/graphics/detail/codecs.h"
#include "platform/rtl/stream.h"

namespace vek::detail {

namespace {
// The deleter closes the file on every exit, throws included; unique_ptr skips it for null, so a
// failed fopen never reaches fclose.
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
} // namespace

std::vector<uint8_t> ReadFileBytes(const std::string& fileName) {
  std::unique_ptr<FILE, FileCloser> f(std::fopen(fileName.c_str(), "rb"));
  if (!f) throw EInOutError("Cannot open file \"" + fileName + "\": " + std::strerror(errno));
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
  if (std::ferror(f.get())) throw EInOutError("Cannot read file \"" + fileName + "\"");
  return bytes;
}

void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes) {
  std::unique_ptr<FILE, FileCloser> f(std::fopen(fileName.c_str(), "wb"));
  if (!f) throw EInOutError("Cannot create file \"" + fileName + "\": " + std::strerror(errno));
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
    throw EInOutError("Cannot write file \"" + fileName + "\"");
  // Buffered bytes may be written only now, so a failed close is a failed write; release() keeps
  // the deleter from closing twice.
  if (std::fclose(f.release()) != 0) throw EInOutError("Cannot write file \"" + fileName + "\"");
}

// Short reads are appended as they come; only a count of zero or less ends the loop.
std::vector<uint8_t> ReadRestOfStream(TStream& stream) {
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  int64_t n;
  while ((n = stream.Read(chunk, int64_t(sizeof chunk))) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  return bytes;
}

void WriteToStream(TStream& stream, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    int64_t n = stream.Write(bytes.data() + done, int64_t(bytes.size() - done));
    // Zero counts as failure too, or the loop would never end.
    if (n <= 0) throw EInOutError("Stream write error");
    // After a partial write, say 60 of 100 bytes, the next call offers the remaining 40.
    done += size_t(n);
  }
}

} // namespace vek::detail
