#include "pictures/plane_plot.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstring>
#include <utility>

#include "core/arithmetic.h"
#include "pictures/arrange.h"
#include "pictures/braille.h"
#include "text/formatting.h"
#include "text/words.h"

namespace rules {

int field_rows(int window_rows, int window_columns, int other_lines) {
  int rows = fewest_field_rows;
  for (int h = most_field_rows; h > fewest_field_rows; h--) {
    if (h + other_lines <= window_rows && field_width(h) <= window_columns) {
      rows = h;
      break;
    }
  }
  while (rows > 0 && field_width(rows) > window_columns) rows--;
  return rows;
}

bool locale_is_utf8(const char* lc_all, const char* lc_ctype,
                    const char* lang) {
  for (const char* value : {lc_all, lc_ctype, lang}) {
    if (value == nullptr || *value == '\0') continue;  // unset, as for libc
    std::string_view name = value;
    name = name.substr(0, name.find('@'));
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) name.remove_prefix(dot + 1);
    std::string codeset(name);
    for (char& c : codeset)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return codeset == "utf-8" || codeset == "utf8";
  }
  return false;
}

namespace {

// Where the field's cells and dots fall: 2 * rows cells across and rows
// down, each 2 dots by 4, so 4 * rows dots both ways; each cell and each
// dot covers an equal share of the values 1 to top on its axis, as on the
// line (column_of), y counted from the bottom. A cell is its dots halved
// across and quartered down.
struct Field {
  Field(int range, int rows_)
      : top(std::max(range, 1)),
        rows(rows_),
        cells(2 * rows_),
        dots(4 * rows_),
        scale(top, dots) {}

  std::size_t cell_of(int x, int y) const {
    const int64_t row = rows - 1 - (scale.dot(y) >> 2);
    return static_cast<std::size_t>(row * cells + (scale.dot(x) >> 1));
  }
  int64_t dot_x(int x) const { return scale.dot(x); }
  int64_t dot_y(int y) const { return dots - 1 - scale.dot(y); }
  // A value v lies (v - 1) * dots / top dots from the field's left or
  // bottom edge, and a dot is top units wide: whole numbers throughout.
  DotCircle dot_circle(const PlaneCircle& c) const {
    const int64_t d = dots;
    return {(c.x - int64_t{1}) * d, d * top - (c.y - int64_t{1}) * d,
            c.radius * d, top};
  }
  std::size_t size() const { return static_cast<std::size_t>(cells * rows); }

