/*
 * Has SceneTidier gather objects tagged "SkidTrashHolder", with this component's object as the
 * holder.
 */
#include "vehicle/NxSkidManager.hpp"

#include "vehicle/SceneTidier.hpp"

namespace kerbside {

void NxSkidManager::ManageSkid() {
    SceneTidier::Gather(gameObject(), "SkidTrashHolder", skidinscene);
}

} // namespace kerbside
