// The geographic database's file layer on the operating system's files, and the record codecs.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "geo/vek_geodb_internal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/stream.h"

namespace vek {
namespace {

[[noreturn]] void RaiseIO(const std::string& what, const std::string& path, int err) {
  throw EInOutError(what + " \"" + path + "\": " + std::strerror(err));
}

class TPosixFile final : public TGeoDBFile {
public:
  TPosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~TPosixFile() override { ::close(fd_); }
  TPosixFile(const TPosixFile&) = delete;
  TPosixFile& operator=(const TPosixFile&) = delete;

  int64_t Size() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) RaiseIO("Cannot examine file", path_, errno);
    return static_cast<int64_t>(st.st_size);
  }

  size_t ReadAt(int64_t pos, void* buffer, size_t count) override {
    auto* p = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < count) {
      ssize_t n = ::pread(fd_, p + done, count - done, static_cast<off_t>(pos + static_cast<int64_t>(done)));
      if (n < 0) {
        if (errno == EINTR) continue;
        RaiseIO("Cannot read file", path_, errno);
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    return done;
  }

  void WriteAt(int64_t pos, const void* buffer, size_t count) override {
    const auto* p = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < count) {
      ssize_t n = ::pwrite(fd_, p + done, count - done, static_cast<off_t>(pos + static_cast<int64_t>(done)));
      if (n < 0) {
        if (errno == EINTR) continue;
        RaiseIO("Cannot write file", path_, errno);
      }
      if (n == 0) RaiseIO("Cannot write file", path_, ENOSPC);
      done += static_cast<size_t>(n);
    }
  }

  void Truncate(int64_t size) override {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) RaiseIO("Cannot resize file", path_, errno);
  }

  // flock belongs to the open file description: a second opening of the same file in this
  // process conflicts as well, which is what a second writer needs to be told.
  bool TryLock() override {
    for (;;) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
      if (errno == EINTR) continue;
      if (errno == EWOULDBLOCK) return false;
      RaiseIO("Cannot lock file", path_, errno);
    }
  }

  void Sync() override {
    if (::fdatasync(fd_) != 0) RaiseIO("Cannot sync file", path_, errno);
  }

private:
  int fd_;
  std::string path_;
};

class TPosixLayer final : public TGeoDBFileLayer {
public:
  std::unique_ptr<TGeoDBFile> Open(const std::string& path, TGeoDBOpenMode mode) override {
    const std::string os = NormalizePath(path);
    int flags = O_CLOEXEC;
    switch (mode) {
      case gomExisting: flags |= O_RDWR; break;
      case gomCreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
      case gomRecreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
      case gomReadOnly: flags |= O_RDONLY; break;
    }
    int fd = ::open(os.c_str(), flags, 0666);
    if (fd < 0) {
      int err = errno;
      if (err == ENOENT && (mode == gomExisting || mode == gomReadOnly)) return nullptr;
      RaiseIO("Cannot open file", path, err);
    }
    // A directory opens read-only without complaint; it is no database file.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      RaiseIO("Cannot open file", path, EISDIR);
    }
    return std::make_unique<TPosixFile>(fd, path);
  }
};

// Little-endian field writer and reader over a fixed record buffer.
struct TPut {
  unsigned char* P;
  template <class T>
  void Le(size_t at, T v) { TStream::ToLE(v, P + at); }
  // All N character bytes are written as held, so bytes a caller keeps after the text
  // (the reserved meta string) survive a rewrite.
  template <int N>
  void Str(size_t at, const ShortString<N>& s) {
    P[at] = static_cast<unsigned char>(s.Length());
    std::memcpy(P + at + 1, s.Data, N);
  }
  // A name is followed by blanks in the file, whatever the memory holds after it.
  template <int N>
  void Name(size_t at, const ShortString<N>& s) {
    const int n = s.Length();
    P[at] = static_cast<unsigned char>(n);
    std::memcpy(P + at + 1, s.Data, static_cast<size_t>(n));
    std::memset(P + at + 1 + n, ' ', static_cast<size_t>(N - n));
  }
};

struct TGet {
  const unsigned char* P;
  template <class T>
  T Le(size_t at) const { return TStream::FromLE<T>(P + at); }
  template <int N>
  ShortString<N> Str(size_t at) const {
    ShortString<N> s;
    s.Len = P[at];
    std::memcpy(s.Data, P + at + 1, N);
    return s;
  }
};

} // namespace

