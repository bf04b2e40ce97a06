/*
 * Lets a test hand files to the driver and compare what comes out as plain strings. A test writes
 * its input into a TempDir, runs the driver and reads the job or the BMP copy back, the copy as
 * rows of characters. pilDecode gets the same kind of rows from Pillow through runPilCheck, which
 * starts a shell command, so havePil should be asked first.
 */
#include "graphics_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/connection.h"
#include "core/job.h"
#include "graphics/dib.h"

namespace kova::test {

// A fatal failure here makes GoogleTest skip the test body, so no test runs on an unopened driver.
void OpenDriver::SetUp() {
  ASSERT_EQ(core::createPrn(d, 0, u"job"), 0);
}

// Takes the last recorded write as the job, and gives an empty string when nothing was written.
std::string OpenDriver::printedJob() {
  EXPECT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  return r.rec->writes.empty() ? std::string() : r.rec->writes.back().bytes;
}

TempDir::TempDir() {
  // mkdtemp replaces the X characters in place, so this must be a writable array and not a pointer
  // to a literal.
  char pattern[] = "/tmp/kova-graphics-XXXXXX";
  const char* made = mkdtemp(pattern);
  path = made ? made : "/tmp";
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::u16string u16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// Rows are stored bottom up and padded to 4 bytes: a width of 40 gives (71 / 32) * 4 = 8 bytes a
// row. The leftmost dot is the highest bit, and a set bit is taken as white without reading the
// palette.
std::vector<std::string> monoBmpRows(const std::string& bytes) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const int w = static_cast<int>(graphics::le32(p + 18));
  const int h = static_cast<int>(graphics::le32(p + 22));
  const uint32_t offset = graphics::le32(p + 10);
  const uint32_t stride = ((static_cast<uint32_t>(w) + 31) / 32) * 4;
  std::vector<std::string> rows(h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = p + offset + static_cast<size_t>(h - 1 - y) * stride;
    for (int x = 0; x < w; ++x) rows[y] += (row[x / 8] >> (7 - x % 8)) & 1 ? '.' : '#';
  }
  return rows;
}

bool havePil() {
  return std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") == 0;
}

std::string runPilCheck(const std::string& args) {
  const char* data = std::getenv("KOVA_TEST_DATA");
  const std::string script = std::string(data ? data : "tests/data") + "/graphics/pil_check.py";
  const std::string command = "/usr/bin/python3 " + script + " " + args;
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Reads words, not lines: "2 2 #. .#" becomes one picture of two rows, and the loop ends when no
// further pair of sides can be read.
std::vector<Decoded> pilDecode(const std::vector<std::string>& paths) {
  std::string args = "decode";
  for (const auto& p : paths) args += " " + p;
  std::istringstream in(runPilCheck(args));
  std::vector<Decoded> out;
  Decoded one;
  while (in >> one.width >> one.height) {
    one.rows.assign(one.height, "");
    for (auto& row : one.rows) in >> row;
    out.push_back(one);
  }
  return out;
}

}  // namespace kova::test
