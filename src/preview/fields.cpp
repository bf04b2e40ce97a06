/*
 * Keeps the definition texts in a radix tree whose nodes hold byte ranges into defs_, not copies.
 * Adding a text stamps its index on each node it passes, so a lookup only walks to the edge where
 * the name ends and reads the stamp there. Index 0 is the root and doubles as "no child".
 */
#include "preview/fields.h"

#include <algorithm>

namespace kova::preview {

FieldDefinitions::FieldDefinitions() : nodes_(1) {}

std::string_view FieldDefinitions::edge(const Node& n) const {
  return std::string_view(defs_[n.def].text).substr(n.from, n.to - n.from);
}

size_t FieldDefinitions::child(const Node& n, char first) const {
  // Edges are never empty and siblings differ in their first byte, so at most one child can match.
  for (size_t c : n.children)
    if (edge(nodes_[c])[0] == first) return c;
  return 0;
}

void FieldDefinitions::add(Definition d) {
  const size_t k = defs_.size();
  defs_.push_back(std::move(d));
  // Taken after the push_back, which may move the strings and the bytes of short ones with them.
  const std::string_view t = defs_[k].text;
  size_t node = 0, i = 0;
  for (;;) {
    nodes_[node].latest = k;
    if (i == t.size()) return;
    const size_t c = child(nodes_[node], t[i]);
    if (c == 0) {
      Node leaf;
      leaf.def = k;
      leaf.from = i;
      leaf.to = t.size();
      leaf.latest = k;
      nodes_.push_back(std::move(leaf));
      nodes_[node].children.push_back(nodes_.size() - 1);
      return;
    }
    const std::string_view e = edge(nodes_[c]);
    const std::string_view rest = t.substr(i);
    const size_t common = static_cast<size_t>(
        std::mismatch(e.begin(), e.end(), rest.begin(), rest.end()).first - e.begin());
    if (common == e.size()) {
      node = c;
      i += common;
      continue;
    }
    // The text leaves the edge inside it: the edge is split where they part.
    Node middle;
    // With "LOGO1" stored, adding "LOTTO" makes a middle node "LO" above "GO1"; the next round
    // hangs "TTO" beside it, or returns if the text ends at the split.
    middle.def = nodes_[c].def;
    middle.from = nodes_[c].from;
    middle.to = nodes_[c].from + common;
    middle.latest = k;
    middle.children.push_back(c);
    nodes_[c].from += common;
    nodes_.push_back(std::move(middle));
    const size_t m = nodes_.size() - 1;
    std::replace(nodes_[node].children.begin(), nodes_[node].children.end(), c, m);
    node = m;
    i += common;
  }
}

const Definition* FieldDefinitions::find(std::string_view name) const {
  if (name.empty() || defs_.empty()) return nullptr;
  size_t node = 0, i = 0;
  for (;;) {
    const size_t c = child(nodes_[node], name[i]);
    if (c == 0) return nullptr;
    const std::string_view e = edge(nodes_[c]);
    const std::string_view rest = name.substr(i);
    const size_t n = std::min(e.size(), rest.size());
    if (e.substr(0, n) != rest.substr(0, n)) return nullptr;
    // The name ends on this edge: every text below starts with it.
    if (rest.size() <= e.size()) return &defs_[nodes_[c].latest];
    node = c;
    i += e.size();
  }
}

}  // namespace kova::preview
