/*
 * Hands the built-in component types, from colliders and audio to drawing and UI widgets, to a
 * ComponentRegistry, so that this one translation unit depends on their headers and code that
 * calls the function needs none of them.
 */
#include "host/draw/Animator.h"
#include "host/audio/AudioSource.h"
#include "host/draw/CameraView.h"
#include "host/draw/ChartRenderer.h"
#include "host/physics/Collider.h"
#include "host/scene/ComponentRegistry.h"
#include "host/draw/LineRenderer.h"
#include "host/draw/ParticleEmitter.h"
#include "host/draw/SpriteRenderer.h"
#include "host/draw/TextLabel.h"
#include "host/ui/UIAnchor.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIClip.h"
#include "host/ui/UIImage.h"
#include "host/ui/UILabel.h"
#include "host/ui/UIListLayout.h"
#include "host/ui/UIPanel.h"
#include "host/ui/UISlider.h"
#include "host/ui/UISliderDrag.h"
#include "host/ui/UIStrip.h"

namespace host {

// Registration is a plain call and not the work of static initialisers, so this function adds
// nothing to a registry until it is run on it. A further built-in type needs both its header above
// and a line here.
void RegisterHostComponents(ComponentRegistry& registry) {
    registry.Register<Collider>();
    registry.Register<AudioSource>();
    registry.Register<Animator>();
    registry.Register<SpriteRenderer>();
    registry.Register<TextLabel>();
    registry.Register<ParticleEmitter>();
    registry.Register<LineRenderer>();
    registry.Register<UILabel>();
    registry.Register<UISlider>();
    registry.Register<UISliderDrag>();
    registry.Register<ChartRenderer>();
    registry.Register<UIImage>();
    registry.Register<UIButton>();
    registry.Register<UIPanel>();
    registry.Register<UIListLayout>();
    registry.Register<UIStrip>();
    registry.Register<UIAnchor>();
    registry.Register<UIClip>();
    registry.Register<CameraView>();
}

}  // namespace host
