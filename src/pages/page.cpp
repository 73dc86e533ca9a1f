#include "pages/page.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/arithmetic.h"
#include "pages/headings.h"
#include "pictures/palette.h"
#include "text/escape_html.h"
#include "text/formatting.h"
#include "text/printable.h"

namespace rules {

namespace {

// Nothing may be fetched: the style sheet and the script are inline.
constexpr std::string_view security_policy =
    "default-src 'none'; style-src 'unsafe-inline'; "
    "script-src 'unsafe-inline'";

// The palette's custom properties, for one scheme.
void add_palette_properties(std::string& css, bool dark) {
  css += ":root{--bg:";
  css += css_colour(dark ? dark_page : light_page);
  for (const Ink& ink : inks) {
    css += ";--";
    css += ink.name;
    css += ':';
    css += css_colour(dark ? ink.dark : ink.light);
  }
  css += '}';
}

// The taxa's classes, one a colour: dots d1 to d8, bands b1 to b8,
// numbers n1 to n8 and keys k1 to k8.
void add_taxon_classes(std::string& css) {
  for (std::size_t c = 1; c <= taxon_inks; c++) {
    const int n = static_cast<int>(c);
    append_formatted<int, int, int, int, int, int, int>(
        css,
        ".d%d,.b%d{stroke:var(--taxon%d)}svg .n%d,.k%d{fill:var(--taxon%d);"
        "color:var(--taxon%d)}\n",
        n, n, n, n, n, n, n);
  }
}

// The SVG's classes (see svg_of), the slides and the handout. Sizes keep
// every text at 20 px or more on a 1280 by 720 slide. A slide's picture
// stands first, under its heading, so that its axis is at one height from
// slide to slide.
constexpr std::string_view style_sheet = R"css(
*{-webkit-print-color-adjust:exact;print-color-adjust:exact}
html{background:var(--bg);color:var(--text)}
body{margin:0 auto;max-width:64rem;padding:.5em 1.5em 2em;font:20px/1.35 system-ui,sans-serif}
h1{font-size:1.6em;margin:.4em 0 .2em}
header p{margin:0 0 1em}
code,pre{font-family:"DejaVu Sans Mono",ui-monospace,monospace}
main>section{border-top:2px solid var(--muted);padding:.6em 0 1.2em}
h2{font-size:1.1em;margin:0 0 .3em}
h2 .pn{color:var(--muted)}
.step{display:flex;flex-wrap:wrap;gap:.4em 2em;align-items:flex-start}
pre{font-size:1em;line-height:1.25;margin:0;overflow-x:auto}
.notes{flex:1 1 20em}
.notes p{margin:0 0 .4em}
figure{margin:0 0 .5em;break-inside:avoid}
svg{display:block;width:100%;height:auto}
svg text,.sc{font:20px system-ui,sans-serif;fill:var(--text)}
.sc{text-anchor:middle}
svg.parts{position:absolute;width:0;height:0;overflow:hidden}
figcaption{margin-top:.1em}
figcaption span{font-weight:bold}
table.summary{border-collapse:collapse;margin:0 0 .6em}
.summary th,.summary td{padding:.1em .8em .1em 0;text-align:right}
.summary th:first-child,.summary td:first-child{text-align:left}
.summary th{font-weight:normal;color:var(--muted);border-bottom:1px solid var(--muted)}
.summary td:first-child{font-weight:bold}
.ax,.gd,.ic,.ie,.b1,.b2,.b3,.b4,.b5,.b6,.b7,.b8{fill:none;stroke-linejoin:round}
.band{border-collapse:collapse;margin:.3em 0 0;font-size:.85em;font-variant-numeric:tabular-nums}
.band caption{text-align:left;caption-side:bottom;padding-top:.2em}
.band th{text-align:left;font-weight:normal;color:var(--muted)}
.band td{text-align:right;padding-left:1em}
.band .star{font-weight:bold}
.ax{stroke:var(--muted);stroke-width:2}
.gd{stroke:var(--center);stroke-width:1.5;stroke-dasharray:4 5}
.dm,.do,.dh,.d1,.d2,.d3,.d4,.d5,.d6,.d7,.d8{fill:none;stroke-linecap:round}
.dm,.km{stroke:var(--members);color:var(--members)}
.do,.ko{stroke:var(--muted);color:var(--muted)}
.dh{stroke:var(--bg)}
.ic{stroke:var(--members);stroke-width:4}
.ie{stroke:var(--muted);stroke-width:2}
.cc{fill:var(--center);stroke:var(--center);stroke-width:2;stroke-linejoin:round}
.ce{fill:var(--bg);stroke:var(--muted);stroke-width:2;stroke-linejoin:round}
svg .lc,.kc{fill:var(--center);color:var(--center);font-weight:bold}
svg .le{fill:var(--muted)}
.b1,.b2,.b3,.b4,.b5,.b6,.b7,.b8{stroke-width:4}
svg [class^=n]{font-weight:bold}
nav{display:none}
.slides body{max-width:none;padding:0;font-size:max(20px,1.55vw)}
.slides main>section{display:none;border:0;box-sizing:border-box;min-height:100vh;padding:.4em 1.5rem 2.2em}
.slides main>section.current{display:block}
.slides h2 .pn{display:none}
.slides header h1{font-size:1.3em;margin:.1em 0 0}
.slides header p{margin:0 0 .4em}
.slides nav{display:flex;position:fixed;left:0;right:0;bottom:0;justify-content:center;align-items:center;gap:1em;padding:.2em;background:var(--bg);border-top:1px solid var(--muted)}
nav button{font:inherit;color:var(--text);background:var(--bg);border:2px solid var(--muted);border-radius:.3em;padding:0 .7em}
@media print{
body,.slides body{max-width:none;padding:0;font-size:11pt}
main>section,.slides main>section{display:block;min-height:0;border:0;border-top:1px solid var(--muted);padding:.3em 0 .5em;break-inside:avoid}
.slides h2 .pn{display:inline}
h2{break-after:avoid}
svg{width:auto;max-width:100%;max-height:2in}
nav,.slides nav{display:none}
svg text{font-size:20px}
}
)css";

// Slides: one section at a time, the fragment naming it, keys to move. A
// slide taller than the window scrolls first: forward keys go on to the
// next slide only from its bottom, back keys to the previous one's bottom
// only from its top.
constexpr std::string_view script = R"js(
(function () {
  var root = document.documentElement;
  var sections = document.querySelectorAll("main > section");
  var count = sections.length, shown = 0;
  if (!count) return;
  var counter = document.getElementById("counter");
  var nav = document.querySelector("nav");
  function named(hash) {
    var n = /^#[0-9]+$/.test(hash) ? parseInt(hash.slice(1), 10) : 1;
    return Math.min(Math.max(n, 1), count);
  }
  function bottom() { return root.scrollHeight - innerHeight; }
  function scroll(y) {
    window.scrollTo({ top: Math.max(0, Math.min(y, bottom())), behavior: "instant" });
  }
  function show(n, at_bottom) {
    n = Math.min(Math.max(n, 1), count);
    if (shown) sections[shown - 1].classList.remove("current");
    shown = n;
    sections[n - 1].classList.add("current");
    counter.textContent = "pause " + n + " of " + count;
    if (location.hash !== "#" + n) history.replaceState(null, "", "#" + n);
    scroll(at_bottom ? bottom() : 0);
  }
  // A screen's worth, less the bar and a line that stays in sight.
  function page() { return Math.max(innerHeight - nav.offsetHeight - 40, 40); }
  function forward() {
    if (scrollY < bottom() - 1) scroll(scrollY + page());
    else if (shown < count) show(shown + 1);
  }
  function back() {
    if (scrollY > 0) scroll(scrollY - page());
    else if (shown > 1) show(shown - 1, true);
  }
  addEventListener("keydown", function (event) {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    var key = event.key;
    if (key === " ") key = event.shiftKey ? "PageUp" : "PageDown";
    if (key === "Home") show(1);
    else if (key === "End") show(count);
    else if (key === "ArrowRight") show(shown + 1);
    else if (key === "ArrowLeft" || key === "Backspace") show(shown - 1);
    else if (key === "PageDown") forward();
    else if (key === "PageUp") back();
    else return;
    event.preventDefault();
  });
  addEventListener("hashchange", function () { show(named(location.hash)); });
  document.getElementById("back").onclick = function () { show(shown - 1); };
  document.getElementById("forward").onclick = function () { show(shown + 1); };
  // The heading opens the first slide, where a link to #1 scrolls.
  sections[0].insertBefore(document.querySelector("body > header"),
                           sections[0].firstChild);
  root.classList.add("slides");
  show(named(location.hash));
})();
)js";

