#include "districts/Saves.hpp"

#include "core/Mathf.hpp"
#include "core/SettingsStore.hpp"
#include "districts/DistrictEvents.hpp"
#include "districts/DistrictGate.hpp"
#include "districts/PassengerTableAppend.hpp"
#include "hub/CityButtons.hpp"
#include "hub/Controller.hpp"
#include "hub/SceneAccess.hpp"
#include "hub/SettingsKeys.hpp"

#include <string>

namespace kerbside {

void Saves::Start() {
    int startsBefore = SettingsStore::Current().GetInt(SettingsKeys::kCityStarts, 0);
    LoadAdvertSwitch();
    CountStartAndTidyPanel(startsBefore);
    LoadCoins();
    OpenBoughtDistricts();
}

void Saves::LoadAdvertSwitch() {
    // Switched off for good by the shop; nothing here ever switches adverts back on.
    if (SettingsStore::Current().GetInt(SettingsKeys::kAdvertsRemoved, 0) == 1 && Controller::I)
        Controller::I->advertsOn = false;
}

void Saves::CountStartAndTidyPanel(int startsBefore) {
    // Counts scene starts, not launches: every return from the menu counts again. A count stored at
    // the largest int stays there rather than wrapping round to a "first start".
    int starts = Mathf::SaturatingAdd(startsBefore, 1);
    SettingsStore::Current().SetInt(SettingsKeys::kCityStarts, starts);
    if (starts >= kStartsWithoutPanel) {
        CloseInformationText();
    } else if (cityButtons && cityButtons->panelWithText) {
        DistrictEvents::kInfoPanel.Emit(true);
    }
}

void Saves::LoadCoins() {
    if (!Controller::I)
        return;
    Controller& hub = *Controller::I;
    hub.wallet.Restore(SettingsStore::Current().GetInt(SettingsKeys::kCoins, 10));
}

std::vector<Saves::DistrictOpening> Saves::Openings() {
    Ref<SceneObject> resetButton;
    Ref<SceneObject> spoiler;
    if (Controller::I) {
        if (Controller::I->resetBallButton)
            resetButton = &Controller::I->resetBallButton->gameObject();
        spoiler = Controller::I->spoiler;
    }
    return {
        {1,
         &rayonFirst,
         {firstRayonZnaki, firstRayonColl, firstRayonTrig},
         {},
         &rayonFirstPositions,
         &rayonFirstRotations},
        {2,
         &rayonSecond,
         {secondRayonZnaki, secondRayonColl, secondRayonTrig},
         {},
         &rayonSecondPositions,
         &rayonSecondRotations},
        {3,
         &rayonThird,
         {thirdRayonZnaki, thirdRayonColl, thirdRayonTrig},
         {},
         &rayonThirdPositions,
         &rayonThirdRotations},
        {4,
         &rayonWithBall,
         {ballRayonZnaki, ballRayonColl, ballRayonTrig},
         {resetButton, ball},
         nullptr,
         nullptr},
        {5,
         &rayonMOST,
         {rayonMOSTZnaki, rayonMOSTColl, rayonMOSTTrig},
         {},
         &rayonMOSTPositions,
         &rayonMOSTRotations},
        {6,
         &rayonSCYSCRAPERS,
         {rayonSCYSCRAPERSZnaki, rayonSCYSCRAPERSColl, rayonSCYSCRAPERSTrig, fencingScyscapers},
         {spoiler},
         &rayonScyScrapersPositions,
         &rayonScyScrapersRotations},
        {8,
         &nearSkyScrapers,
         {nearSkyScrapersZnaki, nearSkyScrapersColl, nearSkyScrapersTrig},
         {},
         &rayonNEARScyScrapersPositions,
         &rayonNEARScyScrapersRotations},
    };
}

void Saves::OpenBoughtDistricts() {
    // The fixed order here is what puts the places of a restarted game in the order 1, 2, 3, 5, 6,
    // 8, whatever order the districts were bought in.
    for (const DistrictOpening& district : Openings()) {
        *district.flag = SettingsStore::Current().GetInt(DistrictGate::KeyOf(district.number), 0);
        // A flag counts only as exactly 1; anything else leaves the district closed.
        if (*district.flag == 1)
            Open(district);
    }
}

void Saves::Open(const DistrictOpening& district) {
    for (const Ref<SceneObject>& object : district.destroyed)
        if (object)
            Object::Destroy(object.get());
    for (const Ref<SceneObject>& object : district.shown)
        SceneAccess::Show(object);
    if (district.positions)
        Concatenation(*district.positions, *district.rotations);
}

void Saves::Concatenation(const std::vector<Vector3>& positions, const std::vector<Vector3>& rotations) {
    if (!Controller::I)
        return;
    Controller& hub = *Controller::I;
    positionOfNewStrets = positions;
    rotationsOfNewStrets = rotations;
    savedPassengerPositions = hub.passengerPositions;
    savedPassengerRotations = hub.passengerRotations;
    PassengerTableAppend::Append(hub, positionOfNewStrets, rotationsOfNewStrets);
}

void Saves::DeleteSettingsStore() {
    SettingsStore::Current().DeleteAll();
}

void Saves::CloseInformationText() {
    if (!cityButtons || !cityButtons->panelWithText)
        return;
    Object::Destroy(&cityButtons->panelWithText->gameObject());
    DistrictEvents::kInfoPanel.Emit(false);
}

} // namespace kerbside
