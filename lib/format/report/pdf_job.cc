// Print jobs to PDF through cairo's PDF surface and a FreeType face.
//
// Each non-blank character is one glyph placed at its own column, so the
// columns of the text job are exact whatever the font's rounding, and is
// passed to cairo as one text cluster, so the PDF's text (copy, search,
// pdftotext) is the job's text. Blanks are not drawn.
#include "lib/format/report/pdf_job.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <vector>

#include "lib/format/code_page_437.h"
#include "services/dos/host_path.h"
#include "services/dos/print_jobs.h"
#include "services/dos/whole_file.h"

namespace desk::report {
namespace {

constexpr double kLetterShort = 612;  // 8.5 in
constexpr double kLetterLong = 792;   // 11 in
constexpr double kMargin = 18;        // a quarter inch all round
constexpr double kLargestFont = 11;

// Fonts asked of fontconfig, in order; the first that has every
// code-page 437 look-alike is used.
constexpr const char* kFontPatterns[] = {"DejaVu Sans Mono:style=Book", "monospace"};

// The monospace face, loaded once per process and kept (cairo holds the
// FreeType face for as long as its font face lives).
struct Font {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  cairo_font_face_t* cairo_face = nullptr;
  double advance_em = 0.6;   // advance width of every glyph, in ems
  double ascent_em = 0.93;   // above the baseline
  double descent_em = 0.24;  // below it
  std::string error;         // why no font could be loaded
};

bool covers_code_page_437(FcPattern* font) {
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
  for (int c = 1; c < 256; ++c) {
    const char32_t u = format::cp437_to_unicode(static_cast<unsigned char>(c));
    if (u != U' ' && !FcCharSetHasChar(chars, u)) return false;
  }
  return true;
}

// The file of the first usable font, or "".
std::string find_font_file() {
  if (!FcInit()) return "";
  for (const char* name : kFontPatterns) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    if (pattern == nullptr) continue;
    FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) continue;
    FcChar8* file = nullptr;
    int spacing = 0;
    std::string path;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetInteger(match, FC_SPACING, 0, &spacing) == FcResultMatch &&
        spacing == FC_MONO && covers_code_page_437(match))
      path = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
    if (!path.empty()) return path;
  }
  return "";
}

const Font& font() {
  static Font* loaded = [] {
    Font* f = new Font;
    const std::string file = find_font_file();
    if (file.empty()) {
      f->error = "NO MONOSPACE FONT WITH THE CODE-PAGE 437 CHARACTERS (INSTALL fonts-dejavu-core)";
      return f;
    }
    if (FT_Init_FreeType(&f->library) != 0 || FT_New_Face(f->library, file.c_str(), 0, &f->face) != 0) {
      f->error = "CANNOT LOAD THE FONT " + file;
      return f;
    }
    f->cairo_face = cairo_ft_font_face_create_for_ft_face(f->face, 0);
    const double em = f->face->units_per_EM;
    if (em > 0) {
      f->advance_em = f->face->max_advance_width / em;
      f->ascent_em = f->face->ascender / em;
      f->descent_em = -f->face->descender / em;
    }
    return f;
  }();
  return *loaded;
}

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

void check(cairo_status_t status, const char* what) {
  if (status != CAIRO_STATUS_SUCCESS)
    throw PdfError(std::string("PDF ") + what + ": " + cairo_status_to_string(status));
}

// One line's glyphs at their columns, with one text cluster a character.
void draw_line(cairo_t* cr, const Font& f, const PdfSheet& sheet, const std::u32string& line,
               double baseline) {
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string text;
  for (size_t col = 0; col < line.size(); ++col) {
    const char32_t ch = line[col];
    if (ch == U' ') continue;
    cairo_glyph_t g;
    g.index = FT_Get_Char_Index(f.face, ch);
    g.x = sheet.left + static_cast<double>(col) * sheet.pitch;
    g.y = baseline;
    glyphs.push_back(g);
    const size_t before = text.size();
    format::append_utf8(text, ch);
    clusters.push_back({static_cast<int>(text.size() - before), 1});
  }
  if (glyphs.empty()) return;
  cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), glyphs.data(),
                         static_cast<int>(glyphs.size()), clusters.data(),
                         static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
}

}  // namespace

