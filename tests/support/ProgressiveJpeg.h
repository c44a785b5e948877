// Progressive JPEGs of many scans, made with libjpeg, for the tests and the
// benchmark of the quiz tool's picture decoding.
#pragma once

// jpeglib.h needs the declarations of stdio.h.
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// A picture of `width` x `height` pixels (0xRRGGBB from `pixel`; a grey one
// takes the red byte) as a progressive JPEG that sends all DC coefficients in
// one scan, then each band of `band` AC coefficients of each component in a
// scan of its own: 1 + components x ceil(63 / band) scans.
inline std::string ProgressiveJpeg(int width, int height, int components, int band,
                                   const std::function<unsigned(int x, int y)>& pixel) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  std::vector<jpeg_scan_info> scans(1);
  scans[0].comps_in_scan = components;
  for (int c = 0; c < components; ++c) scans[0].component_index[c] = c;
  for (int c = 0; c < components; ++c) {
    for (int first = 1; first <= 63; first += band) {
      jpeg_scan_info scan{};
      scan.comps_in_scan = 1;
      scan.component_index[0] = c;
      scan.Ss = first;
      scan.Se = std::min(63, first + band - 1);
      scans.push_back(scan);
    }
  }
  info.scan_info = scans.data();
  info.num_scans = static_cast<int>(scans.size());
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(width) * components);
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < width; ++x) {
      const unsigned rgb = pixel(x, static_cast<int>(info.next_scanline));
      for (int c = 0; c < components; ++c) row[static_cast<size_t>(x) * components + c] = (rgb >> (16 - 8 * c)) & 0xFF;
    }
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&info, &line, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<char*>(out), size);
  std::free(out);
  return bytes;
}

}  // namespace testsupport