std::shared_ptr<TGeoDBFileLayer> TGeoDBFileLayer::System() {
  // Never destroyed: a TGeoDB kept in a static object closes its set (and writes its indices)
  // at exit, which may be after the statics of this function would have been destroyed.
  static const auto* const layer = new std::shared_ptr<TGeoDBFileLayer>(std::make_shared<TPosixLayer>());
  return *layer;
}

namespace geodb_detail {

void EncodeData(const TgdbData& r, unsigned char* bytes) {
  std::memset(bytes, 0, GDB_DATA_SIZE);
  TPut w{bytes};
  w.Le<int32_t>(0, r.ItemID);
  w.Name(4, r.Name);
  w.Le<float>(64, r.FloatAttr);
  w.Le<uint8_t>(68, r.ByteAttr);
  w.Le<int32_t>(72, r.IntAttr2);
  w.Le<int32_t>(76, r.DataPos);
  w.Le<double>(80, r.Date);
  w.Le<int32_t>(88, r.IntAttr1);
  w.Le<float>(92, r.LatLow);
  w.Le<float>(96, r.LatHigh);
  w.Le<float>(100, r.LongLow);
  w.Le<float>(104, r.LongHigh);
  w.Le<uint8_t>(108, static_cast<uint8_t>(r.ItemType));
  w.Le<int32_t>(112, r.DataCount);
  w.Le<uint8_t>(116, r.Closed ? 1 : 0);
}

TgdbData DecodeData(const unsigned char* bytes) {
  TGet g{bytes};
  TgdbData r;
  r.ItemID = g.Le<int32_t>(0);
  r.Name = g.Str<59>(4);
  r.FloatAttr = g.Le<float>(64);
  r.ByteAttr = g.Le<uint8_t>(68);
  r.IntAttr2 = g.Le<int32_t>(72);
  r.DataPos = g.Le<int32_t>(76);
  r.Date = g.Le<double>(80);
  r.IntAttr1 = g.Le<int32_t>(88);
  r.LatLow = g.Le<float>(92);
  r.LatHigh = g.Le<float>(96);
  r.LongLow = g.Le<float>(100);
  r.LongHigh = g.Le<float>(104);
  // A byte outside the enumeration (a damaged file) is an undefined item, not a wild value.
  uint8_t t = g.Le<uint8_t>(108);
  r.ItemType = t <= gitUndefined ? static_cast<TgdbItem>(t) : gitUndefined;
  r.DataCount = g.Le<int32_t>(112);
  r.Closed = g.Le<uint8_t>(116) != 0;
  return r;
}

void EncodeHeader(const TgdbHeader& h, unsigned char* bytes) {
  std::memset(bytes, 0, GDB_HEADER_SIZE);
  TPut w{bytes};
  w.Le<int32_t>(0, h.LastItemID);
  w.Le<int32_t>(4, h.FormatTag);
  w.Str(8, h.Description);
  w.Le<int32_t>(72, h.Revision);
  std::memcpy(bytes + 76, h.Reserved, sizeof h.Reserved);
}

TgdbHeader DecodeHeader(const unsigned char* bytes) {
  TGet g{bytes};
  TgdbHeader h;
  h.LastItemID = g.Le<int32_t>(0);
  h.FormatTag = g.Le<int32_t>(4);
  h.Description = g.Str<60>(8);
  h.Revision = g.Le<int32_t>(72);
  std::memcpy(h.Reserved, bytes + 76, sizeof h.Reserved);
  return h;
}

void EncodeMetaInfo(const TMetaInfo& m, unsigned char* bytes) {
  std::memset(bytes, 0, GDB_METAINFO_SIZE);
  TPut w{bytes};
  w.Str(0, m.Kwd);
  w.Str(256, m.Caption);
  w.Str(384, m.FilePath);
  w.Str(512, m.Descriptor);
  w.Str(768, m.Reserved);
}

TMetaInfo DecodeMetaInfo(const unsigned char* bytes) {
  TGet g{bytes};
  TMetaInfo m;
  m.Kwd = g.Str<255>(0);
  m.Caption = g.Str<127>(256);
  m.FilePath = g.Str<127>(384);
  m.Descriptor = g.Str<255>(512);
  m.Reserved = g.Str<255>(768);
  return m;
}

int64_t FileSizeOf(TGeoDBFileLayer& layer, const std::string& path) {
  auto f = layer.Open(path, gomReadOnly);
  return f ? f->Size() : -1;
}

} // namespace geodb_detail
} // namespace vek
