#pragma once
// Text, file-name and line helpers of the support layer. Strings are Western code page byte
// strings; positions are 1-based.
#include <cstdint>
#include <string>
#include <string_view>

namespace vek {

class TStream;

// Texts
/// S without leading and trailing blanks and tabs.
std::string StripLTBlanks(const std::string& S);
/// S without control characters (bytes below $20 and $7F).
std::string RemoveControlChars(const std::string& S);
/// S with every OldChar replaced by NewChar.
std::string ReplaceCharInString(const std::string& S, char OldChar, char NewChar);
/// S with Ch appended unless S already ends with it (an empty S gives Ch).
std::string EnsureTrailingChar(char Ch, const std::string& S);
/// S cut to N characters or padded with blanks to N characters ("" for N <= 0).
std::string LeftString(const std::string& S, int32_t N);
/// Position (1-based) of the N-th occurrence of Sub in S at or after position Start
/// (occurrences may overlap); IgnoreCase compares Western letters without regard to case.
/// 0 when there is no such occurrence, Sub is empty, N < 1 or Start lies outside S
/// (Start < 1 counts as 1).
int32_t NumberedPos(const std::string& Sub, const std::string& S, int32_t Start, int32_t N, bool IgnoreCase);
/// X as text right-aligned in Width characters with Decimals decimals (Decimals < 0: the
/// scientific form of the platform's fixed formatting); strff(7, 1, 3) is "7.000".
std::string strff(double X, int32_t Width, int32_t Decimals);
/// Fixed texts of a Boolean by Kind: 0 "F"/"T", 1 "FALSE"/"TRUE", 2 "false"/"true",
/// 3 "no"/"yes", 4 "0"/"1", 5 "off"/"on"; any other Kind as 1.
std::string BoolToStr(bool B, int32_t Kind);

// Markup texts (the attribute values of the XML-like files of the packages)
/// Text with " < > & and line breaks written as the entities &quot; &lt; &gt; &amp; &#10;
/// &#13;, so that it can stand inside a double-quoted attribute value; other bytes stay.
std::string EscapeXmlEntities(std::string_view Text);
/// The inverse of EscapeXmlEntities: decodes &quot; &lt; &gt; &amp; &apos; (any case) and
/// &#N; for N in 1..255; an unknown or malformed entity stays as it stands.
std::string UnescapeXmlEntities(std::string_view Text);

// File names
/// FileName without the extension of its last part ("maps/a.b/c.bmp" -> "maps/a.b/c"); a name
/// whose last part starts with its only dot (".profile") has no extension.
std::string StripExtension(const std::string& FileName);
/// S reduced to the characters allowed in 8.3 file names: letters, digits, "." and
/// ! # $ % & ' ( ) - @ ^ _ ` { } ~. Blanks, path separators, ":", wildcards and bytes above
/// $7F are dropped, so the result can never name another directory.
std::string ReduceStringToFN83CompliantChars(const std::string& S);
/// A password of N characters (letters and digits; N <= 0 gives "", N is capped at 255) drawn
/// from the operating system's cryptographically secure source (getrandom). Raises EVEKError
/// when that source fails; it never falls back to a predictable generator.
std::string InventPassword(int32_t N);

// Lines in files and streams
/// Appends Line and a line break to the text file Name, creating it when it does not exist.
/// False when the file cannot be opened or written (no exception: tracing must not disturb
/// the caller).
bool AppendToTextFile(const std::string& Name, const std::string& Line);
/// Kinds of ReadLnStream.
enum TReadLnMode : int32_t {
  rlmPlain = 0, ///< carriage returns and control characters other than the tab are dropped
  rlmRaw = 1,   ///< the line as it stands, only a carriage return before the line feed dropped
};
/// The next line of Stream from its position (a line ends at a line feed, which is consumed);
/// Eof is set when no byte is left after it. At the end of the stream the result is "" and
/// Eof is true. Mode is a TReadLnMode.
std::string ReadLnStream(TStream& Stream, bool& Eof, int32_t Mode);
/// Writes S and a line break (CR LF, as text files are written) at the stream's position.
void WriteLnStream(TStream& Stream, const std::string& S);

} // namespace vek
