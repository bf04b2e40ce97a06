// The graphics tests' support (opened drivers, temporary folders, the Pillow checker), built into
// this program too.
#include "graphics/graphics_support.cpp"
