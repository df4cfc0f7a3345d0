// JPEG through libjpeg. libjpeg reports errors by calling error_exit, which must not return;
// we longjmp back into the one C-style function that owns the decoder. Nothing with a
// destructor lives between setjmp and the jump: the pixel buffer is plain malloc'ed memory.
// Corrupt-data warnings (a truncated stream is completed with grey by libjpeg) count as errors.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <jpeglib.h>

#include "platform/graphics/detail/codecs.h"
#include "platform/graphics/jpeg.h"

namespace vek {
namespace detail {

namespace {

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

struct ProgressManager {
  jpeg_progress_mgr pub;
  const TProgressEvent* event;
  std::exception_ptr* handlerError;
};

void OnError(j_common_ptr c) {
  auto* e = reinterpret_cast<ErrorManager*>(c->err);
  (*c->err->format_message)(c, e->message);
  std::longjmp(e->jump, 1);
}

void OnMessage(j_common_ptr c, int level) {
  if (level < 0) OnError(c);  // a warning means corrupt or truncated data
}

[[noreturn]] void Abort(j_common_ptr c, const char* why) {
  auto* e = reinterpret_cast<ErrorManager*>(c->err);
  std::snprintf(e->message, sizeof e->message, "%s", why);
  std::longjmp(e->jump, 1);
}

void OnProgress(j_common_ptr c) {
  auto* d = reinterpret_cast<j_decompress_ptr>(c);
  // A progressive stream may announce scans without end; real files have a few dozen.
  if (d->input_scan_number > 500) Abort(c, "too many scans");
  auto* p = reinterpret_cast<ProgressManager*>(c->progress);
  if (!p->event || !*p->event) return;
  long total = p->pub.pass_limit > 0 ? p->pub.pass_limit : 1;
  int pct = int(100 * ((p->pub.completed_passes + double(p->pub.pass_counter) / double(total)) /
                       (p->pub.total_passes > 0 ? p->pub.total_passes : 1)));
  try {
    (*p->event)(psRunning, uint8_t(pct < 0 ? 0 : pct > 100 ? 100 : pct));
  } catch (...) {
    *p->handlerError = std::current_exception();
    Abort(c, "aborted by the progress handler");
  }
}

struct RawImage {
  unsigned char* pixels = nullptr;
  int width = 0, height = 0, components = 0;
};

// Decodes into out->pixels (malloc'ed); false with message on failure.
bool DecodeRaw(const uint8_t* data, size_t size, bool gray, const TProgressEvent* event,
               std::exception_ptr* handlerError, RawImage* out, char* message, size_t messageSize) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  ProgressManager prog;
  unsigned char* volatile buffer = nullptr;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
  err.message[0] = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::free(buffer);
    std::snprintf(message, messageSize, "%s", err.message);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  prog.pub.progress_monitor = OnProgress;
  prog.event = event;
  prog.handlerError = handlerError;
  cinfo.progress = &prog.pub;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (int64_t(cinfo.image_width) * cinfo.image_height > kMaxPicturePixels) Abort(reinterpret_cast<j_common_ptr>(&cinfo), "picture too large");
  if (gray || cinfo.jpeg_color_space == JCS_GRAYSCALE) cinfo.out_color_space = JCS_GRAYSCALE;
  else cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  size_t stride = size_t(cinfo.output_width) * size_t(cinfo.output_components);
  buffer = static_cast<unsigned char*>(std::malloc(stride * cinfo.output_height));
  if (!buffer) Abort(reinterpret_cast<j_common_ptr>(&cinfo), "out of memory");
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = buffer + size_t(cinfo.output_scanline) * stride;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  out->pixels = buffer;
  out->width = int(cinfo.output_width);
  out->height = int(cinfo.output_height);
  out->components = cinfo.output_components;
  jpeg_destroy_decompress(&cinfo);
  return true;
}

bool EncodeRaw(const unsigned char* rows, int width, int height, int components, int quality,
               unsigned char** outData, unsigned long* outSize, char* message, size_t messageSize) {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.message[0] = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::snprintf(message, messageSize, "%s", err.message);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, outData, outSize);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  size_t stride = size_t(width) * size_t(components);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(rows) + size_t(cinfo.next_scanline) * stride;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

} // namespace

DecodedImage DecodeJPEG(const uint8_t* data, size_t size, bool grayscale, const TProgressEvent* progress) {
  if (progress && *progress) (*progress)(psStarting, 0);
  RawImage raw;
  char message[JMSG_LENGTH_MAX + 32];
  std::exception_ptr handlerError;
  if (!DecodeRaw(data, size, grayscale, progress, &handlerError, &raw, message, sizeof message)) {
    if (handlerError) std::rethrow_exception(handlerError);
    throw EInvalidGraphic(std::string("JPEG image is not valid: ") + message);
  }
  DecodedImage img;
  img.Width = raw.width;
  img.Height = raw.height;
  img.Format = pf24bit;
  img.Grayscale = raw.components == 1;
  img.Pixels.resize(size_t(raw.width) * size_t(raw.height));
  for (size_t i = 0; i < img.Pixels.size(); ++i) {
    const unsigned char* s = raw.pixels + i * size_t(raw.components);
    img.Pixels[i] = raw.components == 1 ? uint32_t(s[0]) * 0x010101u
                                        : (uint32_t(s[0]) << 16) | (uint32_t(s[1]) << 8) | s[2];
  }
  std::free(raw.pixels);
  if (progress && *progress) (*progress)(psEnding, 100);
  return img;
}

std::vector<uint8_t> EncodeJPEG(const TBitmap& bmp, int quality, bool grayscale) {
  if (bmp.Empty()) throw EInvalidGraphic("Cannot save an empty picture as JPEG");
  int w = bmp.GetWidth(), h = bmp.GetHeight(), comps = grayscale ? 1 : 3;
  std::vector<unsigned char> rows(size_t(w) * size_t(h) * size_t(comps));
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = bmp.ScanLine(y);
    unsigned char* o = rows.data() + size_t(y) * size_t(w) * size_t(comps);
    for (int x = 0; x < w; ++x) {
      uint32_t p = s[x];
      uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (grayscale) o[x] = static_cast<unsigned char>((r * 77 + g * 150 + b * 29 + 128) >> 8);
      else { o[3 * x] = uint8_t(r); o[3 * x + 1] = uint8_t(g); o[3 * x + 2] = uint8_t(b); }
    }
  }
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  char message[JMSG_LENGTH_MAX + 32];
  if (!EncodeRaw(rows.data(), w, h, comps, quality, &out, &outSize, message, sizeof message)) {
    std::free(out);
    throw EInvalidGraphic(std::string("Cannot encode JPEG: ") + message);
  }
  std::vector<uint8_t> bytes(out, out + outSize);
  std::free(out);
  return bytes;
}

} // namespace detail

