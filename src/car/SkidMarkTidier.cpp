/*
 * Delegates to SceneTidier::Gather, with skidinscene receiving the objects found.
 */
#include "car/SkidMarkTidier.hpp"

#include "car/SceneTidier.hpp"

namespace kerbside {

void SkidMarkTidier::ManageSkid() {
    SceneTidier::Gather(gameObject(), "SkidTrashHolder", skidinscene);
}

} // namespace kerbside
