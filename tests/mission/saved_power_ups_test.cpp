#include "mission/save/object_records.h"
#include "tests/weapons/armoury.h"
#include "world/draw_types.h"

namespace {

class SavedPowerUps : public Armoury {
protected:
    SavedPowerUps()
    {
        net_Session = {.hosting = true, .hostPlays = true};
        loadPowerUps("powerup BOX|hp 10|respawn_time 2|end");
    }

    WorldObject& placePowerUp(int id)
    {
        WorldObject& box = placeBox(ItemCategory::Object, at(id, 0, 0), at(1, 1, 1));
        box.item->attributes.set(ItemAttribute::PowerUp);
        box.item->kind.setPowerUpName("box");
        box.id = id;
        return box;
    }

    // Through the bytes of a saved game, into the same power-up as a load lays it out: there to be taken.
    static void saveAndLoad(const WorldObject& from, WorldObject& into)
    {
        ByteWriter bytes;
        save_WriteObjectRecord(bytes, save_CaptureObject(from));
        save_RestoreObject(save_ReadObjectRecord(bytes.written()), &into);
    }

    static int pumpsUntilShown(WorldObject& box)
    {
        int pumps = 0;
        for (; !box.model && pumps < 1000; ++pumps)
            box.think(box);
        return pumps;
    }
};

// A power-up saved with n pumps of its countdown left shows on the pump after the nth, as it would have in play.
TEST_F(SavedPowerUps, ComeBackOnThePumpThatPlayWouldShowThem)
{
    for (const int left : {0, 1, 40}) {
        WorldObject& taken = placePowerUp(1);
        WorldObject& loaded = placePowerUp(2);
        effect_SpawnAll();
        ASSERT_NE(loaded.model, nullptr);
        powerup_Hide(taken, left);

        saveAndLoad(taken, loaded);
        EXPECT_EQ(loaded.model, nullptr) << left;
        EXPECT_EQ(pumpsUntilShown(loaded), left + 1) << left;
        EXPECT_EQ(pumpsUntilShown(taken), left + 1) << left;
        obj_ClearArrays();
    }
}

TEST_F(SavedPowerUps, OneThatLiesThereIsRecordedAsZeroAndStaysThere)
{
    WorldObject& lying = placePowerUp(1);
    WorldObject& loaded = placePowerUp(2);
    effect_SpawnAll();
    EXPECT_EQ(save_CaptureObject(lying).object.powerUp.respawnCountdown, 0);
    saveAndLoad(lying, loaded);
    EXPECT_NE(loaded.model, nullptr);
    EXPECT_EQ(pumpsUntilShown(loaded), 0);
}

} // namespace
