/*
 * Keeps the rendering context that drawing uses and the settings of the BMP copy, both in the
 * driver's graphics state. printer_dc is the pointer in force; it can lead to own_dc, to host_dc
 * or to a context from createPrinterDC, and printer_dc_by_host tells onClose whether to leave it
 * set.
 */
#include "graphics/context.h"

#include <new>

#include "codes/codes.h"
#include "core/checks.h"
#include "graphics/graphics_state.h"
#include "platform/host_context.h"
#include "platform/unicode.h"

namespace kova::graphics {

namespace {
constexpr int kMaxDpi = 9600;
}  // namespace

int On_CreatePrinterDC(Driver& d) {
  GraphicsState& g = graphics::state(d);
  if (g.printer_dc) return err::kContextSet.code;
  g.printer_dc_by_host = false;
  // printer_dc is null here, so replacing a context that own_dc still holds leaves no pointer in
  // the state to the released one.
  g.own_dc.reset(new (std::nothrow) Context{});
  if (!g.own_dc) return d.fail(err::kNoContext, caption::kCreatePrinterDC);
  g.printer_dc = g.own_dc.get();
  return 0;
}

int ensureContext(Driver& d) {
  return graphics::state(d).printer_dc ? 0 : On_CreatePrinterDC(d);
}

int setPrinterDC(Driver& d, void* dc) {
  GraphicsState& g = graphics::state(d);
  // A host's own device-context object: only the resolution of its handle is taken.
  int dpi = 0;
  // The marker is compared first, so a Context of the library is used as it is and only a foreign
  // object is asked for its dpi.
  if (dc && static_cast<const Context*>(dc)->marker != &kContextMarker &&
      platform::hostContextDpi(dc, dpi)) {
    g.host_dc = Context(dpi);
    dc = &g.host_dc;
  }
  g.printer_dc = static_cast<Context*>(dc);
  g.printer_dc_by_host = dc != nullptr;
  return dc ? 1 : 0;
}

Context* createPrinterDC(int dpi) {
  if (!inRange(dpi, 1, kMaxDpi)) return nullptr;
  return new (std::nothrow) Context{dpi};
}

void deletePrinterDC(Driver& d, Context* dc) {
  // Only contexts the library made are released; a host's own object is left alone.
  if (!dc || dc->marker != &kContextMarker) return;
  GraphicsState& g = graphics::state(d);
  if (g.printer_dc == dc) {
    g.printer_dc = nullptr;
    g.printer_dc_by_host = false;
  }
  // The state's own context stays with its unique_ptr; deleting it here as well would free it
  // twice.
  if (g.own_dc.get() != dc) delete dc;
}

int setBMPSave(Driver& d, int save, const char16_t* name) {
  if (int rc = Checks(d, caption::kSetBmpSave)
                   .atMost("save", save, 1, err::kBmpSave)
                   .nonEmpty("name", name, err::kBmpSave)
                   .result())
    return rc;
  graphics::state(d).bmp_save_name = platform::view16(name);
  graphics::state(d).bmp_save = save;
  return 0;
}

}  // namespace kova::graphics
