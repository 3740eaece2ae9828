#pragma once

#include "core/Component.hpp"

namespace kerbside {

// The generation trigger of a track piece, on a child of the piece: when the car reaches it the
// next piece is laid 216 m further on and the oldest piece goes. It hides itself, so it fires once.
class NextPieceTrigger : public Component {
  public:
    static constexpr float kPieceSpacing = 216;

    void Start() override {}
    void OnTriggerEnter(Collider& other) override;

  private:
    void LayNextPiece();
};

} // namespace kerbside
