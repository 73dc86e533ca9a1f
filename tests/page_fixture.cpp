// Writes the page of a small fixture run (8 elements, Range 20,
// coefficient 0.9, seed 105) for the browser tests: page_fixture FILE
// [SOURCE], where SOURCE names a data file as the sample's source.
#include <cstdio>
#include <string>
#include <vector>

#include "pages/page.h"

namespace {

// Builds the page by hand instead of running the clustering, so texts, pictures and sentences
// below must be kept in agreement with one another. Headings are filled in afterwards by index.
rules::Page fixture_run() {
  using rules::ReportFigures;
  using rules::ViewFigures;
  // Position gives an element its key in the printed texts: the first value, 20, is 01 and the
  // last, 3, is 08.
  const std::vector<int16_t> sample = {20, 7, 15, 19, 8, 7, 17, 3};
  // What taxon 1 leaves, in the old order: keys 02, 05, 06 and 08 of the sample. The listing
  // numbers them anew from 01.
  const std::vector<int16_t> left = {7, 8, 7, 3};
  // Printed for both passes of taxon 1, since the intervals 11 to 27 and 9 to 25 hold the same
  // four values: 20, 15, 19 and 17.
  const std::string taxon_1 =
      "Tacson: \n  01=20  03=15  04=19  07=17\n4 Elements in tacson. \n";
  // These keys count within the left data, not the sample, so 01=07 here is the sample's 02=07.
  const std::string taxon_2 =
      "Tacson: \n  01=07  02=08  03=07  04=03\n4 Elements in tacson. \n";
  rules::Page page;
  // The empty optional is the radius: this run is described by its coefficient, so the title names
  // no radius.
  page.heading = {"", 8, 20, 0.9f, std::nullopt, 105, ""};
  // Each section is its text, its picture if it has one, and its sentences. A radius comes from
  // the truncated one before it: 10 gives 8, and 8 gives 7. The last list in a view holds the
  // centers so far, as {19} and then {19, 17}, and starts again with taxon 2.
  page.sections = {
      {"\f\nNumber of elements: 8\n\nRange 1... 20\n\nRandomizing Data "
       "creating: N=8; Range=1--20 ...\n",
       {},
       {"8 numbers were drawn at random, each from 1 to 20, the Range."}},
      {"Data printing... \n  01=20  02=07  03=15  04=19\n  05=08  06=07  "
       "07=17  08=03\n",
       {},
       {}},
      {"\f\nForel tacsonomy produsing...\nTakson koeficient = 0.9\n\n"
       "M[data]=11.000000",
       {},
       {"The coefficient is 0.9: each new radius is the last one times it.",
        "M[data], the middle of 1 to 21, puts the first interval's center "
        "at 11.",
        "Its radius is Rmin = (Range + 1) / 2 = (20 + 1) / 2 = 10, truncated.",
        "The whole-range view that follows only shows the elements within "
        "Rmin of the range's middle: it forms no tacson."}},
      {"\nTacson with minimal radius Rmin=10.\nTacson: \n  01=20  02=07  "
       "03=15  04=19  05=08\n  06=07  07=17  08=03\n8 Elements in tacson. \n",
       ViewFigures{sample, 20, 11, 10, {}},
       {}},
      {"\nTacson with radius R=8, center=19\n" + taxon_1,
       ViewFigures{sample, 20, 19, 8, {19}},
       {"Tacson 1: its radius is the last, 10, times the coefficient 0.9.",
        "10 x 0.9 = 8.999999761581421, truncated to 8.",
        "Its start center, 19, is a remaining element picked at random."}},
      {"\nCenter of weight: 17.750000",
       {},
       {"Values above 11 and below 27 are inside.",
        "Sum 71, count 4: 71 / 4 = 17.75.",
        "The center of weight truncates to 17: the interval moves there."}},
      {"\nTacson with radius R=8, center=17\n" + taxon_1,
       ViewFigures{sample, 20, 17, 8, {19, 17}},
       {}},
      {"\nCenter of weight: 17.750000",
       {},
       {"Values above 9 and below 25 are inside.",
        "Sum 71, count 4: 71 / 4 = 17.75.",
        "The same center of weight came twice, truncating to 17: the "
        "interval has settled.",
        "Its 4 elements become tacson 1; the next key takes them out of the "
        "data."}},
      {"\f\nData that left without tacsons: Data printing... \n  01=07  "
       "02=08  03=07  04=03\n",
       {},
       {"4 elements are left without a tacson."}},
      {"\nTacson with radius R=7, center=8\n" + taxon_2,
       ViewFigures{left, 20, 8, 7, {8}},
       {"Tacson 2: its radius is the last, 8, times the coefficient 0.9.",
        "8 x 0.9 = 7.199999809265137, truncated to 7.",
        "Its start center, 8, is a remaining element picked at random."}},
      {"\nCenter of weight: 6.250000",
       {},
       {"Values above 1 and below 15 are inside.",
        "Sum 25, count 4: 25 / 4 = 6.25.",
        "The center of weight truncates to 6: the interval moves there."}},
      {"\nTacson with radius R=7, center=6\n" + taxon_2,
       ViewFigures{left, 20, 6, 7, {8, 6}},
       {}},
      {"\nCenter of weight: 6.250000",
       {},
       {"Values above -1 and below 13 are inside.",
        "Sum 25, count 4: 25 / 4 = 6.25.",
        "The same center of weight came twice, truncating to 6: the interval "
        "has settled."}},
      {"\f\nData that left without tacsons: Data printing... \n\n",
       {},
       {"Every element now belongs to a tacson."}},
      {"\f\nTacsons creating complite.\nList of All Tacsons: \nTacson 1: \n"
       "  01=20  02=15  03=19  04=17\nTacson 2: \n  01=07  02=08  03=07  "
       "04=03\n",
       ReportFigures{{{20, 15, 19, 17}, {7, 8, 7, 3}}, {}, 20},
       {"Every element belongs to a tacson, so the clustering is complete.",
        "2 tacsons were formed from 8 elements."}},
  };
  // Entry i belongs to section i, so a section added, removed or moved above needs the same change
  // here.
  const char* headings[] = {"A random sample: N=8, Range 1 to 20",
                            "Data listing",
                            "Set-up: coefficient 0.9",
                            "Whole-range view, R=10",
                            "Taxon 1, pass 1: R=8, center 19",
                            "Taxon 1, pass 1: center of weight 17.750000",
                            "Taxon 1, pass 2: R=8, center 17",
                            "Taxon 1, pass 2: center of weight 17.750000, "
                            "settled",
                            "Data left after taxon 1",
                            "Taxon 2, pass 1: R=7, center 8",
                            "Taxon 2, pass 1: center of weight 6.250000",
                            "Taxon 2, pass 2: R=7, center 6",
                            "Taxon 2, pass 2: center of weight 6.250000, "
                            "settled",
                            "Data left after taxon 2",
                            "Report: 2 tacsons"};
  // The sections set the bound, not the array, so there must be at least as many headings as
  // sections.
  for (std::size_t i = 0; i < page.sections.size(); i++)
    page.sections[i].heading = headings[i];
  return page;
}

}  // namespace

// Exits with 2 for a wrong call, 1 when the file can't be opened or fully written, and 0 on
// success.
int main(int argc, char* argv[]) {
  // The program's own name counts as one argument, so 2 means FILE alone and 3 means FILE with
  // SOURCE.
  if (argc < 2 || argc > 3) {
    std::fputs("usage: page_fixture FILE [SOURCE]\n", stderr);
    return 2;
  }
  rules::Page page = fixture_run();
  // Only the heading changes; the sections keep the texts of the random sample.
  if (argc == 3) page.heading.source = argv[2];
  const std::string html = rules::page_document(page);
  // Binary mode keeps line ends as they are on each platform, so the bytes on disk are those of
  // the string. An existing file is replaced.
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  // The result is kept rather than acted on at once, so that the file is closed after a short
  // write too.
  const bool written =
      std::fwrite(html.data(), 1, html.size(), file) == html.size();
  // Closing writes out what is still buffered, so a full disk may show only here. The call stands
  // first in the condition so that it runs whatever the write gave.
  if (std::fclose(file) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
