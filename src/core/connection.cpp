/*
 * Opens, configures and closes the printer connection held in the driver. Both ways of opening
 * follow one order: forget the earlier connection's state, set the connect limit, prepare the
 * buffers with their opening commands, open the channel, then hand over the write timeouts.
 * Closing shuts the channel before it releases the buffers and notifies the components. The
 * remaining functions check their arguments before they change a setting or call the port.
 */
#include "core/connection.h"

#include "codes/codes.h"
#include "core/append.h"
#include "core/checks.h"
#include "core/commands.h"
#include "platform/open_failure.h"
#include "platform/unicode.h"

namespace kova::core {

namespace {

// Two separate ranges: 7, 8 and 9 lie between them and are refused.
bool selectionAccepted(int selection) {
  return inRange(selection, 0, 6) || inRange(selection, 10, 14);
}

// The first step of an open: forget the state of an earlier connection.
void clearConnectionState(Driver& d) {
  // set_buf is not touched here because prepareBuffers replaces it. Clearing the other fixed
  // buffers also works before the first open, as truncating an unallocated buffer does nothing.
  d.job_number = 0;
  d.label_printed = 0;
  d.openComponents();
  d.send_buf.release();
  d.graph_buf.release();
  d.after_buf.clear();
  d.command_buf.clear();
}

// The fixed buffers, fresh and zero-filled, then the opening commands.
int prepareBuffers(Driver& d, const wchar_t* caption) {
  // allocate drops the old block and resets the length, so nothing from an earlier connection
  // survives. set_buf and after_buf report the same failure.
  if (!d.command_buf.allocate()) return d.fail(err::kCommandBufAlloc, caption);
  if (!d.set_buf.allocate()) return d.fail(err::kSetBufAlloc, caption);
  if (!d.after_buf.allocate()) return d.fail(err::kSetBufAlloc, caption);
  if (int rc = AppendToSend(d, cmd::kOpenQueue)) return rc;
  if (!d.set_buf.put(cmd::kLabelHead)) return d.fail(err::kBufferFull, caption);
  // Taken after the queue command, so that going back to this mark keeps it. send_buf was released
  // earlier in the open, which makes the mark 4, the length of STX, Q, CR and LF.
  d.label_start = d.send_buf.mark();
  return 0;
}

// Joins the code the port returned with the shared open-failure message, so the caller still sees
// the port's own code.
int portOpenFailed(Driver& d, int code, const wchar_t* caption) {
  d.explain(platform::takeOpenFailure());
  return d.fail(Failure{code, err::kPortOpenFailed}, caption);
}

// The values handed to ChanSetTimeouts after every open: the longest single wait inside a
// write, then the no-progress limit of a write, in milliseconds.
void setTimeouts(Driver& d) {
  d.ports.ChanSetTimeouts(0, 0, 0, 1000, d.write_ms);
}

// The connect limit, set before every open.
void setConnectLimit(Driver& d) {
  d.ports.opener().setConnectTimeoutMs(d.connect_ms);
}

}  // namespace

int createPrn(Driver& d, int selection, const char16_t* name) {
  clearConnectionState(d);
  // Stored before it is checked, so a refused selection is remembered too. The refusal itself
  // comes before any buffer is allocated or the port is tried.
  d.port_selection = selection;
  setConnectLimit(d);
  if (!selectionAccepted(selection)) {
    d.explain("selection is " + std::to_string(selection) + "; valid: 0 to 6 or 10 to 14");
    return d.fail(err::kSelection, caption::kCreatePrn);
  }
  if (int rc = prepareBuffers(d, caption::kCreatePrn)) return rc;
  if (int rc = d.ports.ChanOpen(selection, platform::view16(name)))
    return portOpenFailed(d, rc, caption::kCreatePrn);
  setTimeouts(d);
  return 0;
}

int createPort(Driver& d, int type, int value, const char16_t* name) {
  // Port types: the kind handed to ChanOpen, and the selection remembered for the mode flag.
  struct PortType {
    // Types 1 and 2 hold -1 here because they open with the caller's value instead.
    int kind;
    int selection;
    // Whether a failed open is returned to the caller: for types 0 and 1 it is not, and the call
    // goes on to return 0.
    bool reported;
  };
  static constexpr PortType kTypes[7] = {
      {0, 1, false}, {-1, 1, false}, {-1, 4, true}, {10, 1, true},
      {11, 1, true}, {13, 1, true},  {12, 1, true},
  };
  clearConnectionState(d);
  setConnectLimit(d);
  const bool known = inRange(type, 0, 6);
  // The range test also guards the table index. Type 5, for example, opens kind 13 and remembers
  // selection 1.
  if (known) d.port_selection = kTypes[type].selection;
  if (int rc = prepareBuffers(d, caption::kCreatePort)) return rc;
  if (known) {
    const PortType& t = kTypes[type];
    int rc = type == 1   ? d.ports.ChanOpenAlt(value)
             : type == 2 ? d.ports.ChanOpen(value, platform::view16(name))
                         : d.ports.ChanOpen(t.kind, platform::view16(name));
    if (rc && t.reported) return portOpenFailed(d, rc, caption::kCreatePort);
  }
  setTimeouts(d);
  return 0;
}

int setTimeoutLimits(Driver& d, int connectMs, int writeMs) {
  // Both limits are checked before either is stored, so a bad writeMs leaves connect_ms unchanged
  // as well.
  if (int rc = Checks(d, caption::kSetTimeouts)
                   .range("connectMs", connectMs, 1, kMaxTimeoutMs, err::kTimeout)
                   .range("writeMs", writeMs, 1, kMaxTimeoutMs, err::kTimeout)
                   .result())
    return rc;
  d.connect_ms = connectMs;
  d.write_ms = writeMs;
  // An open connection takes the new write limit at once; the connect limit is used from the next
  // open on.
  if (d.ports.isOpen()) setTimeouts(d);
  return 0;
}

void closePrn(Driver& d) {
  // Unlike the clearing at an open, this gives up the fixed buffers too, so a later putCommand,
  // putSet or putAfter is refused as not opened.
  d.ports.ChanClose();
  d.send_buf.release();
  d.graph_buf.release();
  d.command_buf.release();
  d.set_buf.release();
  d.after_buf.release();
  d.closeComponents();
}

int setPrncomportPC(Driver& d, int baud, int dataBits, int parity, int stopBits, int xonXoff,
                    int rtsCts, int dtrDsr) {
  // baud is a code from 0 to 15, not a rate, so 9600 is refused. The first failing check decides
  // the error, and the port is called only when all have passed.
  if (int rc = Checks(d, caption::kSetPrncomportPC)
                   .open()
                   .atMost("baud", baud, 15, err::kComPortVariable)
                   .value("dataBits", dataBits, dataBits == 0 || dataBits == 7 || dataBits == 8,
                          "0, 7 or 8", err::kComPortVariable)
                   .atMost("parity", parity, 2, err::kComPortVariable)
                   .atMost("stopBits", stopBits, 2, err::kComPortVariable)
                   .atMost("xonXoff", xonXoff, 1, err::kComPortVariable)
                   .atMost("rtsCts", rtsCts, 1, err::kComPortVariable)
                   .atMost("dtrDsr", dtrDsr, 1, err::kComPortVariable)
                   .result())
    return rc;
  return d.ports.ChanSetComPort(baud, dataBits, parity, stopBits, xonXoff, rtsCts, dtrDsr);
}

int setProcessDlg(Driver& d, int show) {
  // The dialog can be switched only while the connection is open; any nonzero value shows it.
  if (int rc = Checks(d, caption::kSetProcessDlg).open().result()) return rc;
  if (show)
    d.ports.ChanShowProcessDlg();
  else
    d.ports.ChanHideProcessDlg();
  return 0;
}

}  // namespace kova::core
