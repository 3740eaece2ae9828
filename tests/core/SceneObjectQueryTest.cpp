/*
 * Checks that searching an object tree for one component by a predicate goes in the same order as
 * listing them all, and stops at the first match. The fixture builds a small tree of numbered
 * components. Listed gives the order to compare with, and Visited records what the predicate was
 * shown; both pass on whether inactive objects count.
 */
#include "RuntimeFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kerbside {
namespace {

// A component with a number, to tell which one a query found.
struct Numbered : Component {
    explicit Numbered(int n) : number(n) {}
    int number;
};

class SceneObjectQueryTest : public RuntimeFixture {
  protected:
    // root(1) — a(2, 3) — a1(4); root — b(5), hidden or not
    void SetUp() override {
        RuntimeFixture::SetUp();
        root = &engine.CreateObject("root");
        root->AddComponent<Numbered>(1);
        SceneObject& a = engine.CreateObject("a", &root->transform());
        a.AddComponent<Numbered>(2);
        // A second component on the same object tests the order within an object as well as across
        // the tree.
        a.AddComponent<Numbered>(3);
        engine.CreateObject("a1", &a.transform()).AddComponent<Numbered>(4);
        b = &engine.CreateObject("b", &root->transform());
        b->AddComponent<Numbered>(5);
    }

    std::vector<int> Listed(bool includeInactive) {
        std::vector<int> numbers;
        for (Numbered* n : root->GetComponentsInChildren<Numbered>(includeInactive))
            numbers.push_back(n->number);
        return numbers;
    }

    // The numbers FindComponentInChildren looks at, in its order, up to the one it stops at.
    std::vector<int> Visited(int stopAt, bool includeInactive, int* found) {
        std::vector<int> seen;
        Numbered* hit = root->FindComponentInChildren<Numbered>(
            [&](Numbered& n) {
                seen.push_back(n.number);
                return n.number == stopAt;
            },
            includeInactive);
        *found = hit ? hit->number : 0;
        return seen;
    }

    SceneObject* root = nullptr;
    SceneObject* b = nullptr;
};

TEST_F(SceneObjectQueryTest, FindsInTheOrderTheListGivesAndStopsAtTheFirstMatch) {
    struct Case {
        int stopAt;
        bool hideB;
        bool includeInactive;
    };
    // No component has the number 0, so those cases go through the whole list and find nothing.
    // Looking for 5 also fails when b is hidden and hidden ones aren't asked for.
    for (Case c : {Case{3, false, false}, Case{5, false, false}, Case{0, false, false}, Case{5, true, false},
                   Case{0, true, false}, Case{5, true, true}, Case{0, true, true}}) {
        SCOPED_TRACE("stop at " + std::to_string(c.stopAt) + (c.hideB ? ", b hidden" : "") +
                     (c.includeInactive ? ", hidden ones too" : ""));
        b->SetActive(!c.hideB);
        std::vector<int> listed = Listed(c.includeInactive);
        int found = -1;
        std::vector<int> visited = Visited(c.stopAt, c.includeInactive, &found);
        auto at = std::find(listed.begin(), listed.end(), c.stopAt);
        // The match itself is included: with 1, 2, 3, 4, 5 listed, stopping at 3 expects 1, 2, 3.
        // Without a match the whole list is expected.
        std::vector<int> expected(listed.begin(), at == listed.end() ? at : at + 1);
        EXPECT_EQ(visited, expected);
        EXPECT_EQ(found, at == listed.end() ? 0 : c.stopAt);
    }
}

TEST_F(SceneObjectQueryTest, AHiddenRootFindsNothingUnlessHiddenOnesAreAskedFor) {
    root->SetActive(false);
    // Visited reports a miss as 0, so starting from -1 shows that it did write a result.
    int found = -1;
    EXPECT_TRUE(Visited(1, false, &found).empty());
    EXPECT_EQ(found, 0);
    Visited(4, true, &found);
    EXPECT_EQ(found, 4);
}

} // namespace
} // namespace kerbside
