#pragma once
// Internal to the geographic database: the file layer it does all its I/O through, and the
// little-endian record codecs. Not part of the public API; tests include it to put a
// fault-injecting layer under a TGeoDB (see TGeoDB::SetFileLayer).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "geo/vek_geodb.h"

namespace vek {

/// An open file of the database set. Positions and sizes are bytes. Every failure raises
/// EInOutError naming the file and the reason.
class TGeoDBFile {
public:
  virtual ~TGeoDBFile() = default;
  /// Current size of the file.
  virtual int64_t Size() = 0;
  /// Reads up to count bytes at pos; returns how many were read (less at the end of the file).
  virtual size_t ReadAt(int64_t pos, void* buffer, size_t count) = 0;
  /// Writes count bytes at pos (the file grows as needed).
  virtual void WriteAt(int64_t pos, const void* buffer, size_t count) = 0;
  /// Cuts or extends the file to size bytes.
  virtual void Truncate(int64_t size) = 0;
  /// Takes an advisory exclusive lock on the file, held until it is closed, without waiting;
  /// false when another open file (of this or another process) holds it. Layers without
  /// locks return true.
  virtual bool TryLock() { return true; }
  /// Makes everything written so far durable (reaches the disk); raises EInOutError when the
  /// system reports a failure. Layers without a disk do nothing.
  virtual void Sync() {}
};

/// How TGeoDBFileLayer::Open opens a file.
enum TGeoDBOpenMode : uint8_t {
  gomExisting,      ///< an existing file, read and write; nullptr when it does not exist
  gomCreateNew,     ///< a file that does not exist yet, created empty (fails when it exists)
  gomRecreate,      ///< created, or emptied when it exists, read and write
  gomReadOnly       ///< an existing file, read only; nullptr when it does not exist
};

/// Opens files for a TGeoDB. The default layer uses the operating system's files; tests
/// substitute one that cuts the write sequence at a chosen byte to simulate a crash.
class TGeoDBFileLayer {
public:
  virtual ~TGeoDBFileLayer() = default;
  /// Opens path in mode. Returns nullptr only when the file does not exist and the mode is
  /// gomExisting or gomReadOnly; any other failure (permissions, a directory, a lock) raises
  /// EInOutError.
  virtual std::unique_ptr<TGeoDBFile> Open(const std::string& path, TGeoDBOpenMode mode) = 0;
  /// The layer of the operating system's files (shared, stateless).
  static std::shared_ptr<TGeoDBFileLayer> System();
};

namespace geodb_detail {

// Record codecs: field by field, little-endian, fillers written as 0 and ignored on reading.

/// Encodes r into exactly 120 bytes.
void EncodeData(const TgdbData& r, unsigned char* bytes);
/// Decodes 120 bytes.
TgdbData DecodeData(const unsigned char* bytes);
/// Encodes h into exactly 260 bytes.
void EncodeHeader(const TgdbHeader& h, unsigned char* bytes);
/// Decodes 260 bytes.
TgdbHeader DecodeHeader(const unsigned char* bytes);
/// Encodes m into exactly 1024 bytes.
void EncodeMetaInfo(const TMetaInfo& m, unsigned char* bytes);
/// Decodes 1024 bytes.
TMetaInfo DecodeMetaInfo(const unsigned char* bytes);

/// Size of the file at path, -1 when it does not exist (through the layer).
int64_t FileSizeOf(TGeoDBFileLayer& layer, const std::string& path);

} // namespace geodb_detail
} // namespace vek