// Enough for most sections' headings, pictures and legends, and for what
// follows the sections; and for the head but for its shared parts.
constexpr std::size_t section_markup_room = 4096;
constexpr std::size_t page_end_room = script.size() + 1024;
constexpr std::size_t head_room =
    style_sheet.size() + plane_style_sheet.size() + 8192;

void add_source(std::string& text, const PageHeading& heading) {
  if (heading.source.empty())
    text += "a random sample";
  else
    text += printable(heading.source);
}

// The figures as plain text, joined by sep; the seed last, as an option.
std::vector<std::string> figures_of(const PageHeading& heading) {
  std::vector<std::string> figures{
      "N = " + std::to_string(heading.count),
      "Range 1 to " + std::to_string(heading.range)};
  if (heading.radius)
    figures.push_back("radius " + std::to_string(*heading.radius));
  if (heading.coefficient)
    figures.push_back("coefficient " + shortest(*heading.coefficient));
  if (!heading.compared.empty()) figures.push_back(heading.compared);
  if (heading.seed)
    figures.push_back("--seed " + std::to_string(*heading.seed));
  if (heading.start_seed)
    figures.push_back("--start-seed " + std::to_string(*heading.start_seed));
  return figures;
}

// What a legend entry says, its mark in the mark's colour.
void add_legend_part(std::string& html, const LegendEntry& entry) {
  switch (entry.mark) {
    case Mark::member:
      html += "<span class=\"km\">\u25CF</span> in the interval";
      return;
    case Mark::outside:
      html += "<span class=\"ko\">\u25CB</span> outside";
      return;
    case Mark::ends:
      html += "[ ] its ends";
      return;
    case Mark::past_end:
      html += "&lt; &gt; it runs past the axis";
      return;
    case Mark::center:
      html += "<span class=\"kc\">\u25B2</span> its center, the value under it";
      return;
    case Mark::earlier_center:
      html += "<span class=\"ko\">\u25B3</span> earlier centers";
      return;
    case Mark::taxon:
      if (entry.taxon == 0)
        html +=
            "<span class=\"k1\">\u25CF</span><span class=\"k2\">\u25CF"
            "</span><span class=\"k3\">\u25CF</span> each tacson in its "
            "colour";
      else
        append_formatted<int, int>(html, "<span class=\"k%d\">\u25CF %d</span>",
                                   entry.colour + 1, entry.taxon);
      return;
    case Mark::left:
      html += "<span class=\"ko\">\u25CB</span> left without a tacson";
      return;
  }
}