PdfSheet pdf_sheet(int job_width) {
  PdfSheet s;
  s.columns = std::max(80, job_width);
  if (s.columns > 80) {
    s.width = kLetterLong;
    s.height = kLetterShort;
  } else {
    s.width = kLetterShort;
    s.height = kLetterLong;
  }
  const Font& f = font();
  s.leading = (s.height - 2 * kMargin) / format::kFormLines;
  const double by_width = (s.width - 2 * kMargin) / (s.columns * f.advance_em);
  // Not larger than the leading, so that text tools see blank lines as lines.
  const double by_height = s.leading * 0.95;
  s.font_size = std::min({kLargestFont, by_width, by_height});
  s.pitch = s.font_size * f.advance_em;
  s.left = (s.width - s.columns * s.pitch) / 2;
  s.top = (s.height - format::kFormLines * s.leading) / 2;
  return s;
}

std::string job_pdf(const format::PrintedJob& job, const PdfInfo& info) {
  const Font& f = font();
  if (f.cairo_face == nullptr) throw PdfError(f.error);
  const PdfSheet sheet = pdf_sheet(job.width);
  std::string out;
  {
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_pdf_surface_create_for_stream(append_to_string, &out, sheet.width, sheet.height));
    check(cairo_surface_status(surface.get()), "SURFACE");
    if (!info.title.empty())
      cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, info.title.c_str());
    if (!info.created.empty())
      cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE,
                                     info.created.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "DESK");
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    cairo_set_font_face(cr.get(), f.cairo_face);
    cairo_set_font_size(cr.get(), sheet.font_size);
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    // The baseline sits where the font's ascent and descent, centred in
    // the line, put it.
    const double baseline_offset =
        (sheet.leading + (f.ascent_em - f.descent_em) * sheet.font_size) / 2;
    for (const format::PrintedPage& page : job.pages) {
      for (size_t r = 0; r < page.lines.size(); ++r)
        draw_line(cr.get(), f, sheet, page.lines[r],
                  sheet.top + static_cast<double>(r) * sheet.leading + baseline_offset);
      cairo_show_page(cr.get());
    }
    check(cairo_status(cr.get()), "DRAWING");
    cr.reset();
    cairo_surface_finish(surface.get());
    check(cairo_surface_status(surface.get()), "DOCUMENT");
  }
  return out;
}

std::string job_pdf_title(const std::string& job_path, const format::PrintedJob& job) {
  const std::string name = dos::base_name(job_path);
  const std::optional<dos::JobName> id = dos::parse_job_name(name);
  const std::string title = format::report_title(job);
  if (!id) return title.empty() ? name : title;
  return title.empty() ? id->name : id->program + " - " + title;
}

void write_job_pdf(dos::Env& env, const std::string& job_path, const std::string& pdf_path) {
  std::string bytes;
  dos::IoStatus st = dos::read_whole_file(env, job_path, &bytes);
  if (!st.ok()) throw PdfError("CANNOT READ " + job_path + ": " + st.message);
  const format::PrintedJob job = format::read_printed_job(bytes);
  PdfInfo info;
  info.title = job_pdf_title(job_path, job);
  if (std::optional<dos::JobName> id = dos::parse_job_name(dos::base_name(job_path)))
    info.created = dos::job_iso_time(id->started);
  const std::string pdf = job_pdf(job, info);
  st = dos::write_whole_file(env, pdf_path, pdf);
  if (!st.ok()) throw PdfError("CANNOT WRITE " + pdf_path + ": " + st.message);
}

}  // namespace desk::report
