// Labels of a job: quantities with serial increments, stored forms, modes and mirroring, the
// printer profile, and bad input that is skipped and reported, never fatal.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "preview_support.h"
#include "support/decoder.h"
#include "support/files.h"

namespace kova::test {
namespace {

// Asks the picture for each dot inside its width and height, so the result does not depend on how
// the bits are stored; an empty picture gives 0.
size_t inkCount(const kova::Picture& p) {
  size_t n = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) n += p.ink(x, y);
  return n;
}

TEST(Quantity, SerialIncrementGivesOnePictureALabel) {
  KOVA_REQUIRE_DECODER();
  // An ASSERT that fails inside the lambda leaves the lambda and not the test, so the label count
  // is asserted again once the job is drawn.
  const std::string job = libraryJob([] {
    ASSERT_EQ(K_Prn_Barcode(100, 300, 1, 'e', 2, 2, 50, 'A', 1, L"LOT001"), 0);
    ASSERT_EQ(K_Print_Out(0, 1, 1, 3, 2), 0);
  });
  preview::FeedResult r = draw(job);
  ASSERT_EQ(r.labels.size(), 3u);
  TempDir dir;
  const char* expected[] = {"LOT001", "LOT002", "LOT003"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r.labels[i].quantityIndex, static_cast<int>(i));
    // Copies are a number on the label, not further pictures: 3 serial labels of 2 copies each
    // make 3 pictures, though 6 labels would be printed.
    EXPECT_EQ(r.labels[i].copies, 2);
    const std::string png = dir.file("q.png");
    ASSERT_TRUE(preview::writePng(r.labels[i].picture, 203, png));
    const auto found = decodeSymbols(png);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].bytes, expected[i]);
  }
}

// The counterpart of the serial test: five equal labels come back as one picture that carries
// quantity 5, which saves drawing the same dots five times.
TEST(Quantity, WithoutIncrementsOnePictureStandsForAll) {
  const std::string job = libraryJob([] {
    ASSERT_EQ(K_Prn_Text(10, 20, 1, 2, 0, 1, 1, 'N', 0, L"same"), 0);
    ASSERT_EQ(K_Print_Out(0, 1, 1, 5, 1), 0);
  });
  preview::FeedResult r = draw(job);
  ASSERT_EQ(r.labels.size(), 1u);
  EXPECT_EQ(r.labels[0].quantity, 5);
  EXPECT_FALSE(r.labels[0].elements[0].exact);  // resident glyphs are approximated
}

