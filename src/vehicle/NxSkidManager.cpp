#include "vehicle/NxSkidManager.hpp"

#include "vehicle/SceneTidier.hpp"

namespace kerbside {

void NxSkidManager::ManageSkid() { skidinscene = SceneTidier::Gather(gameObject(), "SkidTrashHolder"); }

} // namespace kerbside
