#pragma once
// TTextFile: a text file read and written line by line or in free format.
//
// Reading accepts LF, CRLF and CR line ends; writing ends lines with CRLF by default (the files'
// home platform and the one other tools of the family read), changeable with SetLineBreak.
// Reading is buffered and never reads past the end of the file.
//
// Free-format Read of a number skips blanks, tabs, line ends and other bytes <= ' ', then reads
// the token up to the next such byte. A token that is not a number, and a number requested at
// the end of the file, raise EInOutError whose message names the file and the token:
//   Invalid numeric input "1.5x" in file "data/mol.txt"
// A file that cannot be opened raises EInOutError naming the file and the system's reason:
//   Cannot open file "x.txt" for reading: No such file or directory
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vek {

/// A text file with the run-time library's Assign/Reset/Rewrite/Append protocol.
class TTextFile {
public:
  /// An unassigned, closed file.
  TTextFile();
  /// A closed file assigned to fileName (as Assign).
  explicit TTextFile(const std::string& fileName);
  /// Closes the file (without raising).
  ~TTextFile();
  /// Not copyable: the object owns the open file.
  TTextFile(const TTextFile&) = delete;
  /// Not copyable.
  TTextFile& operator=(const TTextFile&) = delete;
  /// Moves the open file.
  TTextFile(TTextFile&& other) noexcept;
  /// Closes this file and takes other's.
  TTextFile& operator=(TTextFile&& other) noexcept;

  // Opening and closing

  /// Names the file (closes it first when open); "\\" in the name is taken as "/".
  void Assign(const std::string& fileName);
  /// The assigned name, as given.
  const std::string& FileName() const { return Name; }
  /// Opens for reading from the start (an open file is closed first).
  void Reset();
  /// Creates or empties the file and opens it for writing.
  void Rewrite();
  /// Opens for writing at the end; creates the file when it does not exist.
  void Append();
  /// Flushes and closes; nothing when closed. Raises EInOutError when the flush fails.
  void Close();
  /// True between a successful Reset/Rewrite/Append and Close.
  bool IsOpen() const { return Mode != kClosed; }
  /// True when open for reading.
  bool IsInput() const { return Mode == kInput; }
  /// True when open for writing (Rewrite or Append).
  bool IsOutput() const { return Mode == kOutput; }

  // Reading (the file must be open for reading, else EInOutError)

  /// True when no character is left.
  bool Eof();
  /// True at a line end or at the end of the file.
  bool Eoln();
  /// Skips bytes <= ' ' (line ends included) and tells whether the end of the file is reached.
  bool SeekEof();
  /// Skips blanks and tabs and tells whether a line end or the end of the file follows.
  bool SeekEoln();
  /// The rest of the current line into line and moves to the start of the next line
  /// (an empty line at the end of the file).
  void ReadLn(std::string& line);
  /// Skips the rest of the current line and its line end.
  void ReadLn();
  /// Free-format decimal integer (also "$" hexadecimal) in the int32_t range.
  void Read(int32_t& value);
  /// Free-format integer in the int64_t range.
  void Read(int64_t& value);
  /// Free-format real: [sign] digits [. digits] [E [sign] digits].
  void Read(double& value);
  /// Free-format real read as double and stored as float.
  void Read(float& value);
  /// The rest of the current line, without consuming its line end.
  void Read(std::string& text);
  /// The next character (a line end is read as its bytes); EInOutError at the end of file.
  void Read(char& c);
  /// Gives the character just read by Read(char&) back, so the next read returns it again.
  /// Only the last character can be given back; false when there is none to give back.
  bool UnreadChar();
  /// Several free-format values in turn: Read(a, b, c).
  template <class A, class B, class... R>
  void Read(A& a, B& b, R&... rest) { Read(a); Read(b, rest...); }
  /// Reads the values, then skips the rest of the line: ReadLn(n, x) reads "3 1.5\n".
  template <class A, class... R, std::enable_if_t<!std::is_same_v<A, std::string>, int> = 0>
  void ReadLn(A& a, R&... rest) { Read(a); if constexpr (sizeof...(R) > 0) Read(rest...); ReadLn(); }

  // Writing (the file must be open for writing, else EInOutError)

  /// Text as it stands.
  void Write(std::string_view text);
  /// A zero-terminated text.
  void Write(const char* text) { Write(std::string_view(text ? text : "")); }
  /// A text.
  void Write(const std::string& text) { Write(std::string_view(text)); }
  /// One character.
  void Write(char c) { Write(std::string_view(&c, 1)); }
  /// A decimal integer of any integer type.
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                          !std::is_same_v<T, char>, int> = 0>
  void Write(T value) {
    if constexpr (std::is_signed_v<T>) WriteSigned(value); else WriteUnsigned(value);
  }
  /// "TRUE" or "FALSE".
  void Write(bool value) { Write(std::string_view(value ? "TRUE" : "FALSE")); }
  /// A real in FloatToStr form (15 significant digits, general form); float alike.
  void Write(double value);
  /// Several values in turn.
  template <class A, class B, class... R>
  void Write(const A& a, const B& b, const R&... rest) { Write(a); Write(b, rest...); }
  /// Only the line end.
  void WriteLn();
  /// The values, then the line end.
  template <class A, class... R>
  void WriteLn(const A& a, const R&... rest) { Write(a); if constexpr (sizeof...(R) > 0) Write(rest...); WriteLn(); }
  /// The line end written by WriteLn ("\r\n" by default).
  void SetLineBreak(std::string_view lineBreak) { LineBreak = lineBreak; }
  /// The line end written by WriteLn.
  const std::string& GetLineBreak() const { return LineBreak; }
  /// Pushes written text to the operating system; EInOutError on failure.
  void Flush();

private:
  enum OpenMode : uint8_t { kClosed, kInput, kOutput };
  void WriteSigned(int64_t value);
  void WriteUnsigned(uint64_t value);
  void Open(const char* how, OpenMode mode, const char* what);
  void RequireInput();
  void RequireOutput();
  bool Fill();                 // refills the buffer; false at the end of the file
  int Peek();                  // next byte or -1
  void SkipSpace();            // bytes <= ' '
  std::string Token();         // bytes up to the next byte <= ' '
  [[noreturn]] void BadNumber(const std::string& token);
  [[noreturn]] void IoError(const std::string& what);
  void CloseQuietly() noexcept;

  std::string Name;
  std::string LineBreak = "\r\n";
  std::FILE* Handle = nullptr;
  OpenMode Mode = kClosed;
  std::vector<char> Buffer;
  std::size_t BufPos = 0;
  std::size_t BufLen = 0;
  bool AtEnd = false;
  std::size_t UnreadPos = 0;   // BufPos right after the last Read(char&), 0 when none can be given back
};

} // namespace vek
