// PNG through libpng's simplified API: it reports every error as a return value with a
// message, so no longjmp crosses our frames.
#include <png.h>

#include <cstring>

#include "platform/graphics/detail/codecs.h"

namespace vek::detail {

namespace {
[[noreturn]] void Fail(const char* why) { throw EInvalidGraphic(std::string("PNG image is not valid: ") + why); }

// libpng allocates the length a chunk declares before it reads the chunk, so a file of a few
// hundred bytes declaring a 2 GB text chunk would cost 2 GB: every chunk up to IEND must lie
// inside the file (what comes after IEND is not read).
void CheckChunksFit(const uint8_t* d, size_t n) {
  size_t at = 8;  // after the signature
  while (n - at >= 8) {
    const uint32_t length = (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) | d[at + 3];
    if (length > 0x7FFFFFFFu || uint64_t(length) + 12 > n - at) Fail("a chunk runs past the end of the file");
    if (std::memcmp(d + at + 4, "IEND", 4) == 0) return;
    at += 12 + size_t(length);
  }
}
} // namespace

DecodedImage DecodePNG(const uint8_t* data, size_t size, int64_t maxPixels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (size >= 8) CheckChunksFit(data, size);
  if (!png_image_begin_read_from_memory(&image, data, size)) Fail(image.message);
  if (image.width == 0 || image.height == 0 || image.width > INT32_MAX || image.height > INT32_MAX) {
    png_image_free(&image);
    Fail("picture has no pixels");
  }
  try {
    CheckPictureSize(image.width, image.height, maxPixels, "PNG");
  } catch (...) {
    png_image_free(&image);
    throw;
  }
  bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_BGR;
  DecodedImage img;
  img.Width = int32_t(image.width);
  img.Height = int32_t(image.height);
  img.Format = alpha ? pf32bit : pf24bit;
  // Decoded as B, G, R bytes into the front of the pixel words, then widened in place from
  // the end: one buffer instead of two.
  const size_t count = size_t(img.Width) * size_t(img.Height);
  img.Pixels.resize(count);
  png_color white{255, 255, 255};
  auto* bytes = reinterpret_cast<uint8_t*>(img.Pixels.data());
  if (!png_image_finish_read(&image, &white, bytes, png_int_32(3 * image.width), nullptr)) Fail(image.message);
  for (size_t i = count; i-- > 0;) {
    const uint8_t* s = bytes + 3 * i;
    img.Pixels[i] = (uint32_t(s[2]) << 16) | (uint32_t(s[1]) << 8) | s[0];
  }
  return img;
}

std::vector<uint8_t> EncodePNG(const TBitmap& bmp) {
  if (bmp.Empty()) throw EInvalidGraphic("Cannot save an empty bitmap as PNG");
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = uint32_t(bmp.GetWidth());
  image.height = uint32_t(bmp.GetHeight());
  image.format = PNG_FORMAT_BGR;
  std::vector<uint8_t> buffer(size_t(image.width) * image.height * 3);
  std::vector<uint32_t> words(image.width);
  for (int32_t y = 0; y < bmp.GetHeight(); ++y) {
    bmp.ReadLine(y, words.data());
    const uint32_t* s = words.data();
    uint8_t* o = buffer.data() + size_t(y) * image.width * 3;
    for (uint32_t x = 0; x < image.width; ++x) {
      o[3 * x] = uint8_t(s[x]);
      o[3 * x + 1] = uint8_t(s[x] >> 8);
      o[3 * x + 2] = uint8_t(s[x] >> 16);
    }
  }
  png_alloc_size_t outSize = 0;
  if (!png_image_write_to_memory(&image, nullptr, &outSize, 0, buffer.data(), 0, nullptr))
    throw EInvalidGraphic(std::string("Cannot encode PNG: ") + image.message);
  std::vector<uint8_t> out(outSize);
  if (!png_image_write_to_memory(&image, out.data(), &outSize, 0, buffer.data(), 0, nullptr))
    throw EInvalidGraphic(std::string("Cannot encode PNG: ") + image.message);
  out.resize(outSize);
  return out;
}

} // namespace vek::detail
