// State that a component keeps in a driver beside the core's own. The core does not know the
// components: each registers a slot here, its state is made the first time it is used, and
// every open and close of the connection is passed on to the states made so far.
#pragma once

namespace kova {

enum class ComponentSlot : int { Graphics, Elements, Fonts, Preview, Count };

class ComponentState {
 public:
  virtual ~ComponentState() = default;
  // An open forgets what belonged to the earlier connection; a close releases what the
  // connection held. A state made after an open starts as an open leaves it.
  virtual void onOpen() {}
  virtual void onClose() {}
};

}  // namespace kova
