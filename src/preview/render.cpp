/*
 * Draws the lines of a label program into a picture and lists the elements drawn. renderLabel
 * checks and sizes the picture, then a Renderer walks the items: mode lines change the pen,
 * definitions add fields, a recall walks a stored form in the same way, and a record is parsed,
 * stepped, resolved, drawn as its own picture and placed on the label. Two budgets bound this: the
 * recalled lines of one label, and the work count that the caller owns. labelsDiffer repeats the
 * walk without drawing.
 */
#include "preview/render.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "preview/draw.h"
#include "preview/elements.h"
#include "preview/fields.h"
#include "preview/records.h"
#include "preview/serial.h"

namespace kova::preview {

namespace {

// The settings that later records are drawn with. A recalled form uses the same pen and does not
// restore it, so its changes last after the form ends.
struct Pen {
  bool exclusive = false;
  bool mirror = false;
  int dotW = 1, dotH = 1;
  int columnOffset = 0;  // dots
};

// Serves one label. It holds references to the state, program, output and work count, which must
// outlive it.
class Renderer {
 public:
  Renderer(PrinterState& s, const LabelProgram& p, int index, Label& out, uint64_t& work)
      : state_(s),
        program_(p),
        index_(index),
        out_(out),
        recalledLeft_(s.limits.recalled_items),
        work_(work) {}

  void items(const std::vector<Item>& list, int depth);

 private:
  void note(const Item& item, const std::string& text) {
    out_.warnings.push_back({item.offset, text});
  }
  // Takes `cost` from the work left; false (with a note, once) when it is not there.
  bool spend(uint64_t cost, const Item& item);
  void record(const Item& item);
  std::string resolve(const std::string& data, const Item& item);
  void place(Drawn& d, const Record& r, const Item& item);

  PrinterState& state_;
  const LabelProgram& program_;
  int index_;
  Label& out_;
  Pen pen_;
  FieldDefinitions fields_;
  size_t recalledLeft_;  // lines of recalled forms this label may still draw
  bool recallCut_ = false;
  uint64_t& work_;
  bool spent_ = false;
};

// What reading a line takes from the work of a label, besides its bytes (and those of what it
// draws): the element and the notes it makes.
constexpr uint64_t kLineWork = 256;

bool Renderer::spend(uint64_t cost, const Item& item) {
  if (cost <= work_) {
    work_ -= cost;
    return true;
  }
  // Emptying the count makes the later lines fail too, since a line costs at least 256. With 300
  // left, a line of 20 bytes takes 276; the next one does not fit in 24 and ends the drawing.
  // work_ is the caller's, so further labels given the same count draw nothing either.
  work_ = 0;
  if (!spent_)
    note(item, "the pictures of this label draw more than " +
                   std::to_string(state_.limits.drawn_bytes) +
                   " bytes of lines and elements: this line and those after it are not drawn");
  spent_ = true;
  return false;
}

// A whole field of decimal digits; false when it holds anything else or does not fit.
bool decimal(std::string_view s, int& v) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
}

bool parseDotSize(const std::string& t, int& w, int& h) {
  // "D" and two digits; longer values split in the middle.
  const std::string_view v = std::string_view(t).substr(1);
  // More than four digits cannot make two sizes of at most 99.
  if (v.empty() || v.size() > 4 || v.find_first_not_of("0123456789") != std::string::npos)
    return false;
  if (v.size() == 1) {
    w = h = v[0] - '0';
  } else {
    // "D22" gives 2 and 2, "D0102" gives 1 and 2, and with an odd count the second part is longer:
    // "D123" gives 1 and 23.
    const size_t half = v.size() / 2;
    if (!decimal(v.substr(0, half), w) || !decimal(v.substr(half), h)) return false;
  }
  return w > 0 && h > 0 && w <= 99 && h <= 99;
}

// The step after a field definition's closing quote: a sign and digits, what follows them
// ignored; 0 when there is none or it does not fit (its size is taken as well as its sign).
int definitionStep(std::string_view s) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The smallest int has no positive counterpart, and resolve negates a negative step.
  if (ec != std::errc() || v == std::numeric_limits<int>::min()) return 0;
  return v;
}

