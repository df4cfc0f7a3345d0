#pragma once
// Byte streams: the abstract TStream, TMemoryStream, TFileStream and TStringStream.
//
// Record files are read and written field by field with the little-endian helpers ReadLE and
// WriteLE, never by dumping a struct. Read and Write transfer what they can and return the
// count; ReadBuffer and WriteBuffer raise EInOutError ("Stream read error" / "Stream write
// error") on a short transfer. File errors name the file and the system's reason.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vek {

/// Origin of TStream::Seek.
enum TSeekOrigin : uint8_t {
  soFromBeginning, ///< offset from the start
  soFromCurrent,   ///< offset from the current position
  soFromEnd        ///< offset from the end (usually <= 0)
};

/// Open modes of TFileStream (combine one access value with a share value).
enum : uint16_t {
  fmOpenRead = 0x0000,        ///< existing file, read only
  fmOpenWrite = 0x0001,       ///< existing file, write only
  fmOpenReadWrite = 0x0002,   ///< existing file, read and write
  fmShareCompat = 0x0000,     ///< share flags: accepted and ignored on this platform
  fmShareExclusive = 0x0010,  ///< accepted and ignored
  fmShareDenyWrite = 0x0020,  ///< accepted and ignored
  fmShareDenyRead = 0x0030,   ///< accepted and ignored
  fmShareDenyNone = 0x0040,   ///< accepted and ignored
  fmCreate = 0xFF00           ///< create or empty the file, read and write
};

/// A positioned sequence of bytes.
class TStream {
public:
  /// Streams are used through references and owned by unique_ptr; destroyed through the base.
  virtual ~TStream() = default;

  // Primitive transfer (what a stream class implements)

  /// Reads up to count bytes into buffer; returns the number read (0 at the end).
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  /// Writes up to count bytes; returns the number written.
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  /// Moves the position; returns the new position. A position before 0 raises EInOutError
  /// ("Stream seek error"); beyond the end is allowed (a later write fills the gap with zeros).
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  /// Sets the size; the position is moved back when it lies beyond the new end.
  virtual void SetSize(int64_t newSize) = 0;

  // Position and size

  /// Current position in bytes from the start.
  int64_t GetPosition() { return Seek(0, soFromCurrent); }
  /// Moves to pos bytes from the start.
  void SetPosition(int64_t pos) { Seek(pos, soFromBeginning); }
  /// Size in bytes.
  virtual int64_t GetSize();
  /// Same as GetPosition.
  int64_t Position() { return GetPosition(); }
  /// Same as GetSize.
  int64_t Size() { return GetSize(); }

  // Checked transfer

  /// Reads exactly count bytes or raises EInOutError.
  void ReadBuffer(void* buffer, int64_t count);
  /// Writes exactly count bytes or raises EInOutError.
  void WriteBuffer(const void* buffer, int64_t count);
  /// Copies count bytes from source's position (count 0: from its start to its end, which
  /// rewinds source first); returns the count copied; EInOutError on a short transfer.
  int64_t CopyFrom(TStream& source, int64_t count);

  // Little-endian values

  /// Reads an integer, float or double stored little-endian (EInOutError when short).
  template <class T>
  T ReadLE() {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "integers, float, double");
    unsigned char bytes[sizeof(T)];
    ReadBuffer(bytes, sizeof(T));
    return FromLE<T>(bytes);
  }
  /// Reads into value (type deduced).
  template <class T>
  void ReadLE(T& value) { value = ReadLE<T>(); }
  /// Writes an integer, float or double little-endian.
  template <class T>
  void WriteLE(T value) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "integers, float, double");
    unsigned char bytes[sizeof(T)];
    ToLE(value, bytes);
    WriteBuffer(bytes, sizeof(T));
  }
  /// A byte 0 or 1 (any non-zero byte reads as true).
  bool ReadBool() { return ReadLE<uint8_t>() != 0; }
  /// Writes a byte 0 or 1.
  void WriteBool(bool value) { WriteLE<uint8_t>(value ? 1 : 0); }

  /// value from sizeof(T) little-endian bytes.
  template <class T>
  static T FromLE(const unsigned char* bytes) {
    using U = std::conditional_t<sizeof(T) == 1, uint8_t, std::conditional_t<sizeof(T) == 2, uint16_t,
              std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    U u = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) u |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
    T v;
    std::memcpy(&v, &u, sizeof(T));
    return v;
  }
  /// sizeof(T) little-endian bytes of value.
  template <class T>
  static void ToLE(T value, unsigned char* bytes) {
    using U = std::conditional_t<sizeof(T) == 1, uint8_t, std::conditional_t<sizeof(T) == 2, uint16_t,
              std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    U u;
    std::memcpy(&u, &value, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(u >> (8 * i));
  }
};

