/*
 * Implements byte streams over memory, strings and file descriptors. A stream class supplies Read,
 * Write, Seek and SetSize, and the base class builds its checked transfers, copying and default
 * size query on those. The two in-memory streams share one set of helpers for transfer and
 * positioning, differing only in their container. The file stream keeps no position of its own:
 * the descriptor's offset in the system is the position.
 */
#include "platform/rtl/stream.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vek {
namespace {

[[noreturn]] void SeekError() { throw EInOutError("Stream seek error"); }

// Turns an offset and origin into an absolute position: with size 100, offset -4 from the end
// gives 96. The first test compares before adding, because the sum itself could overflow int64_t.
// Nothing is stored here, so a refused seek leaves the stream's position as it was.
int64_t NewPosition(int64_t pos, int64_t size, int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == soFromBeginning ? 0 : origin == soFromCurrent ? pos : size;
  if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0) SeekError();
  return base + offset;
}

// Read and Write of the two streams over one contiguous buffer (a byte vector or a string):
// reads stop at the end, writes past the end grow the buffer with zero bytes.
template <class Buffer>
int64_t ReadBuffered(const Buffer& data, int64_t& pos, void* buffer, int64_t count) {
  const int64_t size = static_cast<int64_t>(data.size());
  // A seek may have left pos beyond the end. Returning here keeps size - pos positive for the copy
  // below.
  if (count <= 0 || pos >= size) return 0;
  const int64_t n = std::min(count, size - pos);
  std::memcpy(buffer, data.data() + pos, static_cast<std::size_t>(n));
  pos += n;
  return n;
}

template <class Buffer>
int64_t WriteBuffered(Buffer& data, int64_t& pos, const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  const int64_t end = pos + count;
  // Growing to the end of the write also fills any gap. With 4 bytes stored, pos 10 and count 3,
  // the buffer becomes 13 bytes and bytes 4 to 9 are zero.
  if (end > static_cast<int64_t>(data.size())) data.resize(static_cast<std::size_t>(end), 0);
  std::memcpy(data.data() + pos, buffer, static_cast<std::size_t>(count));
  pos = end;
  return count;
}

} // namespace

// TStream

int64_t TStream::GetSize() {
  // The size is found by seeking to the end, so the old position has to be taken first and put
  // back afterwards.
  const int64_t pos = Seek(0, soFromCurrent);
  const int64_t size = Seek(0, soFromEnd);
  Seek(pos, soFromBeginning);
  return size;
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count <= 0) return;
  if (Read(buffer, count) != count) throw EInOutError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count <= 0) return;
  if (Write(buffer, count) != count) throw EInOutError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  // The rewind has to come before the loop, since the chunks are read from wherever source stands.
  // An empty source leaves count at 0 and nothing is copied.
  if (count == 0) {
    source.SetPosition(0);
    count = source.GetSize();
  }
  // The chunk buffer holds between 1 and 65536 bytes, so a large copy does not need memory for the
  // whole content.
  std::vector<unsigned char> buf(static_cast<std::size_t>(std::min<int64_t>(std::max<int64_t>(count, 1), 1 << 16)));
  int64_t left = count;
  while (left > 0) {
    const int64_t n = std::min<int64_t>(left, static_cast<int64_t>(buf.size()));
    // A short read raises here, after earlier chunks have already been written to this stream.
    source.ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    left -= n;
  }
  return count;
}

// TMemoryStream

int64_t TMemoryStream::Read(void* buffer, int64_t count) { return ReadBuffered(Data, Pos, buffer, count); }

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  return WriteBuffered(Data, Pos, buffer, count);
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  Pos = NewPosition(Pos, static_cast<int64_t>(Data.size()), offset, origin);
  return Pos;
}

void TMemoryStream::SetSize(int64_t newSize) {
  if (newSize < 0) throw ERangeError("Stream size " + std::to_string(newSize) + " is negative");
  Data.resize(static_cast<std::size_t>(newSize), 0);
  Pos = std::min(Pos, newSize);
}

void TMemoryStream::Clear() {
  Data.clear();
  Pos = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f);
}

void TMemoryStream::SaveToFile(const std::string& fileName) {
  TFileStream f(fileName, fmCreate);
  SaveToStream(f);
}

void TMemoryStream::LoadFromStream(TStream& source) {
  source.SetPosition(0);
  const int64_t size = source.GetSize();
  // Reading goes into a separate vector that replaces Data only once complete, so a failed read
  // keeps the old contents and position.
  std::vector<uint8_t> data(static_cast<std::size_t>(std::max<int64_t>(size, 0)));
  source.ReadBuffer(data.data(), size);
  Data = std::move(data);
  Pos = 0;
}

