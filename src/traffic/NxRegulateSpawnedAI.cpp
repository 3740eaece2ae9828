/*
 * Both lifecycle hooks are empty, so the component only holds its fields.
 */
#include "traffic/NxRegulateSpawnedAI.hpp"

namespace kerbside {

void NxRegulateSpawnedAI::Start() {}

void NxRegulateSpawnedAI::Update() {}

} // namespace kerbside
