#include "platform/graphics/pdfwriter.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/graphics/bitmap.h"
#include "platform/rtl/exceptions.h"

namespace vek {

namespace {

// Objects 1 to 3 are written last, when the pages are known; pages take numbers from 4 on.
constexpr int32_t kCatalog = 1, kPages = 2, kInfo = 3, kFirstFree = 4;

// A PDF number with up to four decimals and no exponent ("595.2756", "842").
std::string Num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// A literal string: printable ASCII as it is, the delimiters escaped, every other byte as an
// octal escape (Windows-1252 letters in 0xA0..0xFF mean the same in the document encoding).
std::string LiteralString(const std::string& text) {
  std::string out = "(";
  for (unsigned char c : text) {
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c >= 32 && c < 127) {
      out += char(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + ")";
}

} // namespace

TPdfWriter::TPdfWriter(const std::string& FileName, const std::string& Title)
    : fileName_(FileName), title_(Title), offsets_(kFirstFree, 0) {
  file_ = std::fopen(FileName.c_str(), "wb");
  if (!file_) throw EInOutError("Cannot create file \"" + FileName + "\": " + std::strerror(errno));
  // The second line's high bytes tell transfer programs that the file is binary.
  Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

TPdfWriter::~TPdfWriter() {
  if (!finished_) Discard();
}

void TPdfWriter::Discard() {
  if (finished_) return;
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
    std::remove(fileName_.c_str());
  }
  finished_ = true;
}

void TPdfWriter::WriteBytes(const void* Data, size_t Size) {
  if (!file_) throw EInOutError("PDF file \"" + fileName_ + "\" is closed");
  if (Size && std::fwrite(Data, 1, Size, file_) != Size)
    throw EInOutError("Cannot write file \"" + fileName_ + "\": " + std::strerror(errno));
  written_ += Size;
}

void TPdfWriter::Write(const std::string& Text) { WriteBytes(Text.data(), Text.size()); }

int32_t TPdfWriter::BeginObject() {
  const int32_t n = static_cast<int32_t>(offsets_.size());
  offsets_.push_back(0);
  BeginObjectNumber(n);
  return n;
}

void TPdfWriter::BeginObjectNumber(int32_t Number) {
  offsets_[size_t(Number)] = written_;
  Write(std::to_string(Number) + " 0 obj\n");
}

void TPdfWriter::AddPage(const TBitmap& Page, int32_t PixelsPerInch) {
  if (finished_) throw EInOutError("PDF file \"" + fileName_ + "\" is already finished");
  const int32_t ppi = std::clamp(PixelsPerInch, 1, 4800);
  const int32_t w = Page.Empty() ? 1 : Page.GetWidth(), h = Page.Empty() ? 1 : Page.GetHeight();

  // The image: RGB, top row first, deflated row by row so that a big page is never held twice.
  const int32_t image = BeginObject();
  const int32_t lengthObj = image + 1;
  offsets_.push_back(0);  // reserve the number of the length object written after the stream
  Write("<< /Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " + std::to_string(h) +
        " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length " + std::to_string(lengthObj) +
        " 0 R >>\nstream\n");
  const uint64_t streamStart = written_;
  z_stream z{};
  if (deflateInit(&z, 6) != Z_OK) throw EInOutError("Cannot compress a page of \"" + fileName_ + "\"");
  std::vector<uint8_t> row(size_t(w) * 3), out(64 * 1024);
  std::vector<uint32_t> words(static_cast<size_t>(w));
  try {
    for (int32_t y = 0; y < h; ++y) {
      if (Page.Empty()) {
        std::fill(row.begin(), row.end(), uint8_t(255));
      } else {
        Page.ReadLine(y, words.data());
        const uint32_t* src = words.data();
        for (int32_t x = 0; x < w; ++x) {
          row[size_t(x) * 3] = uint8_t(src[x] >> 16);
          row[size_t(x) * 3 + 1] = uint8_t(src[x] >> 8);
          row[size_t(x) * 3 + 2] = uint8_t(src[x]);
        }
      }
      z.next_in = row.data();
      z.avail_in = static_cast<uInt>(row.size());
      const int flush = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
      int rc;
      do {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        rc = deflate(&z, flush);
        if (rc == Z_STREAM_ERROR) throw EInOutError("Cannot compress a page of \"" + fileName_ + "\"");
        WriteBytes(out.data(), out.size() - z.avail_out);
      } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    }
  } catch (...) {
    deflateEnd(&z);
    throw;
  }
  deflateEnd(&z);
  const uint64_t streamLength = written_ - streamStart;
  Write("\nendstream\nendobj\n");
  BeginObjectNumber(lengthObj);
  Write(std::to_string(streamLength) + "\nendobj\n");

  // The page is the picture's size at its resolution; the content stream stretches the unit
  // image square over it.
  const std::string pw = Num(w * 72.0 / ppi), ph = Num(h * 72.0 / ppi);
  const std::string content = "q " + pw + " 0 0 " + ph + " 0 0 cm /Im0 Do Q\n";
  const int32_t contents = BeginObject();
  Write("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream\nendobj\n");
  const int32_t page = BeginObject();
  Write("<< /Type /Page /Parent " + std::to_string(kPages) + " 0 R /MediaBox [0 0 " + pw + " " + ph +
        "] /Resources << /XObject << /Im0 " + std::to_string(image) + " 0 R >> >> /Contents " +
        std::to_string(contents) + " 0 R >>\nendobj\n");
  pages_.push_back(page);
  std::fflush(file_);
}

void TPdfWriter::Finish() {
  if (finished_) return;
  if (pages_.empty()) {
    TBitmap blank;
    AddPage(blank, 72);
  }
  BeginObjectNumber(kCatalog);
  Write("<< /Type /Catalog /Pages " + std::to_string(kPages) + " 0 R >>\nendobj\n");
  BeginObjectNumber(kPages);
  std::string kids;
  for (int32_t p : pages_) kids += std::to_string(p) + " 0 R ";
  Write("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages_.size()) + " >>\nendobj\n");
  BeginObjectNumber(kInfo);
  Write("<< /Title " + LiteralString(title_) + " /Producer (vek) >>\nendobj\n");

  // Each entry is exactly 20 bytes: ten digits of offset, five of generation, the type, and a
  // two-byte line end.
  const uint64_t xref = written_;
  Write("xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f\r\n");
  for (size_t n = 1; n < offsets_.size(); ++n) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010llu 00000 n\r\n", static_cast<unsigned long long>(offsets_[n]));
    Write(entry);
  }
  Write("trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root " + std::to_string(kCatalog) +
        " 0 R /Info " + std::to_string(kInfo) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
  const bool ok = std::fclose(file_) == 0;
  file_ = nullptr;
  finished_ = true;
  if (!ok) {
    std::remove(fileName_.c_str());
    throw EInOutError("Cannot write file \"" + fileName_ + "\"");
  }
}

} // namespace vek
