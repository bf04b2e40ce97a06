/*
 * Finds network printers by asking for a service over multicast DNS and joining the records that
 * come back. browseNetPrinters drives the search: it sends queries in rounds, and parseDnsMessage
 * adds what each message holds to one shared DnsRecords. missingQuestions looks through that set
 * for gaps to ask about in the next round. After the wait, resolvePrinters follows each chain from
 * PTR to SRV to A and lists only the complete ones. Input from the network is bounds-checked
 * before it is read, and the record lists are capped.
 */
#include "platform/dns_sd.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/dns_socket.h"

namespace kova::platform {

namespace {

constexpr uint16_t kClassIn = 1;
constexpr size_t kHeaderSize = 12;
constexpr size_t kMaxNameBytes = 255;
constexpr size_t kMaxLabelBytes = 63;
// The largest multicast DNS message.
constexpr size_t kMaxMessage = 9000;
// At most this many printers are listed.
constexpr size_t kMaxPrinters = 64;
// The query is sent again at each of these parts of the wait.
constexpr int kRounds = 4;
// A follow-up query asks at most this many questions, so that it stays small.
constexpr size_t kMaxFollowUps = 16;

// DNS numbers are sent with the high byte first, so they are put together byte by byte, whatever
// the host's own order.
uint16_t read16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
uint32_t read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}
void put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v & 0xFF);
}

// Reads the name at `off`; on success `off` is just past the name where it stands in the
// message. A compression pointer must point before the labels read so far, which ends every
// chain; the name may not exceed 255 bytes in its uncompressed form.
bool readName(const uint8_t* m, size_t n, size_t& off, DnsName& out) {
  out.clear();
  size_t pos = off;
  size_t lowest = off;
  // Starts at 1 for the closing zero byte, which counts towards the 255.
  size_t total = 1;
  bool jumped = false;
  for (;;) {
    if (pos >= n) return false;
    uint8_t len = m[pos];
    if ((len & 0xC0) == 0xC0) {
      if (pos + 1 >= n) return false;
      size_t target = static_cast<size_t>(len & 0x3F) << 8 | m[pos + 1];
      // lowest falls with each jump, so the targets strictly decrease and the jumps must run out.
      if (target >= lowest) return false;
      // Only the first jump sets off, since the bytes in the message end at that pointer. A name
      // at 40 with one 3-letter label and then a pointer to 12 leaves off at 46, however far the
      // labels at 12 run.
      if (!jumped) off = pos + 2;
      jumped = true;
      pos = lowest = target;
      continue;
    }
    if (len > kMaxLabelBytes) return false;  // the reserved label types
    if (len == 0) {
      if (!jumped) off = pos + 1;
      return true;
    }
    if (pos + 1 + len > n) return false;
    total += len + 1u;
    if (total > kMaxNameBytes) return false;
    out.emplace_back(reinterpret_cast<const char*>(m + pos + 1), len);
    pos += 1u + len;
  }
}

// Only ASCII letters are compared without regard to case, as DNS does; other bytes, such as those
// of UTF-8 names, must match exactly.
bool sameLabel(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return false;
  }
  return true;
}

bool sameName(const DnsName& a, const DnsName& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameLabel);
}

// True when `name` is one label followed by `service`: an instance of the service.
bool isInstanceOf(const DnsName& name, const DnsName& service) {
  // The instance's own name is a single label, so a dot inside it does not upset the count.
  return name.size() == service.size() + 1 &&
         std::equal(service.begin(), service.end(), name.begin() + 1, sameLabel);
}

// "a.b.c.d:port" of an address in host order.
std::string addressText(uint32_t address, int port) {
  std::string text;
  // The shifts 24, 16, 8 and 0 take the highest byte first; the last one adds the colon before the
  // port.
  for (int shift = 24; shift >= 0; shift -= 8) {
    text += std::to_string((address >> shift) & 0xFF);
    text += shift ? '.' : ':';
  }
  return text + std::to_string(port);
}

template <typename T>
void keep(std::vector<T>& list, T&& record) {
  // A full list drops further records silently, which bounds the memory a flood of answers can
  // take.
  if (list.size() < DnsRecords::kMaxEach) list.push_back(std::move(record));
}

}  // namespace