// TJPEGImage

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::SetCompressionQuality(int32_t v) { quality_ = v < 1 ? 1 : v > 100 ? 100 : v; }

void TJPEGImage::Assign(const TBitmap& src) {
  bitmap_.Assign(src);
  bitmap_.SetPixelFormat(pf24bit);
}

void TJPEGImage::Assign(const TJPEGImage& src) {
  if (&src == this) return;
  bitmap_.Assign(src.bitmap_);
  grayscale_ = src.grayscale_;
  quality_ = src.quality_;
}

void TJPEGImage::LoadFromBytes(const uint8_t* data, size_t size) {
  detail::DecodedImage img = detail::DecodeJPEG(data, size, grayscale_, OnProgress ? &OnProgress : nullptr);
  bool gray = img.Grayscale;
  detail::BitmapAccess::Take(bitmap_, std::move(img));
  grayscale_ = gray;
}

void TJPEGImage::LoadFromFile(const std::string& fileName) {
  std::vector<uint8_t> bytes = detail::ReadFileBytes(fileName);
  LoadFromBytes(bytes.data(), bytes.size());
}

void TJPEGImage::LoadFromStream(TStream& stream) {
  std::vector<uint8_t> bytes = detail::ReadRestOfStream(stream);
  LoadFromBytes(bytes.data(), bytes.size());
}

std::vector<uint8_t> TJPEGImage::SaveToBytes() const { return detail::EncodeJPEG(bitmap_, quality_, grayscale_); }

void TJPEGImage::SaveToFile(const std::string& fileName) const { detail::WriteFileBytes(fileName, SaveToBytes()); }

void TJPEGImage::SaveToStream(TStream& stream) const { detail::WriteToStream(stream, SaveToBytes()); }

} // namespace vek
