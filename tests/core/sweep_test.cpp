// Every function of the core called with boundary values in every argument, null texts
// included, on an open and on a closed connection: nothing crashes (the tests run under the
// address and undefined-behaviour sanitizers), every result is a known code, and a refused
// call leaves the buffers as they were.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>

#include "core/connection.h"
#include "core/job.h"
#include "core/session.h"
#include "core/version.h"
#include "support/escape.h"

namespace kova {
namespace {

using test::RecordingDriver;

const int kValues[] = {INT_MIN, -100000, -2, -1, 0,   1,   2,    3,    4,     7,     9,      10,
                       13,      15,      16, 99, 100, 999, 1000, 9999, 10000, 65535, INT_MAX};

struct Fn {
  const char* name;
  int arity;
  std::function<int(Driver&, const int*)> call;
  std::set<int> codes;  // results other than 0 that the function may give
};

std::vector<Fn> functions() {
  return {
      {"printOut",
       5,
       [](Driver& d, const int* a) { return core::printOut(d, a[0], a[1], a[2], a[3], a[4]); },
       {2301, 3080, 3081}},
      {"printOutMorvell form",
       7,
       [](Driver& d, const int* a) {
         return core::printOutMorvell(d, a[0], a[1], a[2], a[3], a[4], a[5], a[6], "NAME", a[0]);
       },
       {2321, 2400, 3080, 3081}},
      {"printOutMorvell null name",
       3,
       [](Driver& d, const int* a) {
         return core::printOutMorvell(d, 0, a[0], a[1], a[2], 1, 1, 1, nullptr, 0);
       },
       {2321, 3080, 3081}},
      {"setPrncomportPC",
       7,
       [](Driver& d, const int* a) {
         return core::setPrncomportPC(d, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
       },
       {2601, 3080}},
      {"setProcessDlg",
       1,
       [](Driver& d, const int* a) { return core::setProcessDlg(d, a[0]); },
       {3080}},
      {"setDebugDialog",
       1,
       [](Driver& d, const int* a) { return core::setDebugDialog(d, a[0]); },
       {2685}},
      {"setCodePage",
       1,
       [](Driver& d, const int* a) { return core::setCodePage(d, a[0]); },
       {3082}},
  };
}

TEST(Sweep, BoundaryValuesInEveryArgument) {
  const int valid[7] = {1, 1, 1, 1, 1, 1, 1};
  for (const Fn& fn : functions()) {
    for (bool open : {true, false}) {
      RecordingDriver t;
      if (open) {
        ASSERT_EQ(core::createPrn(t.d, 0, u"p"), 0);
      }
      for (int pos = 0; pos < fn.arity; ++pos) {
        for (int v : kValues) {
          int args[7];
          std::copy(std::begin(valid), std::end(valid), args);
          args[pos] = v;
          const std::string send(t.d.send_buf.view());
          const std::string set(t.d.set_buf.view());
          int rc = fn.call(t.d, args);
          EXPECT_TRUE(rc == 0 || fn.codes.count(rc))
              << fn.name << " argument " << pos << " = " << v << " gave " << rc;
          if (rc != 0) {
            EXPECT_EQ(t.d.send_buf.view(), send) << fn.name << " " << pos << " " << v;
            EXPECT_EQ(t.d.set_buf.view(), set) << fn.name << " " << pos << " " << v;
          }
        }
      }
      core::setDebugDialog(t.d, 0);
    }
  }
}

// The functions whose every result is known from the argument alone.
TEST(Sweep, ExactResultsOfEveryValue) {
  for (bool open : {true, false}) {
    RecordingDriver t;
    test::Messages m;
    m.attach(t.d);
    if (open) {
      ASSERT_EQ(core::createPrn(t.d, 0, u"p"), 0);
    }
    for (int v : kValues) {
      const bool zeroOrOne = v == 0 || v == 1;
      // Modules 0 to 2 queue their command; another value is refused with itself.
      const std::string send(t.d.send_buf.view());
      const int cleared = core::clearMemoryEx(t.d, v);
      if (!open) {
        EXPECT_EQ(cleared, 3080) << v;
      } else if (v >= 0 && v <= 2) {
        EXPECT_EQ(cleared, 0) << v;
      } else {
        EXPECT_EQ(cleared, v);
        EXPECT_EQ(t.d.send_buf.view(), send) << v;
      }
      // The version answers only 0 and 1, open or not.
      EXPECT_EQ(core::getDllVersionA(t.d, v), zeroOrOne ? 403 : 0) << v;
      const wchar_t* text = core::getDllVersion(t.d, v);
      if (zeroOrOne) {
        ASSERT_NE(text, nullptr) << v;
        EXPECT_EQ(std::wstring(text), L"Version: 4.03 QZ");
      } else {
        EXPECT_EQ(text, nullptr) << v;
      }
    }
  }
}

TEST(Sweep, OpeningWithEveryKindAndStrangeNames) {
  const char16_t lone[] = {0xFFFF, 0xD800, 0};
  const char16_t* names[] = {nullptr, u"", u"x", lone, u"a:b:c:d", u"[::1]:0"};
  for (int kind : kValues) {
    for (const char16_t* name : names) {
      RecordingDriver t;
      // The recording port opens every name; only the selection is judged.
      const bool accepted = (kind >= 0 && kind <= 6) || (kind >= 10 && kind <= 13);
      int rc = core::createPrn(t.d, kind, name);
      EXPECT_EQ(rc, accepted ? 0 : 2041) << kind;
      rc = core::createPort(t.d, kind, kind, name);
      EXPECT_EQ(rc, 0) << kind;
      core::closePrn(t.d);
    }
  }
  // The real ports refuse what they cannot open, with their own codes. (Names that would
  // make files in the working folder are left out.)
  for (const char16_t* name : names) {
    for (int kind : {0, 1, 4, 10, 11, 12, 13}) {
      if ((kind == 0 || kind == 4) && name && *name) continue;
      Driver d;
      int rc = core::createPrn(d, kind, name);
      EXPECT_TRUE(rc >= 1001 && rc <= 1007) << kind << " gave " << rc;
      core::closePrn(d);
    }
  }
}

}  // namespace
}  // namespace kova