  int top, rows, cells, dots;
  DotScale scale;
};

// Every cell blank, with no tint and no dots of a path, at the field's
// size; the room is kept. The circles' dots are their drawer's.
void reset_cells(const Field& field, bool colour, FieldCells& cells) {
  // Eight more, that put_cells may read past the last row.
  cells.glyph.assign(field.size() + 8, ' ');
  cells.tint.assign(colour ? field.size() : 0, Span{0, 0, Tint::members});
  cells.path.reset(field.cells, field.rows);
}

// The dots of one circle alone in cells.circles, at the field's size:
// kept where they are those already.
void put_circle(const Field& field, const DotCircle& circle,
                FieldCells& cells) {
  if (cells.circle == circle && cells.circles.columns() == field.cells &&
      cells.circles.rows() == field.rows)
    return;
  cells.circles.reset(field.cells, field.rows);
  cells.circles.add_circle(circle);
  cells.circle = circle;
}

bool same_tint(const Span& a, const Span& b) {
  return a.tint == b.tint && a.taxon == b.taxon && a.colour == b.colour;
}

// The edge above or below the field.
void put_edge(const Field& field, Line& line) {
  line.text.assign(static_cast<std::size_t>(field_width(field.rows)),
                   field_edge);
}

// A cell's tint, from at for length bytes, after the line's spans: the
// last one longer where it has the same tint and ends at at.
void add_tint(Span tint, std::size_t at, std::size_t length, Line& line) {
  Span* last = line.spans.empty() ? nullptr : &line.spans.back();
  if (last && same_tint(*last, tint) && last->from + last->length == at) {
    last->length += length;
    return;
  }
  tint.from = at;
  tint.length = length;
  line.spans.push_back(tint);
}

// A cell at out: its glyph, else its dots in braille, else in ASCII the
// path's mark or the circle's; the end of it.
char* put_cell(char* out, char glyph, uint8_t circle, uint8_t path,
               bool braille) {
  if (glyph != ' ' || (circle | path) == 0)
    *out++ = glyph;
  else if (braille)
    out = put_braille(out, circle | path);
  else
    *out++ = path != 0 ? ascii_path : ascii_circle;
  return out;
}

// Eight cells at once, a byte each, in the machine's order.
using EightCells = uint64_t;
constexpr EightCells each_byte(uint8_t byte) {
  return 0x0101010101010101u * byte;
}
EightCells load_eight(const void* bytes) {
  EightCells word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}
constexpr bool little_endian = std::endian::native == std::endian::little;
// Of the top bits of eight cells, the first cell's set; and that cell's.
int first_marked(EightCells marks) {
  return (little_endian ? std::countr_zero(marks) : std::countl_zero(marks)) /
         8;
}
constexpr EightCells mark_of(int cell) {
  return EightCells{0x80} << 8 * (little_endian ? cell : 7 - cell);
}
// The top bit of every byte that is not 0, and nothing else: no byte's
// sum carries into the next.
constexpr EightCells nonzero_bytes(EightCells word) {
  const EightCells low = each_byte(0x7F);
  return (((word & low) + low) | word) & ~low;
}

// The cells of a row, from glyphs, circles and paths, at out, as put_cell
// puts each; the end of them. Most cells are a glyph or a blank: eight at
// a time their bytes go out as they are, and only the blanks with dots
// are written one by one. Past the end, out has room for eight bytes
// more, and glyphs has eight bytes to read.
char* put_cells(char* out, const char* glyphs, const uint8_t* circles,
                const uint8_t* paths, int width, bool braille) {
  int column = 0;
  for (; column + 8 <= width; column += 8) {
    const EightCells dots =
        load_eight(circles + column) | load_eight(paths + column);
    EightCells marked =
        nonzero_bytes(dots) &
        ~nonzero_bytes(load_eight(glyphs + column) ^ each_byte(' '));
    int written = 0;  // cells of the eight
    while (marked != 0) {
      const int at = first_marked(marked);
      // The glyphs up to the marked cell, and more that what follows
      // writes over.
      std::memcpy(out, glyphs + column + written, 8);
      out += at - written;
      out =
          put_cell(out, ' ', circles[column + at], paths[column + at], braille);
      written = at + 1;
      marked &= ~mark_of(at);
    }
    std::memcpy(out, glyphs + column + written, 8);
    out += 8 - written;
  }
  for (; column < width; column++)
    out =
        put_cell(out, glyphs[column], circles[column], paths[column], braille);
  return out;
}

// The field's rows, framed, into picture, each cell as put_cell puts it;
// in colour a span for each run of cells of one tint, where the path's
// ASCII mark has none. Each row is written into cells.row, room made once
// for the longest, from pointers that a byte written cannot change, and
// then copied to its line.
void put_rows(const Field& field, FieldCells& cells, const FieldStyle& style,
              Picture& picture) {
  const int width = field.cells;
  const bool braille = style.braille;
  const std::size_t longest =
      static_cast<std::size_t>(width) * braille_bytes + 2;
  cells.row.resize(longest + 8);  // put_cells's eight bytes past the end
  char* const start = cells.row.data();
  for (int row = 0; row < field.rows; row++) {
    const std::size_t first = static_cast<std::size_t>(row * width);
    const char* const glyphs = cells.glyph.data() + first;
    const uint8_t* const circles = cells.circles.row(row);
    const uint8_t* const paths = cells.path.row(row);
    Line& line = picture.add();
    char* out = start;
    *out++ = field_side;
    if (!style.colour) {
      out = put_cells(out, glyphs, circles, paths, width, braille);
    } else {
      for (int column = 0; column < width; column++) {
        char* const from = out;
        const char glyph = glyphs[column];
        out = put_cell(out, glyph, circles[column], paths[column], braille);
        const Span& tint = cells.tint[first + static_cast<std::size_t>(column)];
        const bool path_mark = !braille && glyph == ' ' && paths[column] != 0;
        if (tint.length != 0 && !path_mark)
          add_tint(tint, static_cast<std::size_t>(from - start),
                   static_cast<std::size_t>(out - from), line);
      }
    }
    *out++ = field_side;
    line.text.assign(start, out);
  }
}

// The darker density glyph for one more point, up to the darkest, for
// every byte.
constexpr std::array<char, 256> one_more = [] {
  std::array<char, 256> next{};
  for (std::size_t c = 0; c < next.size(); c++) next[c] = static_cast<char>(c);
  for (std::size_t i = 0; i + 2 < std::size(density_glyphs); i++)
    next[static_cast<unsigned char>(density_glyphs[i])] = density_glyphs[i + 1];
  return next;
}();

// Each point a shade darker in its cell's glyph. The field and the
// points are copies, which no glyph written can change.
void put_points(PlanePoints points, Field field, char* glyphs) {
  for (std::size_t i = 0; i < points.size(); i++) {
    char& glyph = glyphs[field.cell_of(points.x[i], points.y[i])];
    glyph = one_more[static_cast<unsigned char>(glyph)];
  }
}

void append_point(std::string& text, int x, int y) {
  text += '(';
  append_int(text, x);
  text += ',';
  append_int(text, y);
  text += ')';
}

// "x, y 1 to 100", what the field covers on both axes.
std::string range_words(int top) {
  std::string words = "x, y 1 to ";
  append_int(words, top);
  return words;
}

// The axis line under a view: the range, the center and the radius,
// "x, y 1 to 100; center (51,51), R=71", or as much of them as fits:
// "center (51,51), R=71", "(51,51) R=71", "R=71", or nothing. Each is cut
// from the one before.
void put_axis_line(const Field& field, const PlaneCircle& view, int width,
                   std::string& line) {
  const std::size_t most = static_cast<std::size_t>(std::max(width, 0));
  line = range_words(field.top);
  line += "; ";
  const std::size_t center = line.size();
  line += "center ";
  append_point(line, view.x, view.y);
  line += ", R=";
  append_int(line, view.radius);
  if (line.size() <= most) return;
  line.erase(0, center);
  if (line.size() <= most) return;
  line.erase(0, std::string_view("center ").size());
  line.erase(line.rfind(", R="), 1);
  if (line.size() <= most) return;
  line.erase(0, line.rfind("R="));
  if (line.size() > most) line.clear();
}

constexpr std::string_view braille_view_legend[] = {
    ". : # 1, 2, 3+ points", "+ the center", "dotted: the circle"};
constexpr std::string_view ascii_view_legend[] = {
    ". : # 1, 2, 3+ points", "+ the center", "o the circle"};

// A view's center and the cells of its circle where no point is, in
// their tints.
void tint_circle(const Field& field, FieldCells& cells) {
  for (int row = 0; row < field.rows; row++)
    for (int column = 0; column < field.cells; column++) {
      const std::size_t at =
          static_cast<std::size_t>(row * field.cells + column);
      if (cells.glyph[at] == plane_center)
        cells.tint[at] = {0, 1, Tint::center};
      else if (cells.glyph[at] == ' ' && cells.circles.cell(column, row) != 0)
        cells.tint[at] = {0, 1, Tint::circle};
    }
}

}  // namespace

