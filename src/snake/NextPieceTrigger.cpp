/*
 * Extends the track as the car advances. A collider tagged "P" makes LayNextPiece place a new
 * piece, retire the oldest and report both. Position and slots live in SnakeRun, so successive
 * triggers continue from one another.
 */
#include "snake/NextPieceTrigger.hpp"

#include <cstdio>
#include <string>

#include "core/Log.hpp"
#include "core/SceneObject.hpp"
#include "physics/Collider.hpp"
#include "snake/SnakeEvents.hpp"
#include "snake/SnakeRun.hpp"

namespace kerbside {
namespace {

std::string Describe(Vector3 v) {
    char line[96];
    // snprintf cuts text that outgrows the buffer and still terminates it.
    std::snprintf(line, sizeof line, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
    return line;
}

} // namespace

void NextPieceTrigger::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("P"))
        return;
    if (!SnakeRun::I)
        return;
    LayNextPiece();
}

void NextPieceTrigger::LayNextPiece() {
    SnakeRun& run = *SnakeRun::I;
    run.needPosition.x -= kPieceSpacing;
    Log::Line(Describe(run.needPosition));

    SceneObject* piece = run.pieceTemplate.Instantiate();
    if (piece)
        piece->transform().SetPosition(run.needPosition);

    gameObject().SetActive(false);

    const int destroyedSlot = run.oldestTrackSlot;
    // Noted before the destroy, as the event below reports -1 for an empty slot.
    const bool hadPiece = static_cast<bool>(run.trackPieces[destroyedSlot]);
    if (hadPiece)
        Object::Destroy(run.trackPieces[destroyedSlot].get());
    run.oldestTrackSlot = SnakeRun::NextTrackSlot(run.oldestTrackSlot);

    // With SnakeRun's starting slots, 0 and 3, the first trigger empties slot 0 and fills slot 3;
    // the next uses 1 and 4.
    const int storedSlot = run.nextTrackSlot;
    run.trackPieces[storedSlot] = Ref<SceneObject>(piece);
    run.nextTrackSlot = SnakeRun::NextTrackSlot(run.nextTrackSlot);

    SnakeEvents::kTrackPiece.Emit(storedSlot, hadPiece ? destroyedSlot : -1, run.needPosition);
}

} // namespace kerbside
