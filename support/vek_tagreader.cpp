// The tag reader: one small state machine over a character source, used with two sources
// (a text file and a stream); both can give the last character back.
#include <algorithm>
#include <vector>

#include "platform/rtl/stream.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/textfile.h"
#include "support/vek_tagreader.h"

namespace vek {

namespace {

constexpr size_t kMaxText = size_t{1} << 20; // Attributes and Content each
constexpr size_t kMaxName = 64;

inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

class TextFileSource {
public:
  explicit TextFileSource(TTextFile& f) : file_(f) {}
  bool Get(char& c) {
    if (file_.Eof()) return false;
    file_.Read(c);
    return true;
  }
  void Unget() { file_.UnreadChar(); }
  // Skips bytes <= ' '; false at the end of input.
  bool SkipBlanks() { return !file_.SeekEof(); }

private:
  TTextFile& file_;
};

// Reads the stream in chunks and gives unused bytes back when the call ends, so that the
// stream stands exactly behind what the reader consumed.
class StreamSource {
public:
  explicit StreamSource(TStream& s) : stream_(s) {}
  ~StreamSource() {
    const int64_t unused = static_cast<int64_t>(len_ - pos_);
    if (unused > 0) {
      try {
        stream_.Seek(-unused, soFromCurrent);
      } catch (...) { // a stream that cannot seek back is left where it is
      }
    }
  }
  StreamSource(const StreamSource&) = delete;
  StreamSource& operator=(const StreamSource&) = delete;
  bool Get(char& c) {
    if (pos_ == len_) {
      if (atEnd_) return false;
      const int64_t got = stream_.Read(buf_, sizeof(buf_));
      if (got <= 0) {
        atEnd_ = true;
        return false;
      }
      len_ = static_cast<size_t>(got);
      pos_ = 0;
    }
    c = buf_[pos_++];
    return true;
  }
  void Unget() {
    if (pos_ > 0) --pos_;
  }
  bool SkipBlanks() {
    char c;
    while (Get(c))
      if (!IsBlank(c)) {
        Unget();
        return true;
      }
    return false;
  }

private:
  TStream& stream_;
  char buf_[4096];
  size_t pos_ = 0, len_ = 0;
  bool atEnd_ = false;
};

template <class Source, class Match>
int32_t ReadNext(Source& src, int32_t count, Match match, std::string& Attributes, std::string& Content) {
  Attributes.clear();
  Content.clear();
  if (count <= 0) return -1;
  const int32_t last = count - 1;
  for (;;) {
    // 1. Find the start of a tag.
    if (!src.SkipBlanks()) return last;
    char c = 0;
    if (!src.Get(c)) return last;
    while (c != '<')
      if (!src.Get(c)) return last;
    // 2. The name.
    std::string name;
    bool nameOk = true;
    char term = 0;
    for (;;) {
      if (!src.Get(c)) return last;
      if (IsBlank(c) || c == '>' || c == '<' || (c == '/' && !name.empty())) {
        term = c;
        break;
      }
      if (name.size() < kMaxName)
        name += c;
      else
        nameOk = false;
      if (name == "!--") break;
    }
    if (name == "!--") { // a comment: skip to "-->"
      int dashes = 0;
      for (;;) {
        if (!src.Get(c)) return last;
        if (c == '>' && dashes >= 2) break;
        dashes = (c == '-') ? dashes + 1 : 0;
      }
      continue;
    }
    if (term == '<') { // "<name<": no tag here; the new "<" starts the next one
      src.Unget();
      continue;
    }
    // 3. The attributes, up to a ">" outside double quotes.
    std::string attrs;
    if (term != '>') {
      if (term == '/') attrs += '/';
      bool quoted = false;
      for (;;) {
        if (!src.Get(c)) return last;
        if (c == '"') quoted = !quoted;
        if (c == '>' && !quoted) break;
        if (c == '\r') continue;
        if (c == '\n') c = ' ';
        if (attrs.size() < kMaxText) attrs += c;
      }
    }
    // 4. The content, up to the next "<".
    std::string content;
    for (;;) {
      if (!src.Get(c)) break;
      if (c == '<') {
        src.Unget();
        break;
      }
      if (c == '\r') continue;
      if (content.size() < kMaxText) content += c;
    }
    const int32_t ix = nameOk ? match(name) : -1;
    if (ix < 0) continue;
    attrs = Trim(attrs);
    if (!attrs.empty() && attrs.back() == '/') attrs = Trim(attrs.substr(0, attrs.size() - 1));
    Attributes = std::move(attrs);
    Content = std::move(content);
    return ix;
  }
}

template <class Table>
auto Matcher(const Table& tags) {
  return [&tags](const std::string& name) -> int32_t {
    for (size_t i = 0; i < tags.size(); ++i)
      if (tags[i] != nullptr && SameText(name, tags[i])) return static_cast<int32_t>(i);
    return -1;
  };
}

auto StringMatcher(std::span<const std::string> tags) {
  return [tags](const std::string& name) -> int32_t {
    for (size_t i = 0; i < tags.size(); ++i)
      if (SameText(name, tags[i])) return static_cast<int32_t>(i);
    return -1;
  };
}

} // namespace

int32_t ReadNextTagInTextFile(TTextFile& Source, std::span<const char* const> Tags, std::string& Attributes,
                              std::string& Content) {
  TextFileSource src(Source);
  return ReadNext(src, static_cast<int32_t>(Tags.size()), Matcher(Tags), Attributes, Content);
}

int32_t ReadNextTagInTextFile(TTextFile& Source, std::span<const std::string> Tags, std::string& Attributes,
                              std::string& Content) {
  TextFileSource src(Source);
  return ReadNext(src, static_cast<int32_t>(Tags.size()), StringMatcher(Tags), Attributes, Content);
}

int32_t ReadNextTagInStream(TStream& Source, std::span<const char* const> Tags, std::string& Attributes,
                            std::string& Content) {
  StreamSource src(Source);
  return ReadNext(src, static_cast<int32_t>(Tags.size()), Matcher(Tags), Attributes, Content);
}

int32_t ReadNextTagInStream(TStream& Source, std::span<const std::string> Tags, std::string& Attributes,
                            std::string& Content) {
  StreamSource src(Source);
  return ReadNext(src, static_cast<int32_t>(Tags.size()), StringMatcher(Tags), Attributes, Content);
}

} // namespace vek
