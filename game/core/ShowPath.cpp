/*
 * Draws the navigation-mesh route from this object to a target and works it out afresh each frame.
 * Update calls Refresh, which reads both positions, has the NavMesh system fill navigationPath and
 * hands the result to the line renderer. Activate and Deactivate switch the component and its line
 * together.
 */
#include "game/core/ShowPath.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/LineRenderer.h"

void ShowPath::Start() {
    if (!lineRenderer) lineRenderer = object().getComponentInChildren<bh::LineRenderer>(true);
}

void ShowPath::Activate() {
    setEnabled(true);
    // Covers a call that comes before Start has found the renderer.
    if (!lineRenderer) lineRenderer = object().getComponentInChildren<bh::LineRenderer>(true);
    if (bh::LineRenderer* l = lineRenderer.get()) {
        l->setEnabled(true);
        l->object().setActive(true);
    }
}

void ShowPath::Deactivate() {
    setEnabled(false);
    navigationPath.clear();
    if (bh::LineRenderer* l = lineRenderer.get()) {
        l->positions.clear();
        l->setEnabled(false);
    }
}

void ShowPath::Update() {
    Refresh();
}

void ShowPath::Refresh() {
    bh::Object* t = target.get();
    if (!t) {
        // A target that went away (destroyed, or its level unloaded) ends the path rather than
        // leaving it pointing at where it was.
        if (hadTarget_) Deactivate();
        // Deactivate thus runs once per lost target, while a component that never had one stays
        // enabled and waits.
        hadTarget_ = false;
        return;
    }
    hadTarget_ = true;
    bh::NavMesh& mesh = world().system<bh::NavMesh>();
    mesh.findPath(object().position(), t->position(), navigationPath);
    if (bh::LineRenderer* l = lineRenderer.get()) l->setPositions(navigationPath);
}

BH_REGISTER_COMPONENT(ShowPath) {
    type.field("target", &ShowPath::target);
    type.field("playerAgent", &ShowPath::playerAgent);
    type.field("lineRenderer", &ShowPath::lineRenderer);
}
