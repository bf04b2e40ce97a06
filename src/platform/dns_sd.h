// DNS-SD over multicast DNS: the query for a service type, the parser of the answers, and the
// resolution of each advertised instance to an IPv4 address and a port.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kova::platform {

// A domain name as its labels, without the empty root label. Labels keep their bytes as sent.
using DnsName = std::vector<std::string>;

// The service type network printers that take raw jobs advertise.
DnsName rawPrintService();

enum DnsType : uint16_t { kDnsA = 1, kDnsPtr = 12, kDnsSrv = 33 };

struct DnsQuestion {
  DnsName name;
  uint16_t type = kDnsPtr;
};

// One query message asking the questions, each of class IN.
std::string buildQuery(uint16_t id, const std::vector<DnsQuestion>& questions);
// A PTR question for the service type, as one query message.
std::string buildPtrQuery(uint16_t id, const DnsName& service);

struct DnsPtr {
  DnsName owner, target;
};
struct DnsSrv {
  DnsName owner, target;
  int port = 0;
};
struct DnsA {
  DnsName owner;
  uint32_t address = 0;  // host order
};

// The records gathered from the answers to one query.
struct DnsRecords {
  // At most this many records of each type are kept, whatever the answers claim to hold.
  static constexpr size_t kMaxEach = 512;
  std::vector<DnsPtr> ptr;
  std::vector<DnsSrv> srv;
  std::vector<DnsA> a;
};

// Reads one DNS response message and adds its PTR, SRV and A records (from the answer,
// authority and additional sections) to `out`. Reading stops at the first record that does not
// fit the message; records read before it are kept. Compression pointers must point backwards,
// so a loop cannot form. Records with a time to live of 0 (withdrawn) are skipped. Returns
// false when the message is not a response at all.
bool parseDnsMessage(const uint8_t* bytes, size_t size, DnsRecords& out);

struct NetPrinter {
  std::string name;     // the instance's own label, UTF-8
  std::string address;  // "a.b.c.d:port", the name that opens it
};

// The instances of `service` that the records resolve completely (PTR, SRV with a port, A of
// the SRV target), each once, sorted by name.
std::vector<NetPrinter> resolvePrinters(const DnsRecords& records, const DnsName& service);

// The questions whose answers would complete the records: the SRV of each instance that has
// none, and the A of each SRV target that has none (at most `limit` questions).
std::vector<DnsQuestion> missingQuestions(const DnsRecords& records, const DnsName& service,
                                          size_t limit);

// Where the query goes and how long answers are collected.
struct DnsSdQuery {
  std::string address = "224.0.0.251";
  int port = 5353;
  // IPv4 address of the interface multicast queries leave by; empty: the system's choice.
  std::string interface;
  int waitMs = 1000;
};

// Sends the query for network printers and collects the answers for query.waitMs. The query
// is repeated at each quarter of the wait, together with questions for the SRV and A records
// that the answers so far left out.
std::vector<NetPrinter> browseNetPrinters(const DnsSdQuery& query);

}  // namespace kova::platform