// The legend of what a picture draws, and of nothing else.
void add_legend(std::string& html, const Drawing& drawing) {
  bool first = true;
  bool keys = false;  // the taxa's keys, after a word on them
  for (const LegendEntry& entry : drawing.legend) {
    const bool key = entry.mark == Mark::taxon && entry.taxon > 0;
    if (!first) html += key && keys ? " " : ", ";
    if (key && !keys)
      html += "each tacson in its colour, its number beside it: ";
    first = false;
    keys = key;
    add_legend_part(html, entry);
  }
}

// A picture in a figure, over its legend.
void add_figure(std::string& html, const Drawing& drawing,
                SharedParts& shared) {
  html += "<figure>";
  append_svg(html, drawing, shared);
  html += "<figcaption>";
  add_legend(html, drawing);
  html += "</figcaption></figure>";
}

// The report's summary, as its terminal picture has it: each tacson in its
// colour, its count, its smallest and largest element, its center of
// weight.
void add_summary(std::string& html, const ReportFigures& report) {
  if (report.taxa.empty()) return;
  const std::vector<int> colours = report_colours(report);
  html +=
      "<table class=\"summary\"><thead><tr><th>tacson</th><th>elements</th>"
      "<th>smallest to largest</th><th>center of weight</th></tr></thead>"
      "<tbody>";
  for (std::size_t t = 0; t < report.taxa.size(); t++) {
    const std::vector<int16_t>& members = report.taxa[t];
    append_formatted<int, int, int>(
        html, "<tr><td class=\"k%d\">\u25CF %d</td><td>%d</td><td>",
        colours[t] + 1, static_cast<int>(t + 1),
        static_cast<int>(members.size()));
    if (members.empty()) {
      html += "\u2013</td><td>\u2013</td></tr>";
      continue;
    }
    const auto [low, high] =
        std::minmax_element(members.begin(), members.end());
    append_int(html, *low);
    if (*high != *low) {
      html += " to ";
      append_int(html, *high);
    }
    html += "</td><td>";
    append_fixed(html, center_of_weight(members));
    html += "</td></tr>";
  }
  html += "</tbody></table>";
}

