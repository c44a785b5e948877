// What the pictures of hostile pages cost the page view: one file named ten
// thousand ways, and a progressive JPEG of thousands of scans, each next to
// what the same work would cost without the page's bounds.
#include <windows.h>

// jpeglib.h needs the declarations of stdio.h.
#include <cstdio>

#include <jpeglib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "ProgressiveJpeg.h"
#include "Sections.h"
#include "Timing.h"
#include "runtime/FileIo.h"
#include "runtime/HtmlView.h"
#include "runtime/ImageDecode.h"

namespace {

// A grey picture of the size as a JPEG whose scans each send one band of
// coefficients (64 of them), the last repeated `repeats` times more: each
// repeat is valid, sends nothing new and costs the decoder a pass over every
// block of the picture.
std::string ManyScans(int size, int repeats) {
  std::string bytes = testsupport::ProgressiveJpeg(size, size, 1, 1, [](int x, int y) {
    const unsigned grey = static_cast<unsigned>(x ^ y) & 0xFF;
    return grey << 16 | grey << 8 | grey;
  });
  const size_t last = bytes.rfind("\xFF\xDA");
  const size_t end = bytes.rfind("\xFF\xD9");
  std::string repeated;
  for (int k = 0; k < repeats; ++k) repeated += bytes.substr(last, end - last);
  return bytes.insert(end, repeated);
}

// Decodes with libjpeg as a reader without a bound on scans would.
void DecodeWithoutBound(const std::string& bytes) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  std::vector<unsigned char> row(static_cast<size_t>(info.output_width) * info.output_components);
  while (info.output_scanline < info.output_height) {
    JSAMPROW line = row.data();
    jpeg_read_scanlines(&info, &line, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
}

void Row(const char* what, double ms) {
  std::printf("  %-60s %11.2f ms\n", what, ms);
  std::fflush(stdout);
}

}  // namespace

void tqbench::PictureFigures() {
  Heading("Pictures of hostile pages (each beside the same work without the page's bounds)");
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::filesystem::path work = std::filesystem::path(temp) / L"tq-bench-pictures";
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  // One 4 MB file named 10,000 ways, as a 250 KB bank field can.
  const std::wstring folder = work.wstring() + L"\\";
  if (!tq::WriteFileAtomic(folder + L"a.bin", std::string(4 << 20, 'x'))) throw std::runtime_error("no picture file");
  std::wstring html;
  for (int k = 0; k < 10000; ++k) html += L"<img src='x" + std::to_wstring(k) + L"/../a.bin'>";
  Row("10,000 spellings of one 4 MB file: read the page", tqbench::BestMs(3, [&] {
        tq::HtmlPage page;
        page.SetHtml(html, folder);
      }));
  Row("  the same file read 10,000 times, as each spelling once was", tqbench::BestMs(1, [&] {
        std::string bytes;
        for (int k = 0; k < 10000; ++k) tq::ReadFileBytes(folder + L"a.bin", bytes);
      }));
  std::filesystem::remove_all(work);

  const std::string scans = ManyScans(2048, 5000);
  std::printf("  (a 2048 x 2048 JPEG of 5,064 scans in %zu bytes)\n", scans.size());
  Row("progressive JPEG of 5,064 scans: refused", tqbench::BestMs(3, [&] { (void)tq::DecodeImage(scans); }));
  Row("  the same decoded without a bound on scans", tqbench::BestMs(1, [&] { DecodeWithoutBound(scans); }));
}
