/*
 * Adds the engine's own component types, from physics, rendering and audio to the UI set, to the
 * registry that the caller passes in.
 */
#include "engine/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

// Each type goes in as a template argument alone, so the registry has to take what it needs from
// the type itself. A further engine component needs its header above and a line here.
void registerEngineComponents(ComponentRegistry& registry) {
    registry.add<Rigidbody>();
    registry.add<BoxCollider>();
    registry.add<SphereCollider>();
    registry.add<Camera>();
    registry.add<SpriteRenderer>();
    registry.add<AudioSource>();
    registry.add<ui::Canvas>();
    registry.add<ui::RectTransform>();
    registry.add<ui::CanvasGroup>();
    registry.add<ui::Image>();
    registry.add<ui::Text>();
    registry.add<ui::Button>();
    registry.add<ui::Slider>();
    registry.add<ui::SafeArea>();
}

} // namespace engine