void TMemoryStream::SaveToStream(TStream& dest) {
  dest.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
}

// TFileStream

TFileStream::TFileStream(const std::string& fileName, uint16_t mode) : Name(fileName) {
  const std::string path = NormalizePath(fileName);
  int flags;
  const char* what = "open";
  // A high byte of 0xFF means create, whatever the low byte holds, so share flags combined with
  // fmCreate do not matter.
  if (mode == fmCreate || (mode & 0xFF00) == fmCreate) {
    flags = O_RDWR | O_CREAT | O_TRUNC;
    what = "create";
  } else {
    // The low two bits choose the access. Share flags start at 0x0010 and so drop out of the mask.
    switch (mode & 3) {
      case fmOpenWrite: flags = O_WRONLY; break;
      case fmOpenReadWrite: flags = O_RDWR; break;
      default: flags = O_RDONLY; break;
    }
  }
  // O_CLOEXEC keeps the descriptor from passing to programs started with exec. The 0666
  // permissions are further reduced by the process's umask.
  Fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (Fd < 0)
    throw EInOutError(std::string("Cannot ") + what + " file \"" + fileName + "\": " + std::strerror(errno));
  struct stat st{};
  // The system lets a directory be opened for reading, so that case is turned down here. The
  // descriptor must be closed by hand because a destructor does not run when its constructor
  // throws.
  if (fstat(Fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(Fd);
    Fd = -1;
    throw EInOutError(std::string("Cannot ") + what + " file \"" + fileName + "\": " + std::strerror(EISDIR));
  }
}

TFileStream::~TFileStream() {
  if (Fd >= 0) ::close(Fd);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  int64_t done = 0;
  auto* p = static_cast<unsigned char*>(buffer);
  while (done < count) {
    // One system call may deliver fewer bytes than asked, so the loop goes on until count is
    // reached. A call interrupted by a signal is repeated; end of file or an error ends the loop
    // with the bytes read so far.
    const ssize_t n = ::read(Fd, p + done, static_cast<std::size_t>(std::min<int64_t>(count - done, 1 << 30)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  int64_t done = 0;
  const auto* p = static_cast<const unsigned char*>(buffer);
  while (done < count) {
    // Partial writes continue from p + done. On an error the count so far is returned, and
    // WriteBuffer turns that shortfall into an exception.
    const ssize_t n = ::write(Fd, p + done, static_cast<std::size_t>(std::min<int64_t>(count - done, 1 << 30)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int whence = origin == soFromBeginning ? SEEK_SET : origin == soFromCurrent ? SEEK_CUR : SEEK_END;
  const off_t r = ::lseek(Fd, static_cast<off_t>(offset), whence);
  if (r < 0) SeekError();
  return r;
}

void TFileStream::SetSize(int64_t newSize) {
  if (newSize < 0 || ::ftruncate(Fd, static_cast<off_t>(newSize)) != 0)
    throw EInOutError("Cannot set the size of file \"" + Name + "\": " + std::strerror(errno));
  // ftruncate leaves the file offset alone, so a position beyond the new end has to be moved back
  // separately.
  if (GetPosition() > newSize) SetPosition(newSize);
}

int64_t TFileStream::GetSize() {
  struct stat st{};
  if (fstat(Fd, &st) != 0) return TStream::GetSize();
  return st.st_size;
}

// TStringStream

TStringStream::TStringStream(std::string data) : Data(std::move(data)) {}

int64_t TStringStream::Read(void* buffer, int64_t count) { return ReadBuffered(Data, Pos, buffer, count); }

int64_t TStringStream::Write(const void* buffer, int64_t count) {
  return WriteBuffered(Data, Pos, buffer, count);
}

int64_t TStringStream::Seek(int64_t offset, TSeekOrigin origin) {
  Pos = NewPosition(Pos, static_cast<int64_t>(Data.size()), offset, origin);
  return Pos;
}

void TStringStream::SetSize(int64_t newSize) {
  if (newSize < 0) throw ERangeError("Stream size " + std::to_string(newSize) + " is negative");
  Data.resize(static_cast<std::size_t>(newSize), '\0');
  Pos = std::min(Pos, newSize);
}

// Returns fewer than count bytes near the end instead of raising, and moves the position by what
// was returned.
std::string TStringStream::ReadString(int64_t count) {
  const int64_t size = static_cast<int64_t>(Data.size());
  if (count <= 0 || Pos >= size) return {};
  const int64_t n = std::min(count, size - Pos);
  std::string s = Data.substr(static_cast<std::size_t>(Pos), static_cast<std::size_t>(n));
  Pos += n;
  return s;
}

} // namespace vek
