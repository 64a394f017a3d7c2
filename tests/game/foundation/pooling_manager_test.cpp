/*
 * Runs PoolingManager through real engine frames and looks straight into its groups. The fixture
 * registers two templates and builds a manager with one entry that has prefabs and one that has
 * none. The tests then take objects, switch them off and compare the size of listObjectPool to
 * tell reuse from growth. The pools are filled during the start-up frame, so Frame() has to run
 * before the first GetObject.
 */
#include <gtest/gtest.h>

#include "game/foundation/pooling_manager.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"

namespace {

struct Tagged : ng::Component {
    std::string from;
};

struct PoolingManagerTest : ngtest::EngineFixture {
    PoolingManager* pool = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        // The instance outlives a single test, so one left by an earlier test is forgotten before
        // a new manager is added.
        PoolingManager::ResetInstanceForTests();
        // The lambda copies path because it is called long after this loop variable is gone.
        for (std::string path : {"T/A", "T/B"})
            engine.RegisterTemplate(path, [path](ng::Engine& e) {
                ng::GameObject* o = e.CreateObject(path);
                o->AddComponent<Tagged>()->from = path;
                return o;
            });
        ng::GameObject* holder = engine.CreateObject("PoolingManager");
        engine.BeginBuild();
        pool = holder->AddComponent<PoolingManager>();
        // Two prefabs times a count of 3 give the 6 KeyLevel objects the tests rely on.
        pool->gameObjectPoolingInfo = {
            {"keys", NamePrefabPool::KeyLevel, {"T/A", "T/B"}, 3},
            {"empty", NamePrefabPool::Character_AI, {}, 2},
        };
        engine.EndBuild();
    }
    // Counts active and inactive entries alike. A result of 0 can mean an empty group or no group.
    size_t Count(NamePrefabPool kind) {
        for (auto& g : pool->listParrentPool)
            if (g.namePool == kind) return g.listObjectPool.size();
        return 0;
    }
};

TEST_F(PoolingManagerTest, PreCreatesEveryTemplateTimesCountInactiveAndNamed) {
    ngtest::LogCapture logs;
    Frame();  // start-up
    ASSERT_EQ(pool->listParrentPool.size(), 2u);
    auto& g = pool->listParrentPool[0];
    EXPECT_EQ(g.name, "KeyLevel Pool");
    EXPECT_EQ(g.parrentSpawnObj->name(), "KeyLevel Pool");
    EXPECT_EQ(g.parrentSpawnObj->parent(), &pool->gameObject());
    ASSERT_EQ(g.listObjectPool.size(), 6u);
    for (auto& h : g.listObjectPool) {
        EXPECT_FALSE(h->activeSelf());
        EXPECT_EQ(h->name(), "KeyLevel");
    }
    EXPECT_TRUE(logs.Contains("Character_AI Pool prefab is null"));
    EXPECT_EQ(pool->GetObject(NamePrefabPool::Character_AI), nullptr);
}

TEST_F(PoolingManagerTest, TakesInactiveObjectsThenGrowsAndUnknownKindsAreEmpty) {
    Frame();
    ng::GameObject* parent = engine.CreateObject("parent");
    parent->transform().SetPosition({5, 0, 0});
    std::vector<ng::GameObject*> taken;
    // Six takes use up the pre-created objects, so the seventh below has to create one.
    for (int i = 0; i < 6; ++i)
        taken.push_back(pool->GetObject(NamePrefabPool::KeyLevel, &parent->transform()));
    for (auto* o : taken) {
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->activeSelf());
        EXPECT_EQ(o->parent(), parent);
    }
    ng::GameObject* extra =
        pool->GetObject(NamePrefabPool::KeyLevel, ng::Vec3{1, 2, 0}, &parent->transform());
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(Count(NamePrefabPool::KeyLevel), 7u);
    EXPECT_EQ(extra->transform().position(), (ng::Vec3{1, 2, 0}));
    EXPECT_EQ(pool->GetObject(NamePrefabPool::BossClankoAI), nullptr);
    // Deactivated objects are handed out again.
    taken[2]->SetActive(false);
    // The other six are still active, so taken[2] is the only one free to be handed out.
    EXPECT_EQ(pool->GetObject(NamePrefabPool::KeyLevel), taken[2]);
}

TEST_F(PoolingManagerTest, KindWithoutGroupGetsOneOnFirstTake) {
    pool->gameObjectPoolingInfo.push_back({"boss", NamePrefabPool::BossGrabboAI, {"T/A"}, 0});
    Frame();
    size_t groups = pool->listParrentPool.size();
    // Both entries arrive after start-up. Taking a BossStiltaAI must add one group with one
    // object, although its count is 5.
    pool->gameObjectPoolingInfo.push_back({"late", NamePrefabPool::KeyLevel, {"T/A"}, 1});
    pool->gameObjectPoolingInfo.push_back({"new", NamePrefabPool::BossStiltaAI, {"T/B"}, 5});
    ng::GameObject* o = pool->GetObject(NamePrefabPool::BossStiltaAI);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(pool->listParrentPool.size(), groups + 1);
    EXPECT_EQ(Count(NamePrefabPool::BossStiltaAI), 1u);  // nothing pre-created
    EXPECT_EQ(o->parent(), pool->listParrentPool.back().parrentSpawnObj.Get());
}

TEST_F(PoolingManagerTest, DelayedDisableAndDisableAllCancelsPendingOnes) {
    Frame();
    ng::GameObject* a = pool->GetObject(NamePrefabPool::KeyLevel);
    ng::GameObject* b = pool->GetObject(NamePrefabPool::KeyLevel);
    pool->DisableObject(a, 0.5f);
    pool->DisableObject(b, 0);
    Frame();
    EXPECT_FALSE(b->activeSelf());  // a delay of 0 waits one frame
    // This stops short of the 0.5 s delay of a; the second run of 0.3 s passes it.
    Run(0.3);
    EXPECT_TRUE(a->activeSelf());
    Run(0.3);
    EXPECT_FALSE(a->activeSelf());

    ng::GameObject* c = pool->GetObject(NamePrefabPool::KeyLevel);
    pool->DisableObject(c, 1.0f);
    engine.Destroy(pool->listParrentPool[0].listObjectPool[5].Get());
    Frame();
    pool->DisableAllObject();
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(Count(NamePrefabPool::KeyLevel), 5u);  // the destroyed entry is dropped
    // Switched on by hand, c then lives through 1.2 s, longer than its 1 s delay, so a surviving
    // timer would show.
    c->SetActive(true);
    Run(1.2);
    EXPECT_TRUE(c->activeSelf());  // its pending disable was cancelled
}

}  // namespace
