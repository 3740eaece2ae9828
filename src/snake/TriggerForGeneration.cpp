/*
 * Lays the next piece of the snake track when an object tagged "P" enters the trigger, and
 * destroys an old piece in turn. The next position, the array of pieces and its two slot cursors
 * live in ControllerForZmeika. Successive triggers therefore carry on from the same state.
 */
#include "snake/TriggerForGeneration.hpp"

#include <cstdio>
#include <string>

#include "core/Log.hpp"
#include "core/SceneObject.hpp"
#include "physics/Collider.hpp"
#include "snake/ControllerForZmeika.hpp"
#include "snake/SnakeEvents.hpp"

namespace kerbside {
namespace {

std::string Describe(Vector3 v) {
    char line[96];
    std::snprintf(line, sizeof line, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
    return line;
}

} // namespace

void TriggerForGeneration::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("P"))
        return;
    if (!ControllerForZmeika::I)
        return;
    LayNextPiece();
}

void TriggerForGeneration::LayNextPiece() {
    ControllerForZmeika& run = *ControllerForZmeika::I;
    run.needPosition.x -= kPieceSpacing;
    Log::Line(Describe(run.needPosition));

    SceneObject* piece = run.templateWithTrigGeneration.Instantiate();
    if (piece)
        piece->transform().SetPosition(run.needPosition);

    // Switches the trigger's own object off, so that a repeated entry does not lay another piece.
    gameObject().SetActive(false);

    // The old piece is destroyed before the new one is stored, which matters when both cursors
    // name the same slot.
    const int destroyedSlot = run.forArrayTrackObjsForDelete;
    const bool hadPiece = static_cast<bool>(run.tracksObjects[destroyedSlot]);
    if (hadPiece)
        Object::Destroy(run.tracksObjects[destroyedSlot].get());
    run.forArrayTrackObjsForDelete = ControllerForZmeika::NextTrackSlot(run.forArrayTrackObjsForDelete);

    const int storedSlot = run.forArrayTrackObjs;
    run.tracksObjects[storedSlot] = Ref<SceneObject>(piece);
    run.forArrayTrackObjs = ControllerForZmeika::NextTrackSlot(run.forArrayTrackObjs);

    SnakeEvents::kTrackPiece.Emit(storedSlot, hadPiece ? destroyedSlot : -1, run.needPosition);
}

} // namespace kerbside