void plane_view_picture(PlanePoints points, int range, PlaneCircle view,
                        PlanePoints path, int width, const FieldStyle& style,
                        Picture& picture, FieldCells& cells) {
  picture.clear();
  if (style.rows < 1 || field_width(style.rows) > width) return;
  const Field field(range, style.rows);
  reset_cells(field, style.colour, cells);
  put_points(points, field, cells.glyph.data());
  if (style.colour)
    for (std::size_t i = 0; i < points.size(); i++)
      if (inside({points.x[i], points.y[i]}, view.center(), view.radius))
        cells.tint[field.cell_of(points.x[i], points.y[i])] = {0, 1,
                                                               Tint::members};
  const std::size_t center = field.cell_of(view.x, view.y);
  cells.glyph[center] = plane_center;
  put_circle(field, field.dot_circle(view), cells);
  if (style.colour) tint_circle(field, cells);
  // The earlier centers: all but the last of path, the latest few.
  const std::size_t earlier = path.size() == 0 ? 0 : path.size() - 1;
  for (std::size_t i = earlier - std::min(earlier, plane_history); i < earlier;
       i++)
    cells.path.set(field.dot_x(path.x[i]), field.dot_y(path.y[i]));

  put_edge(field, picture.add());
  put_rows(field, cells, style, picture);
  put_edge(field, picture.add());
  put_axis_line(field, view, width, picture.add().text);
  if (path.size() == 0)
    picture.add().text = legend_line(
        style.braille ? braille_view_legend : ascii_view_legend, width);
}

