/*
 * Decodes PNG, JPEG and GIF bytes held in memory into an Image of 32-bit pixels, and refuses any
 * picture whose size is over a pixel bound before its pixels are stored. DecodeImage picks the
 * decoder from the leading signature bytes. DecodePng uses libpng's simplified memory reader.
 * DecodeJpeg drives libjpeg with handlers that turn errors, damage warnings and too many
 * progressive scans into a longjmp back to one cleanup point. DecodeGif walks the GIF blocks with
 * a bounds-checked reader and its own LZW decoder. Every failure returns an empty Image rather
 * than throwing.
 */
#include "runtime/ImageDecode.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

#include <jpeglib.h>
// jpeglib.h first: it defines what jerror.h uses.
#include <jerror.h>

namespace tq {

namespace {

// Multiplies in 64 bits, so the sides the decoders report cannot overflow the product. The
// caller's bound can only tighten MaxImagePixels. Example: 4000 by 3000 is 12,000,000 pixels,
// allowed only when both bounds are at least that. A side of zero or less fails, such as a GIF
// Word of -1 on truncated data.
bool SizeAllowed(int64_t width, int64_t height, int64_t maxPixels) {
  return width > 0 && height > 0 && width * height <= std::min(maxPixels, MaxImagePixels);
}

// Each scan of a progressive JPEG is a pass over the whole picture, and a file
// of a few bytes can hold thousands: past this many the picture is refused.
constexpr int MaxJpegScans = 100;

// libjpeg is handed &manager as its error manager, so the handlers cast its err pointer back to
// this struct to reach escape; manager must stay the first member.
struct JpegFailure {
  jpeg_error_mgr manager;
  jmp_buf escape;
};

// Never returns to libjpeg: control goes back to the setjmp in DecodeJpeg, which destroys the
// decompressor and returns an empty Image.
void JpegExit(j_common_ptr info) { longjmp(reinterpret_cast<JpegFailure*>(info->err)->escape, 1); }

// A warning (level -1) says the data is damaged: the picture is refused, not
// patched. Only the two about metadata the decoder does without pass.
void JpegWarning(j_common_ptr info, int level) {
  const int code = info->err->msg_code;
  if (level < 0 && code != JWRN_JFIF_MAJOR && code != JWRN_ADOBE_XFORM) JpegExit(info);
}

// Keeps libjpeg's messages from being printed anywhere.
void JpegNoOutput(j_common_ptr) {}

// libjpeg calls this repeatedly while decoding, and input_scan_number counts the scans read so
// far, so the 101st scan of a progressive file ends the decode through the escape.
void JpegProgress(j_common_ptr info) {
  if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > MaxJpegScans) {
    JpegExit(info);
  }
}

}  // namespace

// Chooses by content only, never by extension; data shorter than a signature, or matching none of
// the three, gives an empty Image.
Image DecodeImage(std::string_view bytes, int64_t maxPixels) {
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1A\n", 8) == 0) return DecodePng(bytes, maxPixels);
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xFF\xD8\xFF", 3) == 0) return DecodeJpeg(bytes, maxPixels);
  if (bytes.size() >= 6 && (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a")) {
    return DecodeGif(bytes, maxPixels);
  }
  return {};
}

Image DecodePng(std::string_view bytes, int64_t maxPixels) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  // Reading the header first gives the size, so the bound is checked before any pixel buffer is
  // allocated.
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return {};
  Image image;
  if (!SizeAllowed(png.width, png.height, maxPixels)) {
    png_image_free(&png);
    return {};
  }
  // Asking for BGRA makes libpng convert palette, grey and 16-bit images to one byte each of blue,
  // green, red and alpha, which fills each uint32_t in the same layout DecodeJpeg packs.
  png.format = PNG_FORMAT_BGRA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  // A stride of 0 tells libpng the rows lie back to back at the image's width; a failure partway
  // frees the state and drops the partly filled pixels.
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return {};
  }
  return image;
}

