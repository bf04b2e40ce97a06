// The JSON report of a job.
#include <cstdio>

#include "preview/preview.h"

namespace kova::preview {

namespace {

// Writes JSON text piece by piece into out. item runs before a key or value and puts the comma and
// line break there; key sets keyed_, so the value after it follows directly. first_ is one flag
// for all depths, which is enough because close sets it to false: the container around it then has
// an entry. Calls to open and close must pair up.
class Json {
 public:
  explicit Json(bool pretty) : pretty_(pretty) {}
  std::string out;

  void open(char c) {
    out += c;
    ++depth_;
    first_ = true;
  }
  void close(char c) {
    --depth_;
    // An empty container closes at once, giving [] even in pretty form. Otherwise the pretty form
    // puts the bracket on its own line at the outer indent, as depth_ is already lowered.
    if (!first_) newline();
    out += c;
    first_ = false;
  }
  void key(const char* k) {
    item();
    out += jsonString(k);
    out += pretty_ ? ": " : ":";
    keyed_ = true;
  }
  void item() {
    if (keyed_) {
      keyed_ = false;
      return;
    }
    if (!first_) out += ',';
    newline();
    first_ = false;
  }
  void str(std::string_view s) {
    item();
    out += jsonString(s);
  }
  void num(uint64_t v) {
    item();
    out += std::to_string(v);
  }
  void integer(int64_t v) {
    item();
    out += std::to_string(v);
  }
  void boolean(bool b) {
    item();
    out += b ? "true" : "false";
  }
  void field(const char* k, std::string_view v) {
    key(k);
    str(v);
  }
  void field(const char* k, const std::string& v) { field(k, std::string_view(v)); }
  // Without this overload a string literal would go to the bool one, since pointer to bool is a
  // built-in conversion and pointer to string_view is not: "exact" would be written as true.
  void field(const char* k, const char* v) { field(k, std::string_view(v)); }
  void field(const char* k, uint64_t v) {
    key(k);
    num(v);
  }
  void field(const char* k, int v) {
    key(k);
    integer(v);
  }
  void field(const char* k, bool v) {
    key(k);
    boolean(v);
  }
  void openItem(char c) {
    item();
    open(c);
  }

 private:
  void newline() {
    if (!pretty_) return;
    out += '\n';
    out.append(static_cast<size_t>(depth_) * 2, ' ');
  }
  bool pretty_;
  int depth_ = 0;
  bool first_ = true;
  bool keyed_ = false;
};

void notes(Json& j, const char* name, const std::vector<Note>& list) {
  // The key is written for an empty list too, with [] as its value.
  j.key(name);
  j.openItem('[');
  for (const Note& n : list) {
    j.openItem('{');
    j.field("offset", n.offset);
    j.field("text", n.text);
    j.close('}');
  }
  j.close(']');
}

void box(Json& j, const Box& b) {
  j.key("box");
  j.openItem('[');
  // Written as signed numbers, because x and y are negative for an element that reaches past the
  // left or top edge.
  j.integer(b.x);
  j.integer(b.y);
  j.integer(b.width);
  j.integer(b.height);
  j.close(']');
}

}  // namespace

std::string jsonString(std::string_view bytes) {
  std::string out = "\"";
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      // Six characters and the closing zero take 7 of the 8.
      char e[8];
      std::snprintf(e, sizeof e, "\\u%04x", c);
      out += e;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // Valid UTF-8 stays; any other byte is written as the character of its value. Valid:
      // no overlong forms, no surrogates, nothing past U+10FFFF.
      const size_t n = c >= 0xC2 && c < 0xE0   ? 2
                       : c >= 0xE0 && c < 0xF0 ? 3
                       : c >= 0xF0 && c < 0xF5 ? 4
                                               : 0;
      bool ok = n > 0 && i + n <= bytes.size();
      for (size_t k = 1; ok && k < n; ++k)
        ok = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
      if (ok) {
        const unsigned char second = static_cast<unsigned char>(bytes[i + 1]);
        ok = !(c == 0xE0 && second < 0xA0) && !(c == 0xED && second >= 0xA0) &&
             !(c == 0xF0 && second < 0x90) && !(c == 0xF4 && second >= 0x90);
      }
      if (ok) {
        out.append(bytes.substr(i, n));
        // The loop's own ++i steps over the last byte.
        i += n - 1;
      } else {
        char e[8];
        std::snprintf(e, sizeof e, "\\u%04x", c);
        out += e;
      }
    }
  }
  out += '"';
  return out;
}

std::string jobJson(const JobReport& job, bool pretty) {
  Json j(pretty);
  // open rather than openItem, which would put a line break before the outermost brace in pretty
  // form.
  j.open('{');
  j.field("job", job.number);
  j.field("start", job.start);
  j.field("end", job.end);
  j.field("complete", job.complete);
  j.key("labels");
  j.openItem('[');
  for (const Label& l : job.labels) {
    j.openItem('{');
    j.field("number", l.number);
    j.field("offset", l.offset);
    j.field("file", l.file);
    j.field("width", l.width);
    j.field("height", l.height);
    j.field("quantity_index", l.quantityIndex);
    j.field("quantity", l.quantity);
    j.field("copies", l.copies);
    j.field("dpi", l.dpi);
    j.key("elements");
    j.openItem('[');
    for (const Element& e : l.elements) {
      j.openItem('{');
      j.field("kind", e.kind);
      j.field("type", e.type);
      j.field("data", e.data);
      box(j, e.box);
      j.field("rendering", e.exact ? "exact" : "approximated");
      j.field("offset", e.offset);
      j.close('}');
    }
    j.close(']');
    notes(j, "warnings", l.warnings);
    j.close('}');
  }
  j.close(']');
  j.key("downloads");
  j.openItem('[');
  for (const Download& d : job.downloads) {
    j.openItem('{');
    j.field("offset", d.offset);
    j.field("kind", d.kind);
    // Made a string first, since a bare char would be promoted to the int overload and written as
    // a number, A as 65.
    j.field("module", std::string(1, d.module));
    j.field("name", d.name);
    j.field("format", d.format);
    if (d.kind == "graphic") {
      j.field("width", d.width);
      j.field("height", d.height);
    } else if (d.kind == "font") {
      // For a font, the width field carries the glyph count.
      j.field("glyphs", d.width);
    }
    j.field("bytes", d.bytes);
    j.close('}');
  }
  j.close(']');
  notes(j, "commands", job.commands);
  notes(j, "skipped", job.skipped);
  notes(j, "errors", job.errors);
  // The cast picks the uint64_t overload; another unsigned type could be ambiguous between
  // uint64_t, int and bool.
  j.field("notes_dropped", static_cast<uint64_t>(job.dropped_notes));
  j.close('}');
  return j.out;
}

}  // namespace kova::preview
