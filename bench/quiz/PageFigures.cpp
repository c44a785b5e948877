// The page view reading (parsing) and laying out pages of many lines and of
// deeply nested style tags, as a bank field of "[b]" repeated gives them, and
// showing one page after another whose faces and sizes no other page names,
// as the test screen does with a bank of such questions.
#include <windows.h>

#include <chrono>
#include <string>

#include "GdiObjects.h"
#include "Sections.h"
#include "Timing.h"
#include "runtime/HtmlDocument.h"
#include "runtime/HtmlView.h"

namespace {

std::wstring Lines(int count) {
  std::wstring page = L"<html><body>";
  for (int k = 1; k <= count; ++k) page += L"Dòng số " + std::to_wstring(k) + L" của trang<br />";
  return page + L"</body></html>";
}

std::wstring Nested(int depth) {
  std::wstring page;
  for (int k = 0; k < depth; ++k) page += L"<b>";
  page += L"x";
  for (int k = 0; k < depth; ++k) page += L"</b>";
  return page;
}

void Family(const char* what, int small, int large, std::wstring (*make)(int)) {
  double parse[2], layout[2];
  int k = 0;
  for (int size : {small, large}) {
    const std::wstring html = make(size);
    parse[k] = tqbench::BestMs(3, [&] { (void)tq::ParseHtml(html); });
    layout[k] = tqbench::BestMs(3, [&] {
      tq::HtmlPage page;
      page.SetHtml(html, L"");
      page.Layout(600);
    });
    ++k;
  }
  std::string step = std::string(what) + ": parse";
  tqbench::TenfoldRow(step.c_str(), parse[0], parse[1]);
  step = std::string(what) + ": read and lay out";
  tqbench::TenfoldRow(step.c_str(), layout[0], layout[1]);
}

// A question naming 16 faces of its own, each at three sizes.
std::wstring OwnFaces(int page) {
  std::wstring html = L"<html><body>";
  for (int face = 0; face < 16; ++face) {
    const std::wstring name = L"Trang " + std::to_wstring(page) + L" mặt " + std::to_wstring(face);
    html += L"<p><font face='" + name + L"' size=2>Câu hỏi</font> <font face='" + name + L"' size=4><b>số " +
            std::to_wstring(page) + L"</b></font> <font face='" + name + L"' size=6><i>chữ</i></font>";
  }
  return html + L"</body></html>";
}

// Pages shown one after another by one page view, each laid out and painted:
// the GDI objects it holds after `small` and after `large` pages, and the
// time per page of each run.
void OneAfterAnother(int small, int large) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 600, -400, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  double held[2], perPage[2];
  int k = 0;
  for (int count : {small, large}) {
    const long before = testsupport::GdiObjectsHeld();
    tq::HtmlPage page;
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < count; ++n) {
      page.SetHtml(OwnFaces(n), L"");
      page.Layout(600);
      page.Paint(dc, 0, 600, 400);
    }
    perPage[k] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / count;
    held[k] = static_cast<double>(testsupport::GdiObjectsHeld() - before);
    ++k;
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  const std::string pages = std::to_string(small) + " / " + std::to_string(large) + " pages of 16 own faces:";
  std::printf("  %-44s %11.0f    %11.0f     x%6.2f\n", (pages + " GDI objects held").c_str(), held[0], held[1],
              held[1] / held[0]);
  tqbench::TenfoldRow("  each page read, laid out and painted", perPage[0], perPage[1]);
}

// One page naming as many fonts as a page can: its 16 faces, bold and
// italic, at the seven sizes, each with superscripts nested `depth` deep.
std::wstring EveryFont(int depth) {
  std::wstring html = L"<html><body>";
  for (int face = 0; face < 16; ++face) {
    for (const wchar_t* style : {L"", L"<b>", L"<i>", L"<b><i>"}) {
      for (int size = 1; size <= 7; ++size) {
        html += L"<p><font face='Mặt " + std::to_wstring(face) + L"' size=" + std::to_wstring(size) + L">" + style;
        for (int k = 0; k < depth; ++k) html += L"x<sup>";
        for (int k = 0; k < depth; ++k) html += L"</sup>";
        html += L"</i></b></font>";
      }
    }
  }
  return html + L"</body></html>";
}

void EveryFontFigures() {
  const std::wstring html = EveryFont(40);
  const long before = testsupport::GdiObjectsHeld();
  tq::HtmlPage page;
  const double ms = tqbench::BestMs(1, [&] {
    page.SetHtml(html, L"");
    page.Layout(600);
  });
  std::printf("  %-44s %11.2f ms, %ld GDI objects held\n", "one page of 16 faces x 4 styles x 7 sizes x 40 sups", ms,
              testsupport::GdiObjectsHeld() - before);
}

}  // namespace

void tqbench::PageFigures() {
  Heading("Page view (small, ten times larger, growth; about 10 is linear)");
  Family("1,000 / 10,000 lines", 1000, 10000, Lines);
  Family("10,000 / 100,000 nested <b>", 10000, 100000, Nested);
  OneAfterAnother(30, 300);
  EveryFontFigures();
}
