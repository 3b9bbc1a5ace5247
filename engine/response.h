// What the collision responses (collision.cpp) must hear from the other
// families.
#pragma once

#include <irrlicht.h>

namespace vx {

// The node was placed (not moved): its collision response, if it has one,
// takes the new position as it is, rather than as a move to collide along.
void placedAnew(irr::scene::ISceneNode* node);

}  // namespace vx
