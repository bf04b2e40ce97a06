// The one list of codes: every code once, the public names of the header equal to the list, and
// every constant of the list reported somewhere in the library.
#include "codes/codes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "support/files.h"

namespace {

using kova::test::readFile;

const std::filesystem::path kProject = KOVA_PROJECT_DIR;

TEST(Codes, EveryCodeAndNameIsListedOnce) {
  std::set<int> codes;
  std::set<std::string> names;
  for (const kova::CodeInfo& c : kova::kCodes) {
    EXPECT_TRUE(codes.insert(c.code).second) << c.code;
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
    EXPECT_TRUE(c.message || c.text) << c.code << " has neither a message nor a text";
    EXPECT_EQ(kova::findCode(c.code), &c);
  }
  EXPECT_EQ(kova::findCode(0), nullptr);
  EXPECT_EQ(kova::findCode(9999), nullptr);
}

TEST(Codes, PublicNamesOfTheHeaderEqualTheList) {
  const std::string header = readFile((kProject / "include/kova/kova.h").string());
  std::map<std::string, int> declared;
  const std::regex define(R"(#define KOVA_E_(\w+) (\d+))");
  for (auto it = std::sregex_iterator(header.begin(), header.end(), define);
       it != std::sregex_iterator(); ++it)
    declared[(*it)[1]] = std::stoi((*it)[2]);
  std::map<std::string, int> listed;
  for (const kova::CodeInfo& c : kova::kCodes) listed[c.name] = c.code;
  EXPECT_EQ(declared, listed);
  EXPECT_NE(header.find("#define KOVA_OK 0"), std::string::npos);
}

TEST(Codes, EveryConstantOfTheListIsReported) {
  const std::string list = readFile((kProject / "src/codes/codes.h").string());
  std::string code;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kProject / "src")) {
    if (!entry.is_regular_file() || entry.path().filename() == "codes.h") continue;
    const auto ext = entry.path().extension();
    if (ext == ".cpp" || ext == ".h") code += readFile(entry.path().string());
  }
  const std::regex constant(R"(inline constexpr Failure (k\w+)(\[\d+\])? =)");
  // Codes whose causes cannot happen here (brushes, pens and a 44-byte header cannot fail to be
  // had): listed for their numbers, never reported.
  const std::set<std::string> neverReported = {"kPatternBrush", "kPatternPen", "kBmpHeaderMemory"};
  int constants = 0;
  for (auto it = std::sregex_iterator(list.begin(), list.end(), constant);
       it != std::sregex_iterator(); ++it, ++constants) {
    const std::string name = (*it)[1];
    if (neverReported.count(name)) continue;
    EXPECT_TRUE(std::regex_search(code, std::regex("err::" + name + "\\b")))
        << name << " is unused";
  }
  EXPECT_GT(constants, 100);
}

}  // namespace
