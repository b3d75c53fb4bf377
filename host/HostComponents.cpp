/*
 * Registers the host's own component types, so that content can name them as a "type".
 */
#include "host/Animator.h"
#include "host/AudioSource.h"
#include "host/Collider.h"
#include "host/ComponentRegistry.h"

namespace host {

void RegisterHostComponents(ComponentRegistry& registry) {
    registry.Register<Collider>();
    registry.Register<AudioSource>();
    registry.Register<Animator>();
}

}  // namespace host
