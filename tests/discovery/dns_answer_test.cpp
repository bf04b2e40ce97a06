// The DNS answer parser and the resolution of instances: well-formed answers as a responder
// sends them, and malformed or hostile ones that must be ignored without harm.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/dns_sd.h"

namespace kova::platform {
namespace {

// Builds messages byte by byte, in the order written.
struct Msg {
  std::string b;
  Msg& u8(int v) {
    b += static_cast<char>(v);
    return *this;
  }
  Msg& u16(int v) { return u8(v >> 8).u8(v & 0xFF); }
  Msg& u32(uint32_t v) { return u16(static_cast<int>(v >> 16)).u16(static_cast<int>(v & 0xFFFF)); }
  Msg& raw(const std::string& s) {
    b += s;
    return *this;
  }
  Msg& label(const std::string& s) { return u8(static_cast<int>(s.size())).raw(s); }
  Msg& ptr(int offset) { return u16(0xC000 | offset); }
  size_t at() const { return b.size(); }
  // A response header: id 0, flags QR|AA, then the counts.
  Msg& response(int qd, int an, int ns, int ar) {
    return u16(0).u16(0x8400).u16(qd).u16(an).u16(ns).u16(ar);
  }
};

DnsRecords parse(const std::string& m) {
  DnsRecords r;
  parseDnsMessage(reinterpret_cast<const uint8_t*>(m.data()), m.size(), r);
  return r;
}

// One complete answer: PTR for "Shop Printer", its SRV (port 9100 at host "shop.local") and A
// (192.168.7.20), names compressed against the question as responders do.
std::string completeAnswer(int ttl = 4500) {
  Msg m;
  m.response(1, 1, 0, 2);
  size_t service = m.at();  // 12
  m.label("_pdl-datastream").label("_tcp").label("local").u8(0).u16(12).u16(1);
  m.ptr(static_cast<int>(service)).u16(12).u16(0x0001).u32(ttl);
  size_t rdlenAt = m.at();
  m.u16(0);
  size_t instance = m.at();
  m.label("Shop Printer").ptr(static_cast<int>(service));
  m.b[rdlenAt + 1] = static_cast<char>(m.at() - instance);
  m.ptr(static_cast<int>(instance)).u16(33).u16(0x8001).u32(120);
  m.u16(6 + 1 + 4 + 2).u16(0).u16(0).u16(9100);
  size_t host = m.at();
  m.label("shop").ptr(static_cast<int>(service + 1 + 15 + 1 + 4));  // "shop" + "local"
  m.ptr(static_cast<int>(host)).u16(1).u16(0x8001).u32(120).u16(4).u8(192).u8(168).u8(7).u8(20);
  return m.b;
}

TEST(DnsAnswer, ResolvesACompleteAnswer) {
  DnsRecords r = parse(completeAnswer());
  ASSERT_EQ(r.ptr.size(), 1u);
  ASSERT_EQ(r.srv.size(), 1u);
  ASSERT_EQ(r.a.size(), 1u);
  EXPECT_EQ(r.srv[0].target, (DnsName{"shop", "local"}));
  auto printers = resolvePrinters(r, rawPrintService());
  ASSERT_EQ(printers.size(), 1u);
  EXPECT_EQ(printers[0].name, "Shop Printer");
  EXPECT_EQ(printers[0].address, "192.168.7.20:9100");
}

TEST(DnsAnswer, WithdrawnRecordsAndOtherServicesAreNotListed) {
  EXPECT_TRUE(resolvePrinters(parse(completeAnswer(0)), rawPrintService()).empty());
  DnsName other{"_ipp", "_tcp", "local"};
  EXPECT_TRUE(resolvePrinters(parse(completeAnswer()), other).empty());
}

TEST(DnsAnswer, QueriesAreNotAnswers) {
  std::string q = buildPtrQuery(7, rawPrintService());
  EXPECT_EQ(q, std::string("\x00\x07\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00", 12) +
                   "\x0f_pdl-datastream\x04_tcp\x05local" + std::string("\x00\x00\x0c\x00\x01", 5));
  DnsRecords r;
  EXPECT_FALSE(parseDnsMessage(reinterpret_cast<const uint8_t*>(q.data()), q.size(), r));
  EXPECT_FALSE(parseDnsMessage(nullptr, 0, r));
}

// Each hostile message is read without harm and yields no printer; the records before the
// fault are kept.
TEST(DnsAnswer, HostileMessagesAreIgnored) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string good = completeAnswer();
  std::vector<Case> cases;
  // A pointer to itself, and two pointers to each other.
  cases.push_back({"self loop", Msg().response(0, 1, 0, 0).ptr(12).u16(12).u16(1).u32(9).u16(0).b});
  cases.push_back(
      {"mutual loop",
       Msg().response(0, 1, 0, 0).ptr(14).ptr(12).u16(1).u16(1).u32(9).u16(4).u32(1).b});
  // A forward pointer, past the end.
  cases.push_back({"forward pointer",
                   Msg().response(0, 1, 0, 0).ptr(400).u16(1).u16(1).u32(9).u16(4).u32(1).b});
  // A label that runs past the end, a record data length past the end.
  cases.push_back({"label past end", Msg().response(0, 1, 0, 0).u8(60).raw("abc").b});
  cases.push_back({"rdata past end",
                   Msg().response(0, 1, 0, 0).u8(0).u16(12).u16(1).u32(9).u16(5000).raw("xy").b});
  // Counts far beyond what the message holds.
  cases.push_back({"huge counts", Msg().response(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF).b});
  // The reserved label types 0x40 and 0x80.
  cases.push_back({"reserved label", Msg().response(0, 1, 0, 0).u8(0x41).raw("a").b});
  // A name longer than 255 bytes.
  Msg longName;
  longName.response(0, 1, 0, 0);
  for (int i = 0; i < 6; ++i) longName.label(std::string(50, 'x'));
  longName.u8(0).u16(1).u16(1).u32(9).u16(4).u32(1);
  cases.push_back({"long name", longName.b});
  // A complete answer cut at every length.
  for (size_t n = 0; n < good.size(); ++n) cases.push_back({"truncated", good.substr(0, n)});
  for (const Case& c : cases) {
    DnsRecords r = parse(c.bytes);
    EXPECT_TRUE(resolvePrinters(r, rawPrintService()).empty()) << c.what;
  }
}

TEST(DnsAnswer, RecordsAreKeptUpToTheLimit) {
  Msg m;
  const int count = static_cast<int>(DnsRecords::kMaxEach) + 100;
  m.response(0, count, 0, 0);
  m.label("h").u8(0).u16(1).u16(1).u32(9).u16(4).u32(1);
  for (int i = 1; i < count; ++i) m.ptr(12).u16(1).u16(1).u32(9).u16(4).u32(1);
  DnsRecords r = parse(m.b);
  EXPECT_EQ(r.a.size(), DnsRecords::kMaxEach);
}

TEST(DnsAnswer, InstancesAreListedOnceSortedByName) {
  DnsRecords r;
  DnsName service = rawPrintService();
  auto instance = [&](const std::string& name) {
    DnsName n = service;
    n.insert(n.begin(), name);
    return n;
  };
  r.ptr = {{service, instance("b")},
           {service, instance("A")},
           {service, instance("b")},
           {service, instance("c")}};
  r.srv = {{instance("A"), {"ha", "local"}, 1},
           {instance("B"), {"hb", "local"}, 2},
           {instance("c"), {"hc", "local"}, 0}};  // port 0: no service
  r.a = {{{"HA", "local"}, 0x0A000001}, {{"hb", "local"}, 0x0A000002}, {{"hc", "local"}, 3}};
  auto printers = resolvePrinters(r, service);
  ASSERT_EQ(printers.size(), 2u);
  EXPECT_EQ(printers[0].name, "A");
  EXPECT_EQ(printers[0].address, "10.0.0.1:1");
  EXPECT_EQ(printers[1].name, "b");
  EXPECT_EQ(printers[1].address, "10.0.0.2:2");
}

TEST(DnsAnswer, AsksForWhatTheAnswersLeftOut) {
  DnsName service = rawPrintService();
  DnsName one = service, two = service;
  one.insert(one.begin(), "one");
  two.insert(two.begin(), "two");
  DnsRecords r;
  r.ptr = {{service, one}, {service, two}, {service, two}};
  r.srv = {{two, {"host2", "local"}, 9100}};
  auto asked = missingQuestions(r, service, 16);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].name, one);
  EXPECT_EQ(asked[0].type, kDnsSrv);
  EXPECT_EQ(asked[1].name, (DnsName{"host2", "local"}));
  EXPECT_EQ(asked[1].type, kDnsA);
  EXPECT_EQ(missingQuestions(r, service, 1).size(), 1u);
}