// A section's text, escaped, without the clears (form feeds) in it. They
// are rare: only then is the text copied, so that the bytes on either side
// of one are read as one text.
void add_text(std::string& html, std::string_view text) {
  if (text.find('\f') == std::string_view::npos) {
    append_escaped(html, text);
    return;
  }
  std::string kept(text);
  std::erase(kept, '\f');
  append_escaped(html, kept);
}

// A pause's section: its heading, its picture first, so that the axis
// stands at one height from slide to slide, then its text and sentences.
void add_section(std::string& html, const PageSection& section,
                 std::size_t number, SharedParts& shared) {
  const int id = static_cast<int>(number);
  append_formatted<int, int>(
      html, "<section id=\"%d\"><h2><span class=\"pn\">Pause %d", id, id);
  if (!section.heading.empty()) html += " \u00B7 ";
  html += "</span>";
  append_escaped(html, section.heading);
  html += "</h2>";
  if (const auto* view = std::get_if<ViewFigures>(&section.picture)) {
    add_figure(html, view_drawing(*view), shared);
  } else if (const auto* report =
                 std::get_if<ReportFigures>(&section.picture)) {
    add_figure(html, report_drawing(*report), shared);
    add_summary(html, *report);
  } else if (const auto* compared =
                 std::get_if<ComparisonFigures>(&section.picture)) {
    add_figure(html, partitions_drawing(compared->partitions), shared);
  } else {
    add_plane_figures(html, section.picture);
  }
  const bool has_text =
      section.text.find_first_not_of('\f') != std::string::npos;
  if (!has_text && section.explanations.empty()) {
    html += "</section>\n";
    return;
  }
  html += "<div class=\"step\">";
  // The newline after <pre> is the parser's, so the text's own first line
  // end stays.
  if (has_text) {
    html += "<pre>\n";
    add_text(html, section.text);
    html += "</pre>";
  }
  if (!section.explanations.empty()) {
    html += "<div class=\"notes\">";
    section.explanations.for_each([&](std::string_view sentence) {
      html += "<p>";
      append_escaped(html, sentence);
      html += "</p>";
    });
    html += "</div>";
  }
  append_band_html(html, section.band);
  html += "</div></section>\n";
}