TEST(Serial, StepsKeepTheDigitCountAndCarry) {
  // `label` is the index of the picture, from 0, and so the number of steps taken. + and - count
  // in decimal, > and < run from 0 to 9 and on to A to Z, so X0Z becomes X10. The digit count
  // stays and a carry out of it is lost: A999 plus 1 shows A000, and 7 after three steps of 3 is
  // 16, shown as 6.
  struct Case {
    const char* data;
    const char* line;
    int label;
    const char* shown;
  } cases[] = {
      {"A999", "+01", 1, "A000"}, {"A010", "-05", 2, "A000"}, {"A000", "-01", 1, "A999"},
      {"X09", ">01", 1, "X0A"},   {"X0Z", ">01", 1, "X10"},   {"X10", "<01", 1, "X0Z"},
      {"7", "+03", 3, "6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.data) + " " + c.line);
    // The step line follows the record it applies to. A quantity of 9 gives more pictures than the
    // highest index looked up, which is 3.
    const std::string job = "\x02L\r\nD11\r\n121100000200010" + std::string(c.data) + "\r\n" +
                            c.line + "\r\n^01\r\nQ0009\r\nE\r\n";
    preview::FeedResult r = draw(job);
    ASSERT_EQ(r.labels.size(), 9u);
    EXPECT_EQ(r.labels[static_cast<size_t>(c.label)].elements[0].data, c.shown);
  }
}

// A reference ("@" and a name) shows the latest field definition whose text starts with the
// name, without the name; a reference that none answers is drawn as written.
TEST(Fields, ReferencesShowTheLatestDefinitionStartingWithTheirName) {
  // Definitions are sent in the order listed, and the last one that fits wins. With V1Y and then
  // V12X, @V1 finds V12X and shows what follows the name, 2X. A name longer than the definition
  // does not fit, so @V1Counter stays as written, and so does a lone @.
  struct Case {
    std::vector<const char*> definitions;
    const char* data;
    const char* shown;
  } cases[] = {
      {{"V1Count"}, "@V1", "Count"},
      {{"V1Count"}, "No. @V1", "No. Count"},
      {{"V1A", "V2B"}, "@V1", "A"},
      {{"V1A", "V1B"}, "@V1", "B"},
      {{"V12X", "V1Y"}, "@V12", "X"},
      {{"V12X", "V1Y"}, "@V1", "Y"},
      {{"V1Y", "V12X"}, "@V1", "2X"},
      {{"ABC", "AB", "A"}, "@AB", ""},
      {{"AB", "ABC", "ABD", "A"}, "@ABC", ""},
      {{"AB", "ABC", "ABD", "A"}, "@AB", "D"},
      {{"V1Count"}, "@V3", "@V3"},
      {{"V1Count"}, "@V1Counter", "@V1Counter"},
      {{"V1Count"}, "@", "@"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    std::string job = "\x02L\r\nD11\r\n";
    // A line in double quotes defines a field; the definitions come before the record that refers
    // to them.
    for (const char* d : c.definitions) job += "\"" + std::string(d) + "\"\r\n";
    job += "121100000200010" + std::string(c.data) + "\r\n^01\r\nQ0001\r\nE\r\n";
    preview::FeedResult r = draw(job);
    ASSERT_EQ(r.labels.size(), 1u);
    // A definition equal to the name leaves no text. Both outcomes are accepted: no element at
    // all, or an element with empty data.
    if (!*c.shown) {
      EXPECT_TRUE(r.labels[0].elements.empty() ||
                  r.labels[0].elements[0].data.empty());  // nothing to draw
      continue;
    }
    ASSERT_EQ(r.labels[0].elements.size(), 1u);
    EXPECT_EQ(r.labels[0].elements[0].data, c.shown);
  }
}

// A form stored with K_Set_Form and recalled by K_Print_Form draws as the records sent inline.
TEST(Forms, RecalledFormDrawsLikeTheSameRecordsInline) {
  TempDir dir;
  // Shared by both jobs, so that a difference between the pictures can come from storing and
  // recalling the form and not from the records.
  auto records = [] {
    ASSERT_EQ(K_Draw_Box('N', 10, 20, 300, 200, 5, 5), 0);
    ASSERT_EQ(K_Prn_Barcode(50, 60, 1, 'E', 2, 5, 60, 'N', 0, L"12345"), 0);
    ASSERT_EQ(K_Prn_Text(40, 250, 2, 3, 0, 1, 1, 'N', 0, L"FORM"), 0);
  };
  const std::string inlineJob = labelJob(records);
  // The inline job doubles as the source of the form: K_Set_Form is given this file, so it must be
  // written before the second job is built.
  writeFile(dir.file("saved.kova"), inlineJob);
  const std::string savedPath = dir.file("saved.kova");
  const std::wstring saved(savedPath.begin(), savedPath.end());
  const std::string formJob = libraryJob([&] {
    ASSERT_EQ(K_Set_Form(saved.c_str(), L"F1", 2), 0);
    ASSERT_EQ(K_Print_Form(0, 1, 1, 1, 1, L"F1"), 0);
  });
  preview::FeedResult a = draw(inlineJob), b = draw(formJob);
  ASSERT_EQ(a.labels.size(), 1u);
  ASSERT_EQ(b.labels.size(), 1u);
  EXPECT_TRUE(a.labels[0].picture.bits == b.labels[0].picture.bits);
  // Equal pictures alone would also pass if both were blank; the count shows that the box, the
  // barcode and the text came out of the recalled form.
  EXPECT_EQ(b.labels[0].elements.size(), 3u);
  ASSERT_FALSE(b.jobs.empty());
  // Set if one of the job's downloads matches in kind, name and module, wherever it stands in the
  // list. Module 2 in the K_Set_Form call appears as 'B' in the report.
  bool stored = false;
  for (const auto& d : b.jobs[0].downloads)
    stored |= d.kind == "form" && d.name == "F1" && d.module == 'B';
  EXPECT_TRUE(stored);
}

// Forms and graphics stay in the printer from one job to the next; clearing a module drops them.
TEST(Forms, StayAcrossJobsUntilTheirModuleIsCleared) {
  // This label ends with an s line, which stores it in module A as ONE, instead of an E line,
  // which would print it.
  const std::string store = "\x02L\r\n1X1100000100010l00500005\r\nsAONE\r\n";
  const std::string recall = "\x02L\r\nrONE\r\nD11\r\n^01\r\nQ0001\r\nE\r\n";
  // One printer serves all three feeds, since its memory is what the test is about; a new printer
  // for each job would have no form to recall.
  preview::Printer printer;
  // Feeds one whole job and finishes it, then joins the labels of both steps, so that a label
  // handed over only at the end is not missed. Finishing a job must leave the stored forms in
  // place.
  auto feed = [&](const std::string& s) {
    preview::FeedResult r = printer.feed(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    preview::FeedResult rest = printer.finish();
    for (auto& l : rest.labels) r.labels.push_back(std::move(l));
    return r;
  };
  feed(store);
  preview::FeedResult r = feed(recall);
  ASSERT_EQ(r.labels.size(), 1u);
  EXPECT_EQ(r.labels[0].elements.size(), 1u);
  // The clear comes before the recall in the same job. The label is still drawn, but without
  // elements, and a warning says why.
  r = feed("\x02qA\r\n" + recall);
  ASSERT_EQ(r.labels.size(), 1u);
  EXPECT_TRUE(r.labels[0].elements.empty());
  ASSERT_FALSE(r.labels[0].warnings.empty());
  EXPECT_NE(r.labels[0].warnings[0].text.find("not stored"), std::string::npos);
}

TEST(Modes, ExclusiveOrMirrorAndDotSize) {
  preview::Profile p;
  // In dots, the numbers in the records are the picture's own coordinates, so the expected ink can
  // be counted without rounding.
  p.unit = preview::Unit::Dots;
  // Two overlapping 20 x 20 squares in exclusive-or: the overlap is white.
  preview::FeedResult r = draw(
      "\x02L\r\nA1\r\nD11\r\n1X1100000000000l00200020\r\n1X1100000000010l00200020\r\n^"
      "01\r\nQ0001\r\nE\r\n",
      p);
  ASSERT_EQ(r.labels.size(), 1u);
  // The squares start at columns 0 and 10, so they share 10 x 20 = 200 dots. Each keeps its other
  // 200 dots, 400 in all; plain overprinting would give 600.
  EXPECT_EQ(inkCount(r.labels[0].picture), 2u * 200u);
  // The mirror line turns the following records about the label's vertical centre line.
  r = draw("\x02L\r\nD11\r\nM\r\n1X1100000000010l00200020\r\n^01\r\nQ0001\r\nE\r\n", p);
  ASSERT_EQ(r.labels.size(), 1u);
  const auto& e = r.labels[0].elements[0];
  // The square covers columns 10 to 29. Mirrored, its left edge lies 10 + 20 = 30 dots from the
  // right edge of the picture.
  EXPECT_EQ(e.box.x, r.labels[0].picture.width - 30);
  // The D line scales placed graphics: a 8 x 2 PCX placed at D22 covers 16 x 4 dots.
  std::string pcx(128, '\0');
  // Bytes 8 and 10 hold the last column, 7, and the last row, 1, both counted from 0, so the
  // picture is 8 x 2. It has one bit a dot, one plane and one byte a row.
  pcx[0] = 0x0A, pcx[1] = 5, pcx[2] = 1, pcx[3] = 1, pcx[8] = 7, pcx[10] = 1, pcx[65] = 1,
  pcx[66] = 1;
  // The length is given because a plain literal would end at its first zero byte. The two bytes
  // are the two rows, and their zero bits are drawn as ink.
  pcx += std::string("\x00\x00", 2);
  r = draw("\x02IAPsq\r" + pcx + "\x02L\r\nD22\r\n1Y1100000000000sq\r\n^01\r\nQ0001\r\nE\r\n", p);
  ASSERT_EQ(r.labels.size(), 1u);
  // All 16 dots of the picture are ink, and doubling both directions makes each of them four: 64.
  EXPECT_EQ(inkCount(r.labels[0].picture), 64u);
}

TEST(Profile, KeysValuesAndRefusals) {
  std::string error;
  // Spaces around the equals sign are optional, as the width line shows, and a line starting with
  // # is skipped.
  auto p = preview::Profile::parse(
      "# a printer\ndpi = 300\nwidth=200\nunit = metric\norigin = top-left\n", &error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->dpi, 300);
  EXPECT_EQ(p->width, 200);
  EXPECT_EQ(p->unit, preview::Unit::Metric);
  EXPECT_EQ(p->origin, preview::Origin::TopLeft);
  struct Bad {
    const char* text;
    const char* error;
  } bad[] = {
      {"dpi = 203\ncolour = red\n", "line 2: unknown key \"colour\""},
      {"\n\ndpi = 204\n", "line 3: dpi must be 203, 300 or 600, not \"204\""},
      {"unit inch\n", "line 1: expected \"key = value\""},
      {"length = 0\n", "line 1: length must be 1 to 9999 hundredths of an inch"},
  };
  for (const Bad& b : bad) {
    EXPECT_FALSE(preview::Profile::parse(b.text, &error)) << b.text;
    EXPECT_EQ(error, b.error);
  }
  // A 2 x 1 inch label at 300 dpi, rows counted from the top.
  const std::string job = "\x02L\r\nD11\r\n1X1100000100010l00100010\r\n^01\r\nQ0001\r\nE\r\n";
  // Width and length are in hundredths of an inch, so 200 x 100 at 300 dpi must give 600 x 300
  // dots.
  preview::Profile small;
  small.dpi = 300;
  small.width = 200;
  small.length = 100;
  small.origin = preview::Origin::TopLeft;
  preview::FeedResult r = draw(job, small);
  ASSERT_EQ(r.labels.size(), 1u);
  EXPECT_EQ(r.labels[0].width, 600);
  EXPECT_EQ(r.labels[0].height, 300);
  // Row 10 hundredths from the top is the line's lower edge: 30 dots.
  EXPECT_EQ(r.labels[0].elements[0].box.y, 30 - 30);
}

TEST(NamePattern, OneNumberOnly) {
  std::string error;
  // A doubled percent sign stands for one in the name and does not count as the number.
  auto p = preview::NamePattern::parse("out/label-%d-100%%.png", &error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->name(7), "out/label-7-100%.png");
  // No number, two numbers, or another conversion beside a valid %d: each is refused, so one %d is
  // both needed and the most allowed.
  for (const char* bad : {"label.png", "a-%d-%d.png", "a-%s-%d.png", "%n%d"})
    EXPECT_FALSE(preview::NamePattern::parse(bad, &error)) << bad;
}

// Bad input: skipped with its byte offset, never fatal, never unbounded.
TEST(BadInput, UnknownCommandsAreReportedOnceWithTheirOffsets) {
  const std::string job =
      "\x02Q\r\n\x02Zsomething\r\n\x02Zmore\r\n\x02L\r\nD11\r\n1X\r\n??\r\n^01\r\nQ0001\r\nE\r\n";
  preview::FeedResult r = draw(job);
  ASSERT_EQ(r.jobs.size(), 1u);
  const auto& j = r.jobs[0];
  // Lines that are not understood are listed with the job, while a known record with missing
  // fields becomes a warning of its label; the two lists are checked separately.
  ASSERT_EQ(j.skipped.size(), 2u) << preview::jobJson(j, true);
  // The STX Q line before it takes four bytes, 0 to 3.
  EXPECT_EQ(j.skipped[0].offset, 4u);  // the first STX Z; the second is not repeated
  EXPECT_EQ(j.skipped[1].offset, job.find("??"));
  ASSERT_EQ(r.labels.size(), 1u);
  ASSERT_EQ(r.labels[0].warnings.size(), 1u);  // the record "1X" with no fields
  EXPECT_EQ(r.labels[0].warnings[0].offset, job.find("1X\r\n"));
}

TEST(BadInput, DownloadsCutShortOrAbsurdAreRefusedWithAReport) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  std::string huge(128, '\0');
  huge[0] = 0x0A, huge[1] = 5, huge[2] = 1, huge[3] = 1, huge[65] = 1;
  huge[8] = huge[9] = huge[10] = huge[11] = '\xFF';  // 65536 x 65536 dots
  // Low byte first, this is 0x2000 = 8192 bytes a row, or 65536 dots at one bit each, which agrees
  // with the width in the header.
  huge[66] = 0, huge[67] = 0x20;                     // 8192 bytes a line
  std::string hugeRows;
  for (int i = 0; i < 20000; ++i) hugeRows += "\xFF\x00";  // runs of 63 bytes
  // The file size field, low byte first, reads 0x10000036, or 268,435,510 bytes, far more than the
  // few that follow before the input ends.
  const std::string bmpHead = std::string("BM\x36\x00\x00\x10", 6) + std::string(4, '\0') + "\x36" +
                              std::string(3, '\0') + "\x28" + std::string(3, '\0') +
                              "\x10\x00\x00\x00" + "\x10\x00\x00\x00" + "\x01\x00\x18\x00";
  // The PCX cut short stops after 60 bytes, inside its 128-byte header. The large font record
  // announces 99,999,999 bytes and sends none, so it must be refused from its header. The glyph
  // record has 20 bytes: 16 of header with both sizes at 65535, and 4 of data.
  std::vector<Case> cases = {
      {"pcx too large", "\x02IAPbig\r" + huge + hugeRows + "\x02L\r\nE\r\n",
       "larger than the preview draws"},
      {"pcx cut short", "\x02IAPcut\r" + huge.substr(0, 60), "cut short"},
      {"bmp past the end", "\x02IABpast\r" + bmpHead + "xyz", "cut short"},
      {"font record too large",
       "\x1b*c100D\x1b)s122W" + std::string(122, '\0') + "\x1b*c65E\x1b(s99999999W", "refused"},
      {"glyph larger than its data",
       "\x1b*c100D\x1b)s26W" + std::string(26, '\0') + "\x1b*c65E\x1b(s20W" +
           std::string("\x04\x00\x0e\x01\x00\x00\x00\x00\x00\x00\xff\xff\xff\xff\x00\x00", 16) +
           "abcd",
       "fewer data bytes"},
      {"unknown format", "\x02IAIimg\r\x01\x02\x03\x02L\r\nE\r\n", "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    preview::FeedResult r = draw(c.bytes);
    ASSERT_FALSE(r.jobs.empty());
    // Errors of all the jobs are joined, so the test does not depend on which job of the input the
    // refusal is reported in.
    std::string all;
    for (const auto& j : r.jobs)
      for (const auto& e : j.errors) all += e.text + "\n";
    EXPECT_NE(all.find(c.error), std::string::npos) << all;
  }
}

TEST(BadInput, RandomBytesAndEveryCutOfARealJob) {
  const std::string job = labelJob([] {
    K_Prn_Text(10, 20, 1, 2, 0, 1, 1, 'N', 0, L"cut");
    K_Bar2d_QR_M(100, 200, 1, 4, 0, 2, 'M', 8, 'A', 'N', 0, L"QR");
    K_Draw_Box('N', 10, 20, 300, 200, 5, 5);
  });
  // Cuts fall at every seventh byte. A shortened job may not be reported as complete with a label
  // in it, except when the cut falls within the last three bytes, where the E that ends the label
  // may already have arrived.
  for (size_t cut = 0; cut < job.size(); cut += 7) {
    preview::FeedResult r = draw(job.substr(0, cut));
    for (const auto& j : r.jobs)
      EXPECT_FALSE(j.complete && !j.labels.empty() && cut < job.size() - 3);
  }
  // The fixed seed makes the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 50; ++round) {
    std::string bytes(4096, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
    // Odd rounds open a label first, so that the random bytes are read as records; even rounds
    // start among the system commands.
    if (round % 2) bytes.insert(0, "\x02L\r\n");
    draw(bytes);  // must neither crash nor hang
  }
}

// A job in pieces of every size draws the same labels as the whole job.
TEST(Stream, PiecesDrawAsTheWhole) {
  const std::string job = labelJob([] {
    K_Prn_Text(10, 20, 1, 2, 0, 1, 1, 'N', 0, L"pieces");
    K_Prn_Barcode(100, 300, 1, 'e', 2, 2, 50, 'N', 0, L"P1");
  });
  const preview::FeedResult whole = draw(job);
  ASSERT_EQ(whole.labels.size(), 1u);
  // A piece of 1 splits every command, record and line end, while the larger sizes cut at changing
  // places within them.
  for (size_t piece : {1u, 2u, 3u, 17u, 1000u}) {
    // A new printer for each piece size, so that nothing carries over from the size before.
    preview::Printer printer;
    std::vector<preview::Label> labels;
    // Finish is not called here, so a label that waited for the end of the job would be missing
    // from the count below.
    for (size_t at = 0; at < job.size(); at += piece) {
      auto r = printer.feed(reinterpret_cast<const uint8_t*>(job.data()) + at,
                            std::min(piece, job.size() - at));
      for (auto& l : r.labels) labels.push_back(std::move(l));
    }
    ASSERT_EQ(labels.size(), 1u) << piece;  // drawn when its end line arrived, before the end
    EXPECT_TRUE(labels[0].picture.bits == whole.labels[0].picture.bits);
  }
}

TEST(Report, JsonIsValidAndNamesEveryElement) {
  const std::string job = labelJob([] {
    // The quote and the backslash have to be escaped in the report; left as they are, they would
    // break the JSON string.
    K_Prn_Text(10, 20, 1, 2, 0, 1, 1, 'N', 0, L"quote \" and \\ back");
    K_Draw_Line('N', 10, 100, 50, 3);
  });
  preview::FeedResult r = draw(job);
  ASSERT_EQ(r.jobs.size(), 1u);
  TempDir dir;
  writeFile(dir.file("r.json"), preview::jobJson(r.jobs[0], true));
  // An independent JSON parser reads the report, so a syntax error leaves no output and the
  // comparison fails. The script prints the elements in report order, which is the order they were
  // drawn in.
  const std::string cmd =
      "/usr/bin/python3 -c \"import json,sys; d=json.load(open(sys.argv[1])); "
      "print(','.join(e['kind']+':'+e['rendering'] for e in d['labels'][0]['elements']))\" " +
      dir.file("r.json");
  // The text is approximated because it uses a resident font; the line is drawn from its numbers
  // and is exact.
  EXPECT_EQ(commandOutput(cmd), "text:approximated,line:exact\n");
}

}  // namespace
}  // namespace kova::test
