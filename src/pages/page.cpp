#include "pages/page.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string_view>

#include "pictures/palette.h"
#include "text/escape_html.h"
#include "text/printable.h"

namespace rules {

namespace {

// Nothing may be fetched: the style sheet and the script are inline.
constexpr std::string_view security_policy =
    "default-src 'none'; style-src 'unsafe-inline'; "
    "script-src 'unsafe-inline'";

// The palette's custom properties, for one scheme.
std::string palette_properties(bool dark) {
  std::string css = ":root{--bg:";
  css += css_colour(dark ? dark_page : light_page);
  for (const Ink& ink : inks) {
    css += ";--";
    css += ink.name;
    css += ':';
    css += css_colour(dark ? ink.dark : ink.light);
  }
  return css + "}";
}

// The SVG's classes (see svg_of), the slides and the handout. Sizes keep
// every text at 20 px or more on a 1280 by 720 slide.
constexpr std::string_view style_sheet = R"css(
*{-webkit-print-color-adjust:exact;print-color-adjust:exact}
html{background:var(--bg);color:var(--text)}
body{margin:0 auto;max-width:64rem;padding:.5em 1.5em 2em;font:20px/1.35 system-ui,sans-serif}
h1{font-size:1.6em;margin:.4em 0 .2em}
header p{margin:0 0 1em}
code,pre{font-family:"DejaVu Sans Mono",ui-monospace,monospace}
main>section{border-top:2px solid var(--muted);padding:.6em 0 1.2em}
h2{font-size:1em;color:var(--muted);margin:0 0 .4em}
.step{display:flex;flex-wrap:wrap;gap:.4em 2em;align-items:flex-start}
pre{font-size:1em;line-height:1.3;margin:0;overflow-x:auto}
.notes{flex:1 1 20em}
.notes p{margin:0 0 .4em}
figure{margin:.6em 0 0}
svg{display:block;width:100%;height:auto}
svg text,.sc{font:20px system-ui,sans-serif;fill:var(--text)}
.sc{text-anchor:middle}
svg.parts{position:absolute;width:0;height:0;overflow:hidden}
figcaption{margin-top:.2em}
.band{border-collapse:collapse;margin:.6em 0 0;font-variant-numeric:tabular-nums}
.band caption{text-align:left;caption-side:bottom;padding-top:.2em}
.band th{text-align:left;font-weight:normal;color:var(--muted)}
.band td{text-align:right;padding-left:1em}
.band .star{font-weight:bold}
.ax,.gd,.ic,.ie,.b1,.b2,.b3,.b4,.b5{fill:none;stroke-linejoin:round}
.ax{stroke:var(--muted);stroke-width:2}
.gd{stroke:var(--center);stroke-width:1.5;stroke-dasharray:4 5}
.dm,.do,.dh,.d1,.d2,.d3,.d4,.d5{fill:none;stroke-linecap:round}
.dm,.km{stroke:var(--members);color:var(--members)}
.do,.ko{stroke:var(--muted);color:var(--muted)}
.dh{stroke:var(--bg)}
.ic{stroke:var(--members);stroke-width:4}
.ie{stroke:var(--muted);stroke-width:2}
.cc{fill:var(--center);stroke:var(--center);stroke-width:2;stroke-linejoin:round}
.ce{fill:var(--bg);stroke:var(--muted);stroke-width:2;stroke-linejoin:round}
svg .lc,.kc{fill:var(--center);color:var(--center);font-weight:bold}
svg .le{fill:var(--muted)}
.d1,.b1{stroke:var(--taxon1)}.d2,.b2{stroke:var(--taxon2)}.d3,.b3{stroke:var(--taxon3)}
.d4,.b4{stroke:var(--taxon4)}.d5,.b5{stroke:var(--taxon5)}
.b1,.b2,.b3,.b4,.b5{stroke-width:4}
svg .n1,.k1{fill:var(--taxon1);color:var(--taxon1)}svg .n2,.k2{fill:var(--taxon2);color:var(--taxon2)}
svg .n3,.k3{fill:var(--taxon3);color:var(--taxon3)}svg .n4,.k4{fill:var(--taxon4);color:var(--taxon4)}
svg .n5,.k5{fill:var(--taxon5);color:var(--taxon5)}
svg [class^=n]{font-weight:bold}
nav{display:none}
.slides body{max-width:none;padding:0;font-size:max(20px,1.55vw)}
.slides main>section{display:none;border:0;box-sizing:border-box;min-height:calc(100vh - 2.6em);padding:.6em 1.5rem 3em}
.slides main>section.current{display:block}
.slides h2{display:none}
.slides nav{display:flex;position:fixed;left:0;right:0;bottom:0;justify-content:center;align-items:center;gap:1em;padding:.2em;background:var(--bg);border-top:1px solid var(--muted)}
nav button{font:inherit;color:var(--text);background:var(--bg);border:2px solid var(--muted);border-radius:.3em;padding:0 .7em}
@media print{
body,.slides body{max-width:none;padding:0;font-size:11pt}
main>section,.slides main>section{display:block;min-height:0;border:0;padding:0;break-inside:avoid}
main>section+section{break-before:page}
.slides h2{display:block}
nav,.slides nav{display:none}
svg text{font-size:20px}
}
)css";

// Slides: one section at a time, the fragment naming it, keys to move.
constexpr std::string_view script = R"js(
(function () {
  var root = document.documentElement;
  var sections = document.querySelectorAll("main > section");
  var count = sections.length, shown = 0;
  if (!count) return;
  var counter = document.getElementById("counter");
  function named(hash) {
    var n = /^#[0-9]+$/.test(hash) ? parseInt(hash.slice(1), 10) : 1;
    return Math.min(Math.max(n, 1), count);
  }
  function show(n) {
    n = Math.min(Math.max(n, 1), count);
    if (shown) sections[shown - 1].classList.remove("current");
    shown = n;
    sections[n - 1].classList.add("current");
    counter.textContent = "pause " + n + " of " + count;
    if (location.hash !== "#" + n) history.replaceState(null, "", "#" + n);
    window.scrollTo(0, 0);
  }
  var moves = {
    ArrowRight: 1, PageDown: 1, " ": 1,
    ArrowLeft: -1, PageUp: -1, Backspace: -1
  };
  addEventListener("keydown", function (event) {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    var to;
    if (event.key === "Home") to = 1;
    else if (event.key === "End") to = count;
    else if (event.key in moves)
      to = shown + (event.key === " " && event.shiftKey ? -1 : moves[event.key]);
    else return;
    event.preventDefault();
    show(to);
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

std::string shortest(float value) {
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

std::string source_of(const PageHeading& heading) {
  return heading.source.empty() ? std::string("a random sample")
                                : printable(heading.source);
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

// What the marks of a picture mean, in words.
std::string legend_of(const ViewFigures& view) {
  std::string legend =
      "<span class=\"km\">\u25CF</span> in the interval, "
      "<span class=\"ko\">\u25CB</span> outside, [ ] its ends, "
      "<span class=\"kc\">\u25B2</span> its center";
  if (view.path.size() > 1)
    legend += ", <span class=\"ko\">\u25B3</span> earlier centers";
  return legend;
}

std::string legend_of(const ReportFigures& report) {
  std::string legend = "each tacson in its colour, its number beside it:";
  for (std::size_t t = 1; t <= std::min(report.taxa.size(), taxon_inks); t++)
    legend += " <span class=\"k" + std::to_string(t) + "\">\u25CF " +
              std::to_string(t) + "</span>";
  if (!report.left.empty())
    legend += "; <span class=\"ko\">\u25CB</span> left without a tacson";
  return legend;
}

// A picture in a figure, under its label when it has one, and over its
// legend when that is new.
void add_figure(std::string& html, const std::string& svg,
                const std::string& legend, const std::string& label,
                std::set<std::string>& legends) {
  html += "<figure>";
  if (!label.empty())
    html += "<figcaption>" + escape_html(label) + "</figcaption>";
  html += svg;
  if (legends.insert(legend).second)
    html += "<figcaption>" + legend + "</figcaption>";
  html += "</figure>";
}

// A pause's section. A legend is given where it says something new, as the
// terminal's first picture has one: once for each legend, at the first view,
// the first with earlier centers, and the report.
void add_section(std::string& html, const PageSection& section,
                 std::size_t number, SharedParts& shared,
                 std::set<std::string>& legends) {
  const std::string id = std::to_string(number);
  html += "<section id=\"" + id + "\"><h2>Pause " + id + "</h2>";
  std::string text = section.text;
  std::erase(text, '\f');
  // The newline after <pre> is the parser's, so the text's own first line
  // end stays.
  html += "<div class=\"step\"><pre>\n" + escape_html(text) + "</pre>";
  if (!section.explanations.empty()) {
    html += "<div class=\"notes\">";
    for (const std::string& sentence : section.explanations)
      html += "<p>" + escape_html(sentence) + "</p>";
    html += "</div>";
  }
  html += "</div>";
  if (const auto* view = std::get_if<ViewFigures>(&section.picture))
    add_figure(html, svg_of(view_drawing(*view), shared), legend_of(*view), "",
               legends);
  else if (const auto* report = std::get_if<ReportFigures>(&section.picture))
    add_figure(html, svg_of(report_drawing(*report), shared),
               legend_of(*report), "", legends);
  else if (const auto* compared =
               std::get_if<ComparisonFigures>(&section.picture)) {
    html += band_html(compared->band);
    for (const LabelledReport& partition : compared->partitions)
      add_figure(html, svg_of(report_drawing(partition.report), shared),
                 legend_of(partition.report), partition.label, legends);
  }
  html += "</section>\n";
}

}  // namespace

std::string section_text(const WaitRecord& wait) {
  std::string text;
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
  std::string title = "forel: " + source_of(heading);
  for (const std::string& figure : figures_of(heading)) title += ", " + figure;
  return title;
}

std::string page_document(const Page& page) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, "
      "initial-scale=1\">\n<meta name=\"color-scheme\" content=\"light "
      "dark\">\n<meta http-equiv=\"Content-Security-Policy\" content=\"";
  html += security_policy;
  html += "\">\n<title>" + escape_html(page_title(page.heading)) +
          "</title>\n<style>" + palette_properties(false) +
          "\n@media (prefers-color-scheme:dark){" + palette_properties(true) +
          "}\n@media print{" + palette_properties(false) + "}";
  html += style_sheet;
  html += "</style>\n</head>\n<body>\n<header><h1>FOREL taxonomy of " +
          escape_html(source_of(page.heading)) + "</h1><p>";
  const std::vector<std::string> figures = figures_of(page.heading);
  for (std::size_t i = 0; i < figures.size(); i++) {
    if (i > 0) html += " \u00B7 ";
    const bool option = figures[i].starts_with("--");
    html += option ? "<code>" + escape_html(figures[i]) + "</code>"
                   : escape_html(figures[i]);
  }
  html += "</p></header>\n";
  SharedParts shared("ps");
  std::set<std::string> legends;
  std::string sections;
  for (std::size_t i = 0; i < page.sections.size(); i++)
    add_section(sections, page.sections[i], i + 1, shared, legends);
  // What the pictures share, where every picture finds it, shown or not.
  if (!shared.parts().empty())
    html += "<svg class=\"parts\" aria-hidden=\"true\"><defs>" +
            shared.parts() + "</defs></svg>\n";
  html += "<main>\n" + sections +
          "</main>\n<nav><button id=\"back\" type=\"button\" "
          "aria-label=\"back\">\u2039</button><span id=\"counter\" "
          "aria-live=\"polite\"></span><button id=\"forward\" type=\"button\" "
          "aria-label=\"forward\">\u203A</button></nav>\n<script>";
  html += script;
  html += "</script>\n</body>\n</html>\n";
  return html;
}

}  // namespace rules
