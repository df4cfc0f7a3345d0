// JPEG through libjpeg. libjpeg reports errors by calling error_exit, which must not return;
// we longjmp back into the one C-style function that owns the decoder. Nothing with a
// destructor lives between setjmp and the jump: the pixel buffer is plain malloc'ed memory.
// Corrupt-data warnings (a truncated stream is completed with grey by libjpeg) count as errors.
// The pixels are decoded straight into the bitmap's words (libjpeg writes B, G, R, X), so a
// picture needs no second buffer; four-channel (CMYK, YCCK) files are converted to RGB.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <jpeglib.h>
#ifndef JCS_EXTENSIONS
#error "the JPEG codec decodes into B, G, R, X words (libjpeg-turbo's extended colour spaces)"
#endif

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

// The caller's pixel memory: returns width x height words, or null when it cannot be had.
using AllocatePixels = uint32_t* (*)(void* context, int width, int height);

struct RawResult {
  int width = 0, height = 0;
  bool gray = false;
};

// Ink to light. Most CMYK files come from one family of print tools that stores the channels
// inverted (255 = no ink) and marks them with an Adobe segment; others store ink amounts.
inline uint32_t InkToLight(uint32_t c, uint32_t k, bool inverted) {
  if (!inverted) {
    c = 255 - c;
    k = 255 - k;
  }
  return (c * k + 127) / 255;
}

// Decodes into the caller's pixel words, each scan line converted in place; false with message
// on failure. Pixel words are bytes B, G, R, 0 in memory.
bool DecodeRaw(const uint8_t* data, size_t size, bool gray, const TProgressEvent* event,
               std::exception_ptr* handlerError, int64_t maxPixels, AllocatePixels allocate, void* allocContext,
               RawResult* out, char* message, size_t messageSize) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  ProgressManager prog;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
  err.message[0] = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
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
  if (int64_t(cinfo.image_width) * cinfo.image_height > maxPixels) {
    std::snprintf(err.message, sizeof err.message, "picture of %u x %u pixels exceeds the limit of %lld pixels",
                  unsigned(cinfo.image_width), unsigned(cinfo.image_height), static_cast<long long>(maxPixels));
    std::longjmp(err.jump, 1);
  }
  // Four-channel files decode to CMYK (libjpeg turns YCCK into it) and are converted here.
  const bool ink = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  const bool inverted = cinfo.saw_Adobe_marker != 0;
  const bool grayOut = !ink && (gray || cinfo.jpeg_color_space == JCS_GRAYSCALE);
  if (ink) cinfo.out_color_space = JCS_CMYK;
  else if (grayOut) cinfo.out_color_space = JCS_GRAYSCALE;
  else cinfo.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&cinfo);
  const int w = int(cinfo.output_width), h = int(cinfo.output_height);
  uint32_t* pixels = allocate(allocContext, w, h);
  if (!pixels) Abort(reinterpret_cast<j_common_ptr>(&cinfo), "out of memory");
  while (cinfo.output_scanline < cinfo.output_height) {
    uint32_t* words = pixels + size_t(cinfo.output_scanline) * size_t(w);
    auto* bytes = reinterpret_cast<unsigned char*>(words);
    JSAMPROW row = bytes;
    jpeg_read_scanlines(&cinfo, &row, 1);
    if (grayOut) {
      for (int x = w; x-- > 0;) words[x] = uint32_t(bytes[x]) * 0x010101u;  // from the end: bytes x < word x
    } else if (ink) {
      for (int x = 0; x < w; ++x) {
        const unsigned char* c = bytes + 4 * x;
        uint32_t r = InkToLight(c[0], c[3], inverted), g = InkToLight(c[1], c[3], inverted),
                 b = InkToLight(c[2], c[3], inverted);
        words[x] = gray ? ((r * 77 + g * 150 + b * 29 + 128) >> 8) * 0x010101u : (r << 16) | (g << 8) | b;
      }
    } else {
      for (int x = 0; x < w; ++x) words[x] &= 0xFFFFFFu;
    }
  }
  jpeg_finish_decompress(&cinfo);
  out->width = w;
  out->height = h;
  out->gray = grayOut || (ink && gray);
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

DecodedImage DecodeJPEG(const uint8_t* data, size_t size, bool grayscale, const TProgressEvent* progress,
                        int64_t maxPixels) {
  if (progress && *progress) (*progress)(psStarting, 0);
  DecodedImage img;
  img.Format = pf24bit;
  RawResult raw;
  char message[JMSG_LENGTH_MAX + 32];
  std::exception_ptr handlerError;
  // Called from inside the decoder: must not throw through its C frames.
  AllocatePixels allocate = [](void* context, int width, int height) -> uint32_t* {
    auto* target = static_cast<DecodedImage*>(context);
    try {
      target->Pixels.resize(size_t(width) * size_t(height));
    } catch (...) {
      return nullptr;
    }
    return target->Pixels.data();
  };
  if (!DecodeRaw(data, size, grayscale, progress, &handlerError, maxPixels, allocate, &img, &raw, message,
                 sizeof message)) {
    if (handlerError) std::rethrow_exception(handlerError);
    throw EInvalidGraphic(std::string("JPEG image is not valid: ") + message);
  }
  img.Width = raw.width;
  img.Height = raw.height;
  img.Grayscale = raw.gray;
  if (progress && *progress) (*progress)(psEnding, 100);
  return img;
}

std::vector<uint8_t> EncodeJPEG(const TBitmap& bmp, int quality, bool grayscale) {
  if (bmp.Empty()) throw EInvalidGraphic("Cannot save an empty picture as JPEG");
  int w = bmp.GetWidth(), h = bmp.GetHeight(), comps = grayscale ? 1 : 3;
  std::vector<unsigned char> rows(size_t(w) * size_t(h) * size_t(comps));
  std::vector<uint32_t> words(static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    bmp.ReadLine(y, words.data());
    const uint32_t* s = words.data();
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
  maxLoadPixels_ = src.maxLoadPixels_;
}

void TJPEGImage::SetMaxLoadPixels(int64_t v) {
  maxLoadPixels_ = v < 1 ? TBitmap::DefaultMaxLoadPixels : std::min(v, TBitmap::MaxLoadPixelsCeiling);
}

void TJPEGImage::LoadFromBytes(const uint8_t* data, size_t size) {
  detail::DecodedImage img =
      detail::DecodeJPEG(data, size, grayscale_, OnProgress ? &OnProgress : nullptr, maxLoadPixels_);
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
