// The field definitions of a label, for its references ("@" and a name): a reference shows the
// latest definition whose text (the name and the field's text) starts with the name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kova::preview {

struct Definition {
  std::string text;  // name and text, as the line holds them between its quotes
  int step = 0;
};

// The definitions in a radix tree of their texts, so that a label of many definitions and
// references takes time in proportion to its bytes, not to their product.
class FieldDefinitions {
 public:
  FieldDefinitions();
  void add(Definition d);
  // The latest definition whose text starts with the name; none for an empty name.
  const Definition* find(std::string_view name) const;

 private:
  struct Node {
    size_t def = 0;                // the definition whose text holds the edge's bytes
    size_t from = 0, to = 0;       // the edge into this node: bytes [from, to) of that text
    size_t latest = 0;             // the latest definition at or below this node
    std::vector<size_t> children;  // by the first byte of their edges
  };
  std::string_view edge(const Node& n) const;
  size_t child(const Node& n, char first) const;  // 0 when there is none

  std::vector<Definition> defs_;
  std::vector<Node> nodes_;  // nodes_[0] is the root; no other node is 0
};

}  // namespace kova::preview