Image DecodeJpeg(std::string_view bytes, int64_t maxPixels) {
  jpeg_decompress_struct info{};
  JpegFailure failure{};
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = JpegExit;
  failure.manager.emit_message = JpegWarning;
  failure.manager.output_message = JpegNoOutput;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = JpegProgress;
  Image image;
  std::vector<unsigned char> row;
  // setjmp returns nonzero only when a handler longjmps here from one of the libjpeg calls below,
  // and that path destroys the decompressor like every other exit.
  if (setjmp(failure.escape)) {
    jpeg_destroy_decompress(&info);
    return {};
  }
  jpeg_create_decompress(&info);
  // Set after jpeg_create_decompress, which initialises the struct.
  info.progress = &progress;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  // With TRUE, a stream holding no image counts as an error and so also ends in the escape path.
  jpeg_read_header(&info, TRUE);
  // The size is known from the header: refuse before any pixel is decoded.
  if (!SizeAllowed(info.image_width, info.image_height, maxPixels)) {
    jpeg_destroy_decompress(&info);
    return {};
  }
  // JCS_RGB makes libjpeg give three bytes per pixel for greyscale and colour input alike; the
  // output sizes are read after jpeg_start_decompress, when they are final.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  image.width = static_cast<int>(info.output_width);
  image.height = static_cast<int>(info.output_height);
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  row.resize(static_cast<size_t>(image.width) * 3);
  while (info.output_scanline < info.output_height) {
    unsigned char* line = row.data();
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    const size_t y = info.output_scanline;
    jpeg_read_scanlines(&info, &line, 1);
    uint32_t* out = image.pixels.data() + y * image.width;
    for (int x = 0; x < image.width; ++x) {
      // Opaque alpha in the top byte over red, green and blue, the same pixel layout the BGRA PNG
      // path produces.
      out[x] = 0xFF000000u | (uint32_t{row[x * 3]} << 16) | (uint32_t{row[x * 3 + 1]} << 8) | row[x * 3 + 2];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return image;
}

namespace {

// Reads a GIF's blocks, every read checked against the data's end.
class GifReader {
 public:
  // Byte gives -1 past the end, Word gives -1 when either of its bytes is missing, and Bytes gives
  // an empty view without moving when fewer than n bytes remain.
  explicit GifReader(std::string_view bytes) : bytes_(bytes) {}
  bool Has(size_t n) const { return pos_ + n <= bytes_.size(); }
  int Byte() { return Has(1) ? static_cast<unsigned char>(bytes_[pos_++]) : -1; }
  int Word() {
    const int low = Byte(), high = Byte();
    return low < 0 || high < 0 ? -1 : low | high << 8;
  }
  bool Skip(size_t n) {
    if (!Has(n)) return false;
    pos_ += n;
    return true;
  }
  // Skips a chain of sub-blocks; false at a truncated chain.
  bool SkipSubBlocks() {
    for (int size; (size = Byte()) > 0;) {
      if (!Skip(static_cast<size_t>(size))) return false;
    }
    return Has(0) && pos_ <= bytes_.size();
  }
  // Gathers a chain of sub-blocks.
  bool SubBlocks(std::string& out) {
    // Each sub-block is a size byte and that many bytes, and the chain ends at a size of zero; a
    // missing size byte or a short block gives false, with out holding what was gathered so far.
    for (;;) {
      const int size = Byte();
      if (size < 0) return false;
      if (size == 0) return true;
      if (!Has(static_cast<size_t>(size))) return false;
      out.append(bytes_.substr(pos_, static_cast<size_t>(size)));
      pos_ += static_cast<size_t>(size);
    }
  }
  // pos_ += n runs first, so subtracting n gives the start of the returned bytes.
  std::string_view Bytes(size_t n) { return Has(n) ? bytes_.substr((pos_ += n) - n, n) : std::string_view(); }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

// Decodes GIF's variable-length LZW codes into colour indexes.
bool GifLzw(std::string_view data, int minimumCodeSize, size_t count, std::vector<uint8_t>& out) {
  // Codes below clear are palette indexes themselves, clear resets the table, and end stops.
  // Example: a minimum of 8 gives clear 256, end 257, a first table entry of 258 and 9-bit codes.
  if (minimumCodeSize < 2 || minimumCodeSize > 8) return false;
  const int clear = 1 << minimumCodeSize, end = clear + 1;
  // Each table code links to an earlier code (prefix) plus one final index (suffix), so a code
  // expands by following prefixes back to a literal. The suffixes are pushed on stack in reverse.
  // 4096 is the limit of 12-bit codes.
  std::vector<uint16_t> prefix(4096);
  std::vector<uint8_t> suffix(4096), stack(4097);
  int codeSize = minimumCodeSize + 1, next = clear + 2, previous = -1;
  uint8_t first = 0;
  uint32_t bits = 0;
  int bitCount = 0;
  out.clear();
  out.reserve(count);
  for (int k = 0; k < clear; ++k) suffix[static_cast<size_t>(k)] = static_cast<uint8_t>(k);
  for (size_t pos = 0; out.size() < count;) {
    while (bitCount < codeSize) {
      if (pos >= data.size()) return !out.empty();  // short data: the rest stays background
      // Bytes enter at the top of bits and codes leave from the bottom, least significant bit
      // first.
      bits |= uint32_t{static_cast<unsigned char>(data[pos++])} << bitCount;
      bitCount += 8;
    }
    int code = static_cast<int>(bits & ((1u << codeSize) - 1));
    bits >>= codeSize;
    bitCount -= codeSize;
    if (code == clear) {
      codeSize = minimumCodeSize + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (code == end) break;
    // The first code after a clear must be a literal, since there is no string yet for it to
    // extend.
    if (previous < 0) {
      if (code >= clear) return false;
      out.push_back(static_cast<uint8_t>(code));
      previous = code;
      first = static_cast<uint8_t>(code);
      continue;
    }
    const int incoming = code;
    size_t depth = 0;
    // A code equal to next is the entry not yet made: it stands for the previous string followed
    // by that string's own first index, so first is pushed and previous expanded. Any code past
    // next cannot be decoded.
    if (code >= next) {
      if (code > next) return false;
      stack[depth++] = first;
      code = previous;
    }
    while (code >= clear) {
      // Bounds the walk by the stack's size, so no chain of links can write past it.
      if (depth >= stack.size() - 1) return false;
      stack[depth++] = suffix[static_cast<size_t>(code)];
      code = prefix[static_cast<size_t>(code)];
    }
    first = static_cast<uint8_t>(code);
    stack[depth++] = first;
    while (depth > 0 && out.size() < count) out.push_back(stack[--depth]);
    // The new entry is the previous string plus this string's first index. At 4096 entries the
    // table stays fixed until a clear code. The width grows when next reaches a power of two: with
    // 9-bit codes, next reaching 512 makes them 10 bits, up to 12.
    if (next < 4096) {
      prefix[static_cast<size_t>(next)] = static_cast<uint16_t>(previous);
      suffix[static_cast<size_t>(next)] = first;
      ++next;
      if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
    }
    previous = incoming;
  }
  return true;
}

}  // namespace

Image DecodeGif(std::string_view bytes, int64_t maxPixels) {
  GifReader in(bytes);
  // The six signature bytes, already matched by DecodeImage.
  if (!in.Skip(6)) return {};
  const int width = in.Word(), height = in.Word(), flags = in.Byte();
  // The two skipped bytes are the background colour index and the aspect ratio; the screen's size
  // is checked against the bound before anything else is read.
  if (flags < 0 || !in.Skip(2) || !SizeAllowed(width, height, maxPixels)) return {};
  std::string_view globalTable;
  // The low three flag bits n give a table of 3 << (n + 1) bytes: n of 0 gives 6 bytes (2 colours)
  // and 7 gives 768 (256 colours). A truncated table is an empty view and is refused on the next
  // line.
  if (flags & 0x80) globalTable = in.Bytes(3u << ((flags & 7) + 1));
  if ((flags & 0x80) && globalTable.empty()) return {};
  // -1 matches no index; a graphic control extension before the image may set it, and the last one
  // read wins.
  int transparent = -1;
  for (;;) {
    const int block = in.Byte();
    if (block == 0x21) {  // extension
      const int label = in.Byte();
      // In a graphic control extension, bit 0 of the first byte marks a transparent colour and the
      // fourth byte names its index. The block's terminator and every other extension are passed
      // by SkipSubBlocks.
      if (label == 0xF9) {
        const int size = in.Byte();
        std::string_view control = in.Bytes(static_cast<size_t>(size < 0 ? 0 : size));
        if (size < 4 || control.size() < 4) return {};
        if (control[0] & 1) transparent = static_cast<unsigned char>(control[3]);
      }
      if (!in.SkipSubBlocks()) return {};
    } else if (block == 0x2C) {  // the first image
      const int left = in.Word(), top = in.Word(), w = in.Word(), h = in.Word(), imageFlags = in.Byte();
      if (imageFlags < 0) return {};
      std::string_view table = globalTable;
      if (imageFlags & 0x80) table = in.Bytes(3u << ((imageFlags & 7) + 1));
      // A local table replaces the global one; with neither, the indexes have no colours and the
      // picture is refused. The frame's own size is checked as well as the screen's.
      if (table.empty() || !SizeAllowed(w, h, maxPixels)) return {};
      const int minimumCodeSize = in.Byte();
      std::string data;
      if (minimumCodeSize < 0 || !in.SubBlocks(data)) return {};
      std::vector<uint8_t> indexes;
      if (!GifLzw(data, minimumCodeSize, static_cast<size_t>(w) * h, indexes)) return {};
      Image image;
      // The result has the screen's size, with the frame placed at its left and top offset and
      // every uncovered pixel left at 0.
      image.width = width;
      image.height = height;
      image.pixels.assign(static_cast<size_t>(width) * height, 0);  // transparent background
      const bool interlaced = imageFlags & 0x40;
      // Rows of an interlaced image come in four passes.
      std::vector<int> rows;
      // Example with h of 10: the passes give rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7
      // and 9, so the k-th row of data lands on image row rows[k].
      if (interlaced) {
        for (int start : {0, 4, 2, 1}) {
          for (int y = start; y < h; y += (start == 0 ? 8 : start == 4 ? 8 : start == 2 ? 4 : 2)) rows.push_back(y);
        }
      } else {
        for (int y = 0; y < h; ++y) rows.push_back(y);
      }
      const size_t colours = table.size() / 3;
      // indexes can be shorter than w*h when the data ran short, and the pixels it does not reach
      // keep the background.
      for (size_t k = 0; k < indexes.size(); ++k) {
        const int x = left + static_cast<int>(k % static_cast<size_t>(w));
        const int y = top + rows[k / static_cast<size_t>(w)];
        const uint8_t index = indexes[k];
        // Pixels off the screen, of the transparent index, or past the table's colours stay at the
        // background.
        if (x >= width || y >= height || index == transparent || index >= colours) continue;
        const auto* rgb = reinterpret_cast<const unsigned char*>(table.data()) + index * 3;
        image.pixels[static_cast<size_t>(y) * width + x] =
            0xFF000000u | (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
      }
      return image;
    } else {
      return {};  // the trailer or damage before any image
    }
  }
}

}  // namespace tq
