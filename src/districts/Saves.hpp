#pragma once

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/SceneObject.hpp"
#include "core/Vector3.hpp"
#include "districts/DistrictTables.hpp"

#include <string>
#include <vector>

namespace kerbside {

class CityButtons;

// The start-up load of the city's progress: the coins, the adverts switch, the count of city
// starts (the information panel goes from the third on) and every district bought before, whose
// signs, barrier and stop go and whose places join the hub's passenger tables again.
class Saves : public Component {
  public:
    int rayonFirst = 0;
    Ref<SceneObject> firstRayonZnaki;
    Ref<SceneObject> firstRayonColl;
    Ref<SceneObject> firstRayonTrig;
    int rayonSecond = 0;
    Ref<SceneObject> secondRayonZnaki;
    Ref<SceneObject> secondRayonColl;
    Ref<SceneObject> secondRayonTrig;
    int rayonThird = 0;
    Ref<SceneObject> thirdRayonZnaki;
    Ref<SceneObject> thirdRayonColl;
    Ref<SceneObject> thirdRayonTrig;
    int rayonWithBall = 0;
    Ref<SceneObject> ballRayonZnaki;
    Ref<SceneObject> ballRayonColl;
    Ref<SceneObject> ballRayonTrig;
    Ref<SceneObject> ball;
    int rayonMOST = 0;
    Ref<SceneObject> rayonMOSTZnaki;
    Ref<SceneObject> rayonMOSTColl;
    Ref<SceneObject> rayonMOSTTrig;
    int rayonSCYSCRAPERS = 0;
    Ref<SceneObject> rayonSCYSCRAPERSZnaki;
    Ref<SceneObject> rayonSCYSCRAPERSColl;
    Ref<SceneObject> rayonSCYSCRAPERSTrig;
    Ref<SceneObject> fencingScyscapers;
    int nearSkyScrapers = 0;
    Ref<SceneObject> nearSkyScrapersZnaki;
    Ref<SceneObject> nearSkyScrapersColl;
    Ref<SceneObject> nearSkyScrapersTrig;
    Ref<CityButtons> cityButtons;
    std::vector<Vector3> savedPassengerPositions;
    std::vector<Vector3> positionOfNewStrets;
    std::vector<Vector3> savedPassengerRotations;
    std::vector<Vector3> rotationsOfNewStrets;
    std::vector<Vector3> rayonFirstPositions = DistrictTables::Positions(1);
    std::vector<Vector3> rayonFirstRotations = DistrictTables::Rotations(1);
    std::vector<Vector3> rayonSecondPositions = DistrictTables::Positions(2);
    std::vector<Vector3> rayonSecondRotations = DistrictTables::Rotations(2);
    std::vector<Vector3> rayonThirdPositions = DistrictTables::Positions(3);
    std::vector<Vector3> rayonThirdRotations = DistrictTables::Rotations(3);
    std::vector<Vector3> rayonMOSTPositions = DistrictTables::Positions(5);
    std::vector<Vector3> rayonMOSTRotations = DistrictTables::Rotations(5);
    std::vector<Vector3> rayonScyScrapersPositions = DistrictTables::Positions(6);
    std::vector<Vector3> rayonScyScrapersRotations = DistrictTables::Rotations(6);
    std::vector<Vector3> rayonNEARScyScrapersPositions = DistrictTables::Positions(8);
    std::vector<Vector3> rayonNEARScyScrapersRotations = DistrictTables::Rotations(8);

    void Start() override;
    void Concatenation(const std::vector<Vector3>& positions, const std::vector<Vector3>& rotations);
    void DeleteSettingsStore();
    void CloseInformationText();

    // City starts from which the information panel is removed.
    static constexpr int kStartsWithoutPanel = 3;

  private:
    // What re-opening one district takes: its flag, what goes, what is shown, its places.
    struct DistrictOpening {
        int number;
        int* flag;
        std::vector<Ref<SceneObject>> destroyed;
        std::vector<Ref<SceneObject>> shown;
        const std::vector<Vector3>* positions;
        const std::vector<Vector3>* rotations;
    };

    void LoadAdvertSwitch();
    void CountStartAndTidyPanel(int startsBefore);
    void LoadCoins();
    void OpenBoughtDistricts();
    std::vector<DistrictOpening> Openings();
    void Open(const DistrictOpening& district);
};

} // namespace kerbside
