// The sample program prints its label to a PORT as well as to a bare path: the same job bytes
// reach a loopback TCP sink as the file.
#include <gtest/gtest.h>

#include <string>

#include "program.h"
#include "support/escape.h"
#include "support/files.h"
#include "support/tcp_sink.h"

namespace kova::test {
namespace {

TEST(KovaSample, TcpPortGetsTheSameJobAsTheFile) {
  TempDir dir;
  const std::string path = dir.file("sample.kova");
  Ran r = sample({path});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string job = readFile(path);
  // The prefix check also proves the file is not empty, so the comparisons below have a real job
  // to compare with.
  ASSERT_EQ(job.rfind("\x02Q\r\n", 0), 0u);
  EXPECT_NE(r.out.find(path + ": " + std::to_string(job.size()) + " bytes\n"), std::string::npos);

  r = sample({"file:" + dir.file("again.kova")});
  EXPECT_EQ(r.status, 0) << r.err;
  // The same path form with the kind written out must give the same bytes as the bare path, so the
  // job may hold nothing that differs from run to run.
  EXPECT_TRUE(readFile(dir.file("again.kova")) == job);

  TcpSink sink;
  r = sample({"tcp:" + sink.address()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("sent to tcp:" + sink.address() + "\n"), std::string::npos) << r.out;
  const auto got = sink.waitConnections(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(escaped(got[0]), escaped(job));
}

TEST(KovaSample, WrongArgumentsExitTwo) {
  // The first case spells out its type because the bare braces after it have none to deduce from.
  // The last case has three arguments where the usage allows two.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"tpc:127.0.0.1"},
                                               {"tcp:127.0.0.1:0"},
                                               {"--out"},
                                               {"a.kova", "logo.bmp", "extra"}}) {
    // Reads the first argument, so each case needs at least one.
    SCOPED_TRACE(args[0]);
    const Ran r = sample(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("usage: kova_sample [PORT [logo.bmp]]"), std::string::npos) << r.err;
  }
  const Ran help = sample({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("tcp:HOST[:PORT]"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace kova::test
