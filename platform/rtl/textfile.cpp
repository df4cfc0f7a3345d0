/*
 * Reads and writes text files through a C FILE handle that is open either for input or for output.
 * Opening sets the mode, and the public read and write calls check it before touching the handle.
 * Input passes through a block buffer: Peek looks at the next byte and refills when the block is
 * used up, and the line, token and character readers advance BufPos past what they take. Output
 * goes straight to the C library's own buffering, so a write failure may first show up in Flush or
 * Close. Failures are raised as EInOutError with the file name where there is one.
 */
#include "platform/rtl/textfile.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numtext.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace vek {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// No number is longer than this; a longer token is read to its end but only this much is kept
// for the message, so a file without blanks cannot exhaust memory.
constexpr std::size_t kMaxToken = 256;

// The lower bound excludes the -1 that Peek returns at the end of the file; without it SkipSpace
// would never stop there.
bool IsSpace(int c) { return c >= 0 && c <= ' '; }

} // namespace

TTextFile::TTextFile() = default;
TTextFile::TTextFile(const std::string& fileName) : Name(fileName) {}
TTextFile::~TTextFile() { CloseQuietly(); }

TTextFile::TTextFile(TTextFile&& other) noexcept
    : Name(std::move(other.Name)), LineBreak(std::move(other.LineBreak)), Handle(other.Handle),
      Mode(other.Mode), Buffer(std::move(other.Buffer)), BufPos(other.BufPos), BufLen(other.BufLen),
      AtEnd(other.AtEnd), UnreadPos(other.UnreadPos) {
  // The handle now has one owner. Were it left in other, its destructor would close the same FILE
  // a second time.
  other.Handle = nullptr;
  other.Mode = kClosed;
}

TTextFile& TTextFile::operator=(TTextFile&& other) noexcept {
  if (this != &other) {
    // The file held so far must be closed before its handle is overwritten, or it would leak. The
    // self-assignment test above keeps this from closing the very file being moved.
    CloseQuietly();
    Name = std::move(other.Name);
    LineBreak = std::move(other.LineBreak);
    Handle = other.Handle;
    Mode = other.Mode;
    Buffer = std::move(other.Buffer);
    BufPos = other.BufPos;
    BufLen = other.BufLen;
    AtEnd = other.AtEnd;
    UnreadPos = other.UnreadPos;
    other.Handle = nullptr;
    other.Mode = kClosed;
  }
  return *this;
}

void TTextFile::Assign(const std::string& fileName) {
  CloseQuietly();
  Name = fileName;
}

void TTextFile::IoError(const std::string& what) { throw EInOutError(what + " \"" + Name + "\""); }

void TTextFile::Open(const char* how, OpenMode mode, const char* what) {
  // The previous file is closed before anything can fail, so after an error the object is closed,
  // not still on its old file.
  CloseQuietly();
  if (Name.empty()) throw EInOutError(std::string("Cannot open a file without a name ") + what);
  const std::string path = NormalizePath(Name);
  struct stat st{};
  // On some platforms fopen opens a directory for reading and only the first read fails; this
  // check reports it at opening. A failing stat is passed over, because a file to be written may
  // not exist yet and fopen reports the real error.
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    throw EInOutError("Cannot open file \"" + Name + "\" " + what + ": " + std::strerror(EISDIR));
  std::FILE* f = std::fopen(path.c_str(), how);
  if (!f) throw EInOutError("Cannot open file \"" + Name + "\" " + what + ": " + std::strerror(errno));
  Handle = f;
  Mode = mode;
  BufPos = BufLen = 0;
  UnreadPos = 0;
  AtEnd = false;
  if (mode == kInput && Buffer.size() != kBufferSize) Buffer.assign(kBufferSize, 0);
}

void TTextFile::Reset() { Open("rb", kInput, "for reading"); }
void TTextFile::Rewrite() { Open("wb", kOutput, "for writing"); }
void TTextFile::Append() { Open("ab", kOutput, "for appending"); }

// For the destructor, moves, Assign and reopening, where an fclose failure is ignored. Code that
// must know whether its output was written calls Close instead.
void TTextFile::CloseQuietly() noexcept {
  if (Handle) std::fclose(Handle);
  Handle = nullptr;
  Mode = kClosed;
  BufPos = BufLen = 0;
  UnreadPos = 0;
}

void TTextFile::Close() {
  if (!Handle) { Mode = kClosed; return; }
  const bool output = Mode == kOutput;
  // fclose writes out what is still buffered, so for output its failure can mean lost text. The
  // state is reset before the throw, since the handle is unusable after fclose even when it fails.
  const int rc = std::fclose(Handle);
  Handle = nullptr;
  Mode = kClosed;
  BufPos = BufLen = 0;
  UnreadPos = 0;
  if (rc != 0 && output) throw EInOutError("Cannot write file \"" + Name + "\": " + std::strerror(errno));
}

void TTextFile::RequireInput() {
  if (Mode != kInput) IoError("File not open for input:");
}
void TTextFile::RequireOutput() {
  if (Mode != kOutput) IoError("File not open for output:");
}

// Call this only when the block is used up, as its content is overwritten. An empty read is either
// an error, which throws, or the end, which AtEnd remembers so that the file is not read again.
bool TTextFile::Fill() {
  if (AtEnd) return false;
  BufPos = 0;
  // The mark refers to the old block, so a character read from it can no longer be put back.
  UnreadPos = 0;
  BufLen = std::fread(Buffer.data(), 1, Buffer.size(), Handle);
  if (BufLen == 0) {
    if (std::ferror(Handle)) throw EInOutError("Cannot read file \"" + Name + "\": " + std::strerror(errno));
    AtEnd = true;
    return false;
  }
  return true;
}