void Renderer::items(const std::vector<Item>& list, int depth) {
  for (const Item& item : list) {
    // Forms that recall forms several times multiply their lines: a label draws only so many.
    if (depth > 0) {
      // The count is shared by the recalled forms of the label, nested or not; lines of the label
      // itself, at depth 0, take nothing from it.
      if (recalledLeft_ == 0) {
        if (!recallCut_)
          note(item, "recalled forms hold more than " +
                         std::to_string(state_.limits.recalled_items) +
                         " lines; this line and those after it are not drawn");
        recallCut_ = true;
        return;
      }
      --recalledLeft_;
    }
    // Inside a form this leaves just the form; the list that recalled it then stops at its own
    // next line, as the count is 0.
    if (!spend(kLineWork + item.text.size(), item)) return;
    switch (item.kind) {
      case Item::Kind::Mode:
        pen_.exclusive = item.text == "A1";
        break;
      case Item::Kind::Mirror:
        pen_.mirror = !pen_.mirror;
        break;
      case Item::Kind::DotSize: {
        int w = 1, h = 1;
        if (parseDotSize(item.text, w, h)) {
          pen_.dotW = w;
          pen_.dotH = h;
        } else {
          note(item, "dot size line \"" + item.text + "\" not understood; 1 x 1 kept");
        }
        break;
      }
      case Item::Kind::ColumnOffset: {
        int v = 0;
        // The first character is skipped. v stays 0 when no number follows it or the number does
        // not fit an int.
        std::from_chars(item.text.data() + 1, item.text.data() + item.text.size(), v);
        pen_.columnOffset = state_.dots(v, program_.unit);
        break;
      }
      case Item::Kind::Definition: {
        Definition d;
        // The last quote closes the text, so the text may hold quotes itself; a quote at 0 is the
        // opening one. For "0042"+1 the closing quote is at 5, the text is 0042 and the step is 1.
        const size_t close = item.text.rfind('"');
        if (close == 0 || close == std::string::npos) {
          note(item, "field definition without its closing quote");
          break;
        }
        d.text = item.text.substr(1, close - 1);
        d.step = definitionStep(std::string_view(item.text).substr(close + 1));
        fields_.add(std::move(d));
        break;
      }
      case Item::Kind::Recall: {
        const std::string name = item.text.substr(1);
        const StoredForm* f = state_.form(name);
        if (!f) {
          note(item, "form \"" + name + "\" is not stored");
        } else if (depth >= state_.limits.form_depth) {
          note(item, "form \"" + name + "\" recalled too deeply; not drawn");
        } else {
          items(f->items, depth + 1);
        }
        break;
      }
      case Item::Kind::Record:
        record(item);
        break;
    }
  }
}

// References to defined fields ("@" and a name) become the field's text.
std::string Renderer::resolve(const std::string& data, const Item& item) {
  std::string d = data;
  if (d.size() >= 2 && d[0] == '\x02' && d[1] == 'T') {
    note(item, "printer command in the data (STX T) drawn as its text");
    d = d.substr(2);
  }
  // The last @ starts the name, which runs to the end of the data. If no definition matches, the
  // data is returned with its @ in place.
  const size_t at = d.rfind('@');
  if (at == std::string::npos) return d;
  const Definition* field = fields_.find(std::string_view(d).substr(at + 1));
  if (!field) return d;
  // Drops as many characters from the field's text as the name has: "@AB" with the text "AB0042"
  // gives "0042". The text must be at least as long as the name, or substr throws.
  std::string text = field->text.substr(d.size() - at - 1);
  if (field->step)
    text = stepped(text, field->step > 0 ? '+' : '-', field->step > 0 ? field->step : -field->step,
                   index_, nullptr);
  return d.substr(0, at) + text;
}

void Renderer::place(Drawn& d, const Record& r, const Item& item) {
  const int W = out_.picture.width, H = out_.picture.height;
  kova::Picture pic = kova::rotated(d.picture, r.rotation);
  const int w0 = d.picture.width, h0 = d.picture.height;
  const int ax = state_.dots(r.col, program_.unit) + pen_.columnOffset;
  const int rowDots = state_.dots(r.row, program_.unit);
  // The anchor is column ax and row line edge. With H at 600, a row 100 dots from the bottom puts
  // edge at 500, and an unrotated picture 40 high has its top at 460. Rotation 2 puts the picture
  // left of and above the anchor, 3 left and below, 4 right and below; 2 and 4 swap width and
  // height.
  const int edge = state_.profile.origin == Origin::BottomLeft ? H - rowDots : rowDots;
  int x = ax, y = edge - h0;
  switch (r.rotation) {
    case 2:
      x = ax - h0;
      y = edge - w0;
      break;
    case 3:
      x = ax - w0;
      y = edge;
      break;
    case 4:
      x = ax;
      y = edge;
      break;
    default:
      break;
  }
  if (pen_.mirror) {
    // The place is mirrored as well as the picture: on a label 800 wide, x 100 with a width of 50
    // becomes 650.
    x = W - (x + pic.width);
    pic = mirrored(pic);
  }
  compose(out_.picture, pic, x, y, pen_.exclusive);
  d.element.box = {x, y, pic.width, pic.height};
  d.element.offset = item.offset;
  if (x < 0 || y < 0 || x + pic.width > W || y + pic.height > H)
    note(item, d.element.kind + " reaches outside the label and is cut off");
  for (const std::string& w : d.warnings) note(item, w);
  out_.elements.push_back(std::move(d.element));
}