// A responder on a loopback port that answers each question alone, as some printers do:
// the PTR question with the PTR only, SRV and A questions with that record.
class SparseResponder {
 public:
  SparseResponder() {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  ~SparseResponder() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  int port() const { return port_; }

 private:
  // The questions of a query as this library writes them (no compression).
  static std::vector<DnsQuestion> questions(const uint8_t* m, size_t n) {
    std::vector<DnsQuestion> out;
    if (n < 12) return out;
    size_t count = m[4] << 8 | m[5], off = 12;
    for (size_t i = 0; i < count; ++i) {
      DnsQuestion q;
      while (off < n && m[off] != 0) {
        size_t len = m[off];
        q.name.emplace_back(reinterpret_cast<const char*>(m + off + 1), len);
        off += 1 + len;
      }
      if (off + 5 > n) break;
      q.type = static_cast<uint16_t>(m[off + 1] << 8 | m[off + 2]);
      off += 5;
      out.push_back(q);
    }
    return out;
  }
  static Msg& name(Msg& m, const DnsName& n) {
    for (const auto& l : n) m.label(l);
    return m.u8(0);
  }
  void run() {
    const DnsName service = rawPrintService();
    DnsName instance = service;
    instance.insert(instance.begin(), "Sparse");
    const DnsName host{"sparse", "local"};
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      uint8_t buf[1500];
      sockaddr_in from{};
      socklen_t len = sizeof from;
      ssize_t got = recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (got <= 0) continue;
      for (const DnsQuestion& q : questions(buf, static_cast<size_t>(got))) {
        Msg m;
        m.response(0, 1, 0, 0);
        if (q.type == kDnsPtr) {
          Msg d;
          name(d, instance);
          name(m, service).u16(kDnsPtr).u16(1).u32(120).u16(static_cast<int>(d.b.size())).raw(d.b);
        } else if (q.type == kDnsSrv) {
          Msg d;
          d.u16(0).u16(0).u16(9101);
          name(d, host);
          name(m, instance).u16(kDnsSrv).u16(1).u32(120).u16(static_cast<int>(d.b.size())).raw(d.b);
        } else {
          name(m, host).u16(kDnsA).u16(1).u32(120).u16(4).u8(127).u8(0).u8(0).u8(9);
        }
        sendto(fd_, m.b.data(), m.b.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
      }
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(DnsBrowse, FollowUpQuestionsCompleteSparseAnswers) {
  SparseResponder responder;
  DnsSdQuery q;
  q.address = "127.0.0.1";
  q.port = responder.port();
  q.waitMs = 600;
  auto printers = browseNetPrinters(q);
  ASSERT_EQ(printers.size(), 1u);
  EXPECT_EQ(printers[0].name, "Sparse");
  EXPECT_EQ(printers[0].address, "127.0.0.9:9101");
}

}  // namespace
}  // namespace kova::platform