std::vector<Line> plane_view_picture(PlanePoints points, int range,
                                     PlaneCircle view, PlanePoints path,
                                     int width, const FieldStyle& style) {
  Picture picture;
  FieldCells cells;
  plane_view_picture(points, range, view, path, width, style, picture, cells);
  return std::move(picture).take();
}

namespace {

// Who holds each cell of a partition's field: 0 nobody, -1 points left,
// else the taxon, from 1; shared_owner once two meet there.
constexpr int shared_owner = -2;
std::vector<int> cell_owners(const Field& field,
                             std::span<const PlanePoints> taxa,
                             PlanePoints left) {
  std::vector<int> owner(field.size(), 0);
  const auto claim = [&](PlanePoints points, int who) {
    for (std::size_t i = 0; i < points.size(); i++) {
      int& cell = owner[field.cell_of(points.x[i], points.y[i])];
      cell = cell == 0 || cell == who ? who : shared_owner;
    }
  };
  claim(left, -1);
  for (std::size_t t = 0; t < taxa.size(); t++)
    claim(taxa[t], static_cast<int>(t) + 1);
  return owner;
}

// Taxa are neighbours where their cells lie within two cells of each
// other, across, down or aslant: near enough to be read as one colour.
std::vector<int> partition_colours(const Field& field,
                                   const std::vector<int>& owner, int taxa) {
  constexpr int near = 2;
  const std::size_t count = static_cast<std::size_t>(taxa);
  std::vector<std::vector<int>> neighbours(count);
  std::vector<bool> met(count * count, false);
  for (int row = 0; row < field.rows; row++)
    for (int column = 0; column < field.cells; column++) {
      const int who =
          owner[static_cast<std::size_t>(row * field.cells + column)];
      if (who <= 0) continue;
      for (int r = std::max(0, row - near);
           r <= std::min(field.rows - 1, row + near); r++)
        for (int c = std::max(0, column - near);
             c <= std::min(field.cells - 1, column + near); c++) {
          const int other =
              owner[static_cast<std::size_t>(r * field.cells + c)];
          if (other <= 0 || other == who) continue;
          const std::size_t pair = static_cast<std::size_t>(who - 1) * count +
                                   static_cast<std::size_t>(other - 1);
          if (met[pair]) continue;
          met[pair] = true;
          neighbours[static_cast<std::size_t>(who - 1)].push_back(other);
        }
    }
  return colours_apart(neighbours);
}

Span taxon_tint(int taxon, const std::vector<int>& colours) {
  return {0, 1, Tint::taxon, taxon,
          colours[static_cast<std::size_t>(taxon - 1)]};
}

// A partition's cells: each owner's glyph, and every taxon's circle; in
// colour (colours not empty), each taxon's cells and the cells of its
// circle where no other circle crosses them.
void put_partition(const Field& field, const std::vector<int>& owner,
                   std::span<const PlaneCircle> circles,
                   const std::vector<int>& colours, FieldCells& cells) {
  for (std::size_t at = 0; at < field.size(); at++) {
    const int who = owner[at];
    if (who == 0) continue;
    cells.glyph[at] = who == -1             ? left_alone
                      : who == shared_owner ? shared_column
                                            : taxon_glyph(who);
    if (!colours.empty() && who > 0) cells.tint[at] = taxon_tint(who, colours);
  }
  if (colours.empty()) {
    for (const PlaneCircle& circle : circles)
      cells.circles.add_circle(field.dot_circle(circle));
    return;
  }
  std::vector<int> circle_owner(field.size(), 0);
  BrailleCanvas one;
  for (std::size_t t = 0; t < circles.size(); t++) {
    one.reset(field.cells, field.rows);
    one.add_circle(field.dot_circle(circles[t]));
    for (int row = 0; row < field.rows; row++)
      for (int column = 0; column < field.cells; column++) {
        const uint8_t dots = one.cell(column, row);
        if (dots == 0) continue;
        const std::size_t at =
            static_cast<std::size_t>(row * field.cells + column);
        int& holder = circle_owner[at];
        holder = holder == 0 ? static_cast<int>(t) + 1 : shared_owner;
        for (int dy = 0; dy < 4; dy++)
          for (int dx = 0; dx < 2; dx++)
            if (dots & braille_bit(dx, dy))
              cells.circles.set(2 * column + dx, 4 * row + dy);
      }
  }
  for (std::size_t at = 0; at < field.size(); at++)
    if (owner[at] == 0 && circle_owner[at] > 0 &&
        static_cast<std::size_t>(circle_owner[at]) <= colours.size())
      cells.tint[at] = taxon_tint(circle_owner[at], colours);
}

// "x 3-40" of one axis of a taxon's points: its least and greatest.
void append_extent(std::string& text, char axis,
                   std::span<const int16_t> values) {
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  text += axis;
  text += ' ';
  append_int(text, *low);
  if (*high != *low) {
    text += '-';
    append_int(text, *high);
  }
}

// A taxon's line: its glyph, its number, its count, its x and y ranges and
// its center of weight as %f writes it, each axis weighed as the
// clustering weighs it; without the words "center of weight" where they
// do not fit, and as many words as fit where even that does not.
std::string taxon_summary(int number, PlanePoints points, int width) {
  std::string text(1, taxon_glyph(number));
  text += " tacson ";
  append_int(text, number);
  text += ':';
  if (points.size() == 0) return fit_words(text + " no points", width);
  text += ' ';
  append_int(text, static_cast<int>(points.size()));
  text += points.size() == 1 ? " point, " : " points, ";
  append_extent(text, 'x', points.x);
  text += ", ";
  append_extent(text, 'y', points.y);
  text += ", ";
  std::string center = "(";
  append_fixed(center, center_of_weight(points.x));
  center += ',';
  append_fixed(center, center_of_weight(points.y));
  center += ')';
  const std::size_t most = static_cast<std::size_t>(std::max(width, 0));
  if (text.size() + 17 + center.size() <= most)
    return text + "center of weight " + center;
  return fit_words(text + center, most);
}

constexpr std::string_view braille_circles_part = "dotted: last circles";
constexpr std::string_view ascii_circles_part = "o last circles";

// The report's legend, and the circles' in the field's style.
std::string partition_legend(const FieldStyle& style, int width) {
  const std::string_view legend[] = {
      report_legend[0], report_legend[1], report_legend[2],
      style.braille ? braille_circles_part : ascii_circles_part};
  return legend_line(legend, width);
}

// The partition's field, framed, and the colours its taxa took.
std::vector<int> put_partition_field(std::span<const PlanePoints> taxa,
                                     PlanePoints left,
                                     std::span<const PlaneCircle> circles,
                                     const Field& field,
                                     const FieldStyle& style,
                                     Picture& picture) {
  const std::vector<int> owner = cell_owners(field, taxa, left);
  const std::vector<int> colours =
      style.colour
          ? partition_colours(field, owner, static_cast<int>(taxa.size()))
          : std::vector<int>{};
  FieldCells cells;
  reset_cells(field, style.colour, cells);
  cells.circles.reset(field.cells, field.rows);
  put_partition(field, owner, circles, colours, cells);
  put_edge(field, picture.add());
  put_rows(field, cells, style, picture);
  put_edge(field, picture.add());
  return colours;
}

}  // namespace