DnsName rawPrintService() {
  return {"_pdl-datastream", "_tcp", "local"};
}

// The labels must not be empty, because a zero length byte ends the name.
std::string buildQuery(uint16_t id, const std::vector<DnsQuestion>& questions) {
  std::string q;
  put16(q, id);
  put16(q, 0);  // a standard query
  put16(q, static_cast<uint16_t>(questions.size()));
  put16(q, 0);
  put16(q, 0);
  put16(q, 0);
  for (const DnsQuestion& question : questions) {
    for (const std::string& label : question.name) {
      // A length above 63 would set the top bits that mark a compression pointer, so the length
      // and the text are both cut to 63 bytes.
      q += static_cast<char>(std::min(label.size(), kMaxLabelBytes));
      q.append(label, 0, kMaxLabelBytes);
    }
    q += '\0';
    put16(q, question.type);
    put16(q, kClassIn);
  }
  return q;
}

std::string buildPtrQuery(uint16_t id, const DnsName& service) {
  return buildQuery(id, {{service, kDnsPtr}});
}

bool parseDnsMessage(const uint8_t* m, size_t n, DnsRecords& out) {
  if (!m || n < kHeaderSize) return false;
  uint16_t flags = read16(m + 2);
  // The top bit marks a response and the four opcode bits must be 0: 0x8400 passes, while a query
  // with flags 0 is turned away. The message id is not compared.
  if (!(flags & 0x8000) || ((flags >> 11) & 0xF) != 0) return false;
  uint32_t questions = read16(m + 4);
  // Three 16-bit counts can add up to 196605, hence the 32-bit sum. The three sections share one
  // record format, so one loop reads them.
  uint32_t records = static_cast<uint32_t>(read16(m + 6)) + read16(m + 8) + read16(m + 10);
  size_t off = kHeaderSize;
  DnsName name;
  for (uint32_t i = 0; i < questions; ++i) {
    if (!readName(m, n, off, name) || off + 4 > n) return true;
    // Steps over the question's type and class; questions are read only to find where the records
    // begin.
    off += 4;
  }
  DnsName target;
  for (uint32_t i = 0; i < records; ++i) {
    if (!readName(m, n, off, name) || off + 10 > n) return true;
    uint16_t type = read16(m + off);
    uint16_t cls = read16(m + off + 2) & 0x7FFF;  // the top bit is the cache-flush flag
    uint32_t ttl = read32(m + off + 4);
    size_t rdlen = read16(m + off + 8);
    off += 10;
    if (off + rdlen > n) return true;
    size_t rdata = off;
    size_t end = off + rdlen;
    // off moves to the next record before the data is looked at, so a skipped or unknown record
    // cannot upset the position.
    off = end;
    if (cls != kClassIn || ttl == 0) continue;
    if (type == kDnsPtr) {
      size_t at = rdata;
      // Reading is bounded by the record's end and not the message's, so a name cannot run into
      // the next record. Pointers still reach earlier names because offsets count from the
      // message's start.
      if (readName(m, end, at, target)) keep(out.ptr, DnsPtr{name, target});
    } else if (type == kDnsSrv && rdlen >= 7) {
      size_t at = rdata + 6;
      // An SRV record holds priority, weight and port in two bytes each, then the target: the port
      // is at 4 and the name at 6. The minimum length of 7 leaves at least one byte for the name.
      int port = read16(m + rdata + 4);
      if (readName(m, end, at, target)) keep(out.srv, DnsSrv{name, target, port});
    } else if (type == kDnsA && rdlen == 4) {
      keep(out.a, DnsA{name, read32(m + rdata)});
    }
  }
  return true;
}