/// A stream in memory that grows as it is written.
class TMemoryStream : public TStream {
public:
  /// An empty stream.
  TMemoryStream() = default;
  /// See TStream::Read.
  int64_t Read(void* buffer, int64_t count) override;
  /// See TStream::Write.
  int64_t Write(const void* buffer, int64_t count) override;
  /// See TStream::Seek.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  /// See TStream::SetSize.
  void SetSize(int64_t newSize) override;
  /// See TStream::GetSize.
  int64_t GetSize() override { return static_cast<int64_t>(Data.size()); }

  /// The bytes (Size() of them); valid until the next change of size.
  uint8_t* Memory() { return Data.data(); }
  /// The bytes, read only.
  const uint8_t* Memory() const { return Data.data(); }
  /// The contents as a vector.
  const std::vector<uint8_t>& Bytes() const { return Data; }
  /// Empties the stream (size and position 0).
  void Clear();
  /// Replaces the contents with the whole file; position 0. EInOutError naming the file.
  void LoadFromFile(const std::string& fileName);
  /// Writes the whole contents to a new file. EInOutError naming the file.
  void SaveToFile(const std::string& fileName);
  /// Replaces the contents with source from its start to its end; position 0.
  void LoadFromStream(TStream& source);
  /// Writes the whole contents to dest at its position.
  void SaveToStream(TStream& dest);

private:
  std::vector<uint8_t> Data;
  int64_t Pos = 0;
};

/// A stream on a file of the operating system.
class TFileStream : public TStream {
public:
  /// Opens fileName with mode (fmCreate, or fmOpenRead / fmOpenWrite / fmOpenReadWrite with any
  /// share flag); "\\" in the name is taken as "/". Raises EInOutError naming the file and the
  /// reason: Cannot open file "x.gdb": No such file or directory.
  TFileStream(const std::string& fileName, uint16_t mode);
  /// Closes the file.
  /// See TStream::TFileStream.
  ~TFileStream() override;
  /// Not copyable: the stream owns its file handle.
  TFileStream(const TFileStream&) = delete;
  /// Not copyable.
  TFileStream& operator=(const TFileStream&) = delete;

  /// See TStream::Read.
  int64_t Read(void* buffer, int64_t count) override;
  /// See TStream::Write.
  int64_t Write(const void* buffer, int64_t count) override;
  /// See TStream::Seek.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  /// See TStream::SetSize.
  void SetSize(int64_t newSize) override;
  /// See TStream::GetSize.
  int64_t GetSize() override;
  /// The name as given to the constructor.
  const std::string& FileName() const { return Name; }

private:
  std::string Name;
  int Fd = -1;
};

/// A memory stream over a byte string.
class TStringStream : public TStream {
public:
  /// A stream holding data, positioned at 0.
  explicit TStringStream(std::string data = {});
  /// See TStream::Read.
  int64_t Read(void* buffer, int64_t count) override;
  /// See TStream::Write.
  int64_t Write(const void* buffer, int64_t count) override;
  /// See TStream::Seek.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  /// See TStream::SetSize.
  void SetSize(int64_t newSize) override;
  /// See TStream::GetSize.
  int64_t GetSize() override { return static_cast<int64_t>(Data.size()); }
  /// The whole contents.
  const std::string& DataString() const { return Data; }
  /// Up to count bytes from the position as text.
  std::string ReadString(int64_t count);
  /// Writes text at the position.
  void WriteString(std::string_view text) { WriteBuffer(text.data(), static_cast<int64_t>(text.size())); }

private:
  std::string Data;
  int64_t Pos = 0;
};

} // namespace vek
