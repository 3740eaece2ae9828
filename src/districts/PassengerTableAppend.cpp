#include "districts/PassengerTableAppend.hpp"

#include "hub/Controller.hpp"

#include <utility>

namespace kerbside {

namespace {

Vector3 EntryOrZero(const std::vector<Vector3>& table, size_t index) {
    return index < table.size() ? table[index] : Vector3{};
}

} // namespace

void PassengerTableAppend::Append(Controller& hub, const std::vector<Vector3>& positions,
                                  const std::vector<Vector3>& rotations) {
    // Copies first: the arguments may be the hub's own tables.
    const std::vector<Vector3> oldPositions = hub.passengerPositions;
    const std::vector<Vector3> oldRotations = hub.passengerRotations;
    const std::vector<Vector3> addPositions = positions;
    const std::vector<Vector3> addRotations = rotations;
    const size_t old = oldPositions.size();
    const size_t add = addPositions.size();

    std::vector<Vector3> newPositions(old + add);
    std::vector<Vector3> newRotations(old + add);
    for (size_t i = 0; i < old; ++i) {
        newPositions[i] = oldPositions[i];
        newRotations[i] = EntryOrZero(oldRotations, i);
    }
    for (size_t k = 0; k < add; ++k) {
        newPositions[old + k] = addPositions[k];
        newRotations[old + k] = EntryOrZero(addRotations, k);
    }
    hub.passengerPositions = std::move(newPositions);
    hub.passengerRotations = std::move(newRotations);
}

} // namespace kerbside
