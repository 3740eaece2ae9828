/*
 * Start and Update are empty, so the component only holds data.
 */
#include "traffic/SpawnRegulation.hpp"

namespace kerbside {

void SpawnRegulation::Start() {}

void SpawnRegulation::Update() {}

} // namespace kerbside