void plane_report_picture(std::span<const PlanePoints> taxa, PlanePoints left,
                          std::span<const PlaneCircle> circles, int range,
                          int width, const FieldStyle& style,
                          Picture& picture) {
  picture.clear();
  if (style.rows < 1 || field_width(style.rows) > width) return;
  const Field field(range, style.rows);
  const std::vector<int> colours =
      put_partition_field(taxa, left, circles, field, style, picture);
  picture.add().text = range_words(field.top);
  picture.add().text = partition_legend(style, width);

  const std::size_t shown = std::min(taxa.size(), summary_lines);
  for (std::size_t t = 0; t < shown; t++) {
    const int number = static_cast<int>(t) + 1;
    Line& line = picture.add();
    line.text = taxon_summary(number, taxa[t], width);
    if (!colours.empty()) {
      Span tint = taxon_tint(number, colours);
      tint.length = line.text.size();
      line.spans.push_back(tint);
    }
  }
  const std::size_t empty = static_cast<std::size_t>(std::count_if(
      taxa.begin(), taxa.end(),
      [](const PlanePoints& points) { return points.size() == 0; }));
  const std::string end = summary_end(taxa.size() - shown, empty);
  if (!end.empty())
    picture.add().text = fit_words(end, static_cast<std::size_t>(width));
}

