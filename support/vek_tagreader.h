#pragma once
// The tag reader of the XML-like files of the packages (calibration, landmark, symbol and
// report list files): it hands out one tag after another from a text file or a stream.
//
// A call skips to the next tag, reads it and the text that follows it:
// - The tag runs from "<" to the next ">" that is not inside double quotes, across lines if
//   need be. Its name is the text after "<" up to a blank, "/" (other than a leading one, which
//   belongs to closing tags: "/geomap"), ">" or a line end; names are compared with the table
//   without regard to case.
// - Attributes receives the text between the name and ">", line breaks as blanks, without a
//   final "/" of a self-closing tag and without surrounding blanks; quoted values keep their
//   blanks and any ">" or "<" inside.
// - Content receives the text after ">" up to the next "<" or the end of input, line breaks
//   as "\n" (carriage returns dropped).
// - Tags whose name is not in the table, comments "<!-- ... -->" and declarations "<?...?>"
//   are skipped; the call goes on to the next tag.
// - The result is the 0-based index of the tag in the table. At the end of input the result
//   is the index of the table's last entry ("invalidtag"), with empty Attributes and Content;
//   an empty table gives -1.
// The reader never reads past its input. Attributes and Content keep at most 1 MiB each (the
// rest is read and dropped); a longer tag name cannot match.
//
// Both forms leave their source just before the "<" that ends the content, so line reads
// (ReadLnStream, TTextFile::ReadLn) may be mixed with tag reads.
#include <cstdint>
#include <span>
#include <string>

namespace vek {

class TStream;
class TTextFile;

/// Next tag of an open text file (see above).
int32_t ReadNextTagInTextFile(TTextFile& Source, std::span<const char* const> Tags, std::string& Attributes,
                              std::string& Content);
/// Next tag of an open text file, table of std::string.
int32_t ReadNextTagInTextFile(TTextFile& Source, std::span<const std::string> Tags, std::string& Attributes,
                              std::string& Content);
/// Next tag of a stream from its position (see above).
int32_t ReadNextTagInStream(TStream& Source, std::span<const char* const> Tags, std::string& Attributes,
                            std::string& Content);
/// Next tag of a stream, table of std::string.
int32_t ReadNextTagInStream(TStream& Source, std::span<const std::string> Tags, std::string& Attributes,
                            std::string& Content);

} // namespace vek