// The sections, and what follows them.
void add_body(std::string& html, const Page& page, SharedParts& shared) {
  html += "<main>\n";
  for (std::size_t i = 0; i < page.sections.size(); i++)
    add_section(html, page.sections[i], i + 1, shared);
  html +=
      "</main>\n<nav><button id=\"back\" type=\"button\" "
      "aria-label=\"back\">\u2039</button><span id=\"counter\" "
      "aria-live=\"polite\"></span><button id=\"forward\" type=\"button\" "
      "aria-label=\"forward\">\u203A</button></nav>\n<script>";
  html += script;
  html += "</script>\n</body>\n</html>\n";
}

// Everything before the sections: the head, the heading and what the
// pictures share, where every picture finds it, shown or not.
void add_head(std::string& html, const Page& page, const SharedParts& shared) {
  html +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, "
      "initial-scale=1\">\n<meta name=\"color-scheme\" content=\"light "
      "dark\">\n<meta http-equiv=\"Content-Security-Policy\" content=\"";
  html += security_policy;
  html += "\">\n<title>";
  append_escaped(html, page_title(page.heading));
  html += "</title>\n<style>";
  add_palette_properties(html, false);
  html += "\n@media (prefers-color-scheme:dark){";
  add_palette_properties(html, true);
  html += "}\n@media print{";
  add_palette_properties(html, false);
  html += '}';
  add_taxon_classes(html);
  html += style_sheet;
  if (std::ranges::any_of(page.sections, [](const PageSection& section) {
        return is_plane(section.picture);
      }))
    html += plane_style_sheet;
  html += "</style>\n</head>\n<body>\n<header><h1>FOREL taxonomy of ";
  std::string source;
  add_source(source, page.heading);
  append_escaped(html, source);
  html += "</h1><p>";
  const std::vector<std::string> figures = figures_of(page.heading);
  for (std::size_t i = 0; i < figures.size(); i++) {
    if (i > 0) html += " \u00B7 ";
    const bool option = figures[i].starts_with("--");
    if (option) html += "<code>";
    append_escaped(html, figures[i]);
    if (option) html += "</code>";
  }
  html += "</p></header>\n";
  if (!shared.parts().empty()) {
    html += "<svg class=\"parts\" aria-hidden=\"true\"><defs>";
    html += shared.parts();
    html += "</defs></svg>\n";
  }
}

}  // namespace

std::string section_text(const WaitRecord& wait) {
  std::string text;
  text.reserve(wait.bytes.size());
  wait.for_each_piece([&](Source source, std::string_view bytes) {
    if (source == Source::dialogue || source == Source::echo ||
        source == Source::typed)
      text += bytes;
  });
  std::string_view rest = text;
  if (rest.ends_with('\n')) rest.remove_suffix(1);
  if (rest.ends_with(wait_prompt)) {
    rest.remove_suffix(wait_prompt.size());
    if (rest.empty() || rest.ends_with('\n')) text.resize(rest.size());
  }
  return text;
}

std::string page_title(const PageHeading& heading) {
  std::string title = "forel: ";
  add_source(title, heading);
  for (const std::string& figure : figures_of(heading)) {
    title += ", ";
    title += figure;
  }
  return title;
}

PageText page_text(const Page& page) {
  // Room for every section at once, so that the body never moves as it
  // grows: their text and sentences, and a picture's worth of markup.
  std::size_t room = page_end_room;
  for (const PageSection& section : page.sections) {
    room += 2 * (section.text.size() + section.explanations.bytes()) +
            section_markup_room;
  }
  PageText text;
  text.body.reserve(room);
  SharedParts shared("ps");
  add_body(text.body, page, shared);
  text.head.reserve(head_room + shared.parts().size());
  add_head(text.head, page, shared);
  return text;
}

std::string page_document(const Page& page) {
  PageText text = page_text(page);
  text.head += text.body;
  return std::move(text.head);
}

}  // namespace rules