// Returns 0 to 255, or -1 at the end, so byte 0xFF stays distinct from the end. The mode is not
// checked here; callers do that first.
int TTextFile::Peek() {
  if (BufPos >= BufLen && !Fill()) return -1;
  return static_cast<unsigned char>(Buffer[BufPos]);
}

bool TTextFile::Eof() {
  RequireInput();
  return Peek() < 0;
}

bool TTextFile::Eoln() {
  RequireInput();
  const int c = Peek();
  return c < 0 || c == '\n' || c == '\r';
}

bool TTextFile::SeekEof() {
  RequireInput();
  // Line ends count as space here, so this moves across blank lines; SeekEoln passes only blanks
  // and tabs and stays on the line.
  SkipSpace();
  return Peek() < 0;
}

bool TTextFile::SeekEoln() {
  RequireInput();
  int c;
  while ((c = Peek()) == ' ' || c == '\t') ++BufPos;
  return c < 0 || c == '\n' || c == '\r';
}

void TTextFile::ReadLn(std::string& line) {
  RequireInput();
  line.clear();
  while (true) {
    // At the end of the file the text gathered so far is the result: a last line without a line
    // end is returned whole, and a further call gives an empty line and no error.
    if (BufPos >= BufLen && !Fill()) return;
    // copy up to the next line end in one step
    const char* start = Buffer.data() + BufPos;
    const char* end = Buffer.data() + BufLen;
    const char* p = start;
    while (p < end && *p != '\n' && *p != '\r') ++p;
    line.append(start, static_cast<std::size_t>(p - start));
    BufPos += static_cast<std::size_t>(p - start);
    if (p < end) break;
  }
  if (Peek() == '\r') {
    ++BufPos;
    // Peek refills if needed, so a CR at the end of one block and its LF at the start of the next
    // still count as one line end.
    if (Peek() == '\n') ++BufPos;
  } else {
    ++BufPos; // '\n'
  }
}

void TTextFile::ReadLn() {
  RequireInput();
  int c;
  while ((c = Peek()) >= 0 && c != '\n' && c != '\r') ++BufPos;
  if (c == '\r') {
    ++BufPos;
    if (Peek() == '\n') ++BufPos;
  } else if (c == '\n') {
    ++BufPos;
  }
}

void TTextFile::SkipSpace() {
  int c;
  while (IsSpace(c = Peek())) ++BufPos;
}

std::string TTextFile::Token() {
  SkipSpace();
  if (Peek() < 0) IoError("Read past end of file");
  std::string t;
  int c;
  // The byte that ends the token stays unread, so after a number Eoln can still see the line end.
  // The -1 at the end of the file also stops the loop.
  while ((c = Peek()) > ' ') {
    if (t.size() < kMaxToken) t += static_cast<char>(c);
    ++BufPos;
  }
  return t;
}

void TTextFile::BadNumber(const std::string& token) {
  throw EInOutError("Invalid numeric input \"" + token + "\" in file \"" + Name + "\"");
}

void TTextFile::Read(int32_t& value) {
  RequireInput();
  const std::string t = Token();
  // A token of kMaxToken characters may have been cut, and its beginning could pass as a different
  // number, so it is refused unparsed. The token is already consumed when BadNumber throws.
  if (t.size() >= kMaxToken || !TryStrToInt(t, value)) BadNumber(t);
}

void TTextFile::Read(int64_t& value) {
  RequireInput();
  const std::string t = Token();
  if (t.size() >= kMaxToken || !TryStrToInt64(t, value)) BadNumber(t);
}

void TTextFile::Read(double& value) {
  RequireInput();
  const std::string t = Token();
  if (t.size() >= kMaxToken || !TryStrToFloat(t, value)) BadNumber(t);
}

void TTextFile::Read(float& value) {
  double d;
  // The mode check and parsing happen in the double version; if it throws, value keeps its old
  // content.
  Read(d);
  value = static_cast<float>(d);
}

void TTextFile::Read(std::string& text) {
  RequireInput();
  text.clear();
  int c;
  // Stops in front of the line end without consuming it, so repeated calls give "" until ReadLn
  // moves on.
  while ((c = Peek()) >= 0 && c != '\n' && c != '\r') {
    text += static_cast<char>(c);
    ++BufPos;
  }
}

void TTextFile::Read(char& c) {
  RequireInput();
  const int v = Peek();
  if (v < 0) IoError("Read past end of file");
  c = static_cast<char>(v);
  ++BufPos;
  // BufPos is at least 1 here, which leaves 0 free to mean that nothing can be put back.
  UnreadPos = BufPos;
}

bool TTextFile::UnreadChar() {
  // Read(char&) leaves the byte in the buffer (a refill happens only before a read), so
  // stepping back is exact.
  if (UnreadPos == 0 || BufPos != UnreadPos) return false;
  --BufPos;
  // Clearing the mark limits this to one step back per character read.
  UnreadPos = 0;
  return true;
}

void TTextFile::Write(std::string_view text) {
  RequireOutput();
  if (text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), Handle) != text.size())
    throw EInOutError("Cannot write file \"" + Name + "\": " + std::strerror(errno));
}

void TTextFile::WriteSigned(int64_t value) { Write(std::string_view(IntToStr(value))); }
void TTextFile::WriteUnsigned(uint64_t value) { Write(std::string_view(std::to_string(value))); }
void TTextFile::Write(double value) { Write(std::string_view(FloatToStr(value))); }
void TTextFile::WriteLn() { Write(std::string_view(LineBreak)); }

void TTextFile::Flush() {
  RequireOutput();
  // Hands the C library's buffered text to the system, so a write error shows up here and not only
  // at Close.
  if (std::fflush(Handle) != 0)
    throw EInOutError("Cannot write file \"" + Name + "\": " + std::strerror(errno));
}

} // namespace vek