std::vector<Line> plane_report_picture(std::span<const PlanePoints> taxa,
                                       PlanePoints left,
                                       std::span<const PlaneCircle> circles,
                                       int range, int width,
                                       const FieldStyle& style) {
  Picture picture;
  plane_report_picture(taxa, left, circles, range, width, style, picture);
  return std::move(picture).take();
}

std::vector<Line> plane_comparison_picture(
    std::span<const LabelledPlanePartition> partitions, int range, int width,
    const FieldStyle& style) {
  if (style.rows < 1 || field_width(style.rows) > width) return {};
  const Field field(range, style.rows);
  const std::size_t room = static_cast<std::size_t>(field_width(style.rows));
  std::vector<std::vector<Line>> pictures;
  for (const LabelledPlanePartition& p : partitions) {
    Picture picture;
    picture.add().text = fit_words(p.label, room);
    put_partition_field(p.taxa, p.left, p.circles, field, style, picture);
    pictures.push_back(std::move(picture).take());
  }
  std::vector<Line> lines = arrange_pictures(pictures, width);
  lines.push_back({range_words(field.top), {}});
  lines.push_back({partition_legend(style, width), {}});
  return lines;
}

std::vector<int> plane_colours(std::span<const PlanePoints> taxa,
                               PlanePoints left, int range, int rows) {
  const Field field(range, rows);
  return partition_colours(field, cell_owners(field, taxa, left),
                           static_cast<int>(taxa.size()));
}

}  // namespace rules