void Renderer::record(const Item& item) {
  Record r;
  std::string why;
  if (!parseRecord(item.text, r, &why)) {
    note(item, why + "; record skipped");
    return;
  }
  std::vector<std::string> stepWarnings;
  // Steps act on the data as written, before a field's text replaces its reference, so they do not
  // touch that text.
  const std::string data = resolve(applySteps(r.data, item.steps, index_, &stepWarnings), item);
  DrawContext c{state_, pen_.dotW, pen_.dotH};
  Drawn d;
  d.warnings = stepWarnings;
  bool ok = false;
  switch (r.type) {
    case Record::Type::Text:
      ok = drawText(c, r, data, d, &why);
      break;
    case Record::Type::Barcode:
      ok = drawBarcode(c, r, data, d, &why);
      break;
    case Record::Type::Line:
    case Record::Type::Box: {
      const int w = state_.dots(r.w, program_.unit), h = state_.dots(r.h, program_.unit);
      d.element.kind = r.type == Record::Type::Line ? "line" : "box";
      d.element.data = r.type == Record::Type::Line
                           ? std::to_string(r.w) + " x " + std::to_string(r.h)
                           : std::to_string(r.w) + " x " + std::to_string(r.h) + ", frames " +
                                 std::to_string(r.t1) + " and " + std::to_string(r.t2);
      if (w <= 0 || h <= 0) {
        note(item, d.element.kind + " of no size; nothing drawn");
        return;
      }
      // Asked before the picture is allocated; on refusal ok stays false and the record ends as a
      // note.
      if (!fits(state_, w, h, &why)) break;
      d.picture.reset(w, h);
      if (r.type == Record::Type::Line) {
        d.picture.fill(0, 0, w, h);
      } else {
        // The first thickness is that of the top and bottom sides, the second that of the
        // left and right sides.
        const int tb = state_.dots(r.t1, program_.unit), lr = state_.dots(r.t2, program_.unit);
        d.picture.fill(0, 0, w, tb);
        d.picture.fill(0, h - tb, w, h);
        d.picture.fill(0, 0, lr, h);
        d.picture.fill(w - lr, 0, w, h);
      }
      ok = true;
      break;
    }
    case Record::Type::Graphic: {
      d.element.kind = "graphic";
      d.element.type = data;
      d.element.data = data;
      const StoredGraphic* g = state_.graphic(data);
      if (!g) {
        why = "graphic \"" + data + "\" is not stored";
        break;
      }
      // A multiplier of 0 counts as 1. The scale can reach 61 x 99 = 6039, so the sizes below are
      // multiplied in 64 bits.
      const int sx = std::max(r.hmul, 1) * pen_.dotW, sy = std::max(r.vmul, 1) * pen_.dotH;
      if (!fits(state_, int64_t{g->picture.width} * sx, int64_t{g->picture.height} * sy, &why))
        break;
      d.picture = scaled(g->picture, sx, sy);
      ok = true;
      break;
    }
    default:
      ok = drawSymbol(c, r, data, d, &why);
      break;
  }
  // The data takes its work whether it could be drawn or not.
  const bool paid = spend(data.size() + (ok ? d.picture.bits.size() : 0), item);
  if (!ok) {
    note(item, why.empty() ? "record not drawn" : why);
    return;
  }
  // spend has already left its note, so the element is dropped without another.
  if (!paid) return;
  place(d, r, item);
}

// The same walk as the drawing: through recalled forms as deep and as far as it draws them.
bool differ(const PrinterState& state, const std::vector<Item>& items, int depth,
            size_t& recalledLeft) {
  for (const Item& item : items) {
    if (depth > 0) {
      if (recalledLeft == 0) return false;
      --recalledLeft;
    }
    // Work is not counted in this walk, so the answer may be true for a stepping line that the
    // drawing would no longer reach.
    if (!item.steps.empty()) return true;
    if (item.kind == Item::Kind::Definition) {
      const size_t close = item.text.rfind('"');
      if (close != 0 && close != std::string::npos &&
          definitionStep(std::string_view(item.text).substr(close + 1)) != 0)
        return true;
    }
    if (item.kind == Item::Kind::Recall && depth < state.limits.form_depth)
      if (const StoredForm* f = state.form(item.text.substr(1));
          f && differ(state, f->items, depth + 1, recalledLeft))
        return true;
  }
  return false;
}

}  // namespace

bool labelsDiffer(const PrinterState& state, const LabelProgram& program) {
  // Starts from the same number as a Renderer, so both walks count recalled lines alike.
  size_t recalledLeft = state.limits.recalled_items;
  return differ(state, program.items, 0, recalledLeft);
}

bool renderLabel(PrinterState& state, const LabelProgram& program, int index, Label& out,
                 uint64_t& work, std::string* error) {
  const int64_t w = program.width, h = program.length;
  // The side limit of 2^20 is tested before the product, which is then at most 2^40 and fits
  // int64_t; negative sizes are gone before the cast to unsigned.
  if (w <= 0 || h <= 0 || w > (1 << 20) || h > (1 << 20) ||
      static_cast<uint64_t>(w * h) > state.limits.label_pixels) {
    if (error)
      *error = "label of " + std::to_string(w) + " x " + std::to_string(h) +
               " dots is larger than the preview draws";
    return false;
  }
  // Sized before the walk, because place reads the label's width and height from this picture.
  out.picture.reset(static_cast<int>(w), static_cast<int>(h));
  out.dpi = state.profile.dpi;
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.quantityIndex = index;
  Renderer r(state, program, index, out, work);
  r.items(program.items, 0);
  return true;
}

}  // namespace kova::preview
