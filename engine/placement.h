// A node's place in the world, as it stands now: the scene updates the nodes'
// absolute transformations only as it draws, and a client may have placed a
// node (or one above it) since.
#pragma once

#include <irrlicht.h>

namespace vx {

// Brings the absolute transformation of the node and of every node above it
// up to date.
void updateWorld(irr::scene::ISceneNode* node);
// The same for the node and every node under it; the node's parent must be
// up to date.
void updateWorldBelow(irr::scene::ISceneNode* top);

}  // namespace vx