std::vector<NetPrinter> resolvePrinters(const DnsRecords& records, const DnsName& service) {
  // These point into records, which must stay unchanged while they are in use.
  std::vector<const DnsName*> instances;
  for (const DnsPtr& p : records.ptr) {
    if (!sameName(p.owner, service) || !isInstanceOf(p.target, service)) continue;
    bool seen = std::any_of(instances.begin(), instances.end(),
                            [&](const DnsName* i) { return sameName(*i, p.target); });
    if (!seen) instances.push_back(&p.target);
  }
  std::vector<NetPrinter> printers;
  for (const DnsName* instance : instances) {
    // The cap works in the order the records arrived, before sorting, so it does not favour names
    // early in the alphabet.
    if (printers.size() >= kMaxPrinters) break;
    auto srv = std::find_if(records.srv.begin(), records.srv.end(), [&](const DnsSrv& s) {
      // An SRV with port 0 is passed over, so a later one for the same instance can still serve.
      return s.port != 0 && sameName(s.owner, *instance);
    });
    if (srv == records.srv.end()) continue;
    auto a = std::find_if(records.a.begin(), records.a.end(),
                          [&](const DnsA& r) { return sameName(r.owner, srv->target); });
    if (a == records.a.end()) continue;
    // The first label of the instance is the name shown to the user.
    printers.push_back(NetPrinter{instance->front(), addressText(a->address, srv->port)});
  }
  std::sort(printers.begin(), printers.end(),
            [](const NetPrinter& x, const NetPrinter& y) { return x.name < y.name; });
  return printers;
}

std::vector<DnsQuestion> missingQuestions(const DnsRecords& records, const DnsName& service,
                                          size_t limit) {
  std::vector<DnsQuestion> questions;
  auto ask = [&](const DnsName& name, uint16_t type) {
    // Two instances on the same host lead to the same A question, which is asked once.
    bool asked = std::any_of(questions.begin(), questions.end(), [&](const DnsQuestion& q) {
      return q.type == type && sameName(q.name, name);
    });
    if (!asked && questions.size() < limit) questions.push_back({name, type});
  };
  for (const DnsPtr& p : records.ptr) {
    if (!sameName(p.owner, service) || !isInstanceOf(p.target, service)) continue;
    auto srv = std::find_if(records.srv.begin(), records.srv.end(),
                            [&](const DnsSrv& s) { return sameName(s.owner, p.target); });
    if (srv == records.srv.end()) {
      ask(p.target, kDnsSrv);
    } else if (std::none_of(records.a.begin(), records.a.end(),
                            [&](const DnsA& r) { return sameName(r.owner, srv->target); })) {
      ask(srv->target, kDnsA);
    }
  }
  return questions;
}

// Blocks for about query.waitMs. A wait of 0 or less sends nothing and gives an empty list.
std::vector<NetPrinter> browseNetPrinters(const DnsSdQuery& query) {
  QuerySocket socket;
  if (!socket.open(query.address, query.port, query.interface)) return {};

  const DnsName service = rawPrintService();
  const uint16_t id = static_cast<uint16_t>(monotonicMs() & 0xFFFF);
  const std::string ptrQuery = buildPtrQuery(id, service);
  DnsRecords records;
  std::vector<uint8_t> message(kMaxMessage);
  const int wait = std::max(query.waitMs, 0);
  const int64_t start = monotonicMs();
  const int64_t deadline = start + wait;
  int round = 0;
  for (;;) {
    int64_t now = monotonicMs();
    if (now >= deadline) break;
    // With a wait of 1000 ms the rounds fall at 0, 250, 500 and 750 ms. Rounds that are overdue go
    // out one after another, because the loop continues without receiving.
    int64_t nextRound = start + static_cast<int64_t>(wait) * round / kRounds;
    if (round < kRounds && now >= nextRound) {
      socket.send(ptrQuery);
      // Empty in the first round, when no records have come in yet.
      std::vector<DnsQuestion> missing = missingQuestions(records, service, kMaxFollowUps);
      if (!missing.empty()) socket.send(buildQuery(id, missing));
      ++round;
      continue;
    }
    // Waiting stops at the next round or, after the last one, at the deadline, so a quiet network
    // does not delay the repeats.
    int64_t until =
        round < kRounds ? start + static_cast<int64_t>(wait) * round / kRounds : deadline;
    // One message a wake-up, so that a flood of answers cannot hold the search past its end.
    long got = socket.receive(message.data(), message.size(),
                              static_cast<int>(std::max<int64_t>(0, until - now)));
    // An error ends the collecting early, but the records gathered so far are still resolved.
    if (got < 0) break;
    if (got > 0) parseDnsMessage(message.data(), static_cast<size_t>(got), records);
  }
  return resolvePrinters(records, service);
}

}  // namespace kova::platform
