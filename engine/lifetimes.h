// Handing out and ending: what registers a handle as the client gets it, and
// what ends handles when their objects go.
#pragma once

#include "convert.h"

namespace vxsound {
class Sound;
}

namespace vx {

// issue() registers an object as it is handed to the client and returns its
// handle (0 for none). Should the registry have no memory, what was made is
// given back and std::bad_alloc thrown: the call then fails as any other that
// runs out of memory.

NodeHandle issue(irr::scene::ISceneNode* node);
// A node the library did not make but a query found (a ray cast's hit, such
// as a shadow volume): handed out as any other.
NodeHandle reveal(irr::scene::ISceneNode* node);
MeshHandle issue(irr::scene::IAnimatedMesh* mesh);
TextureHandle issue(irr::video::ITexture* texture);
FontHandle issue(irr::gui::IGUIFont* font);
// A selector made for a node (or none) ends, and is dropped, with that node.
SelectorHandle issue(irr::scene::ITriangleSelector* selector, const irr::scene::ISceneNode* madeFor);
// A meta selector ends with StopEngine; a selector that ends leaves it first.
SelectorHandle issueMeta(irr::scene::IMetaTriangleSelector* meta);
// The emitter a particle system was just given; source is the node it emits
// from (or none). It ends when replaced, with its system, or with its source,
// which first takes it off the system: the emitter keeps a plain pointer to it.
EmitterHandle issue(irr::scene::IParticleEmitter* emitter, irr::scene::IParticleSystemSceneNode* system,
                    const irr::scene::ISceneNode* source);
// A sound the engine handed back: live until the client deletes it.
SoundHandle issue(vxsound::Sound* sound);

// Ends a node and every node under it, with what ends with them; call it
// before the nodes leave the scene.
void endSubtree(irr::scene::ISceneNode* top);
// Ends every engine-side handle (all but sounds); StopEngine calls it before
// the device goes.
void endEngineHandles();

}  // namespace vx
