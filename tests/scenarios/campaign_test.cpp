/*
 * Plays one campaign mission from its opening cinematic to the tally, and tests losing it,
 * changing the view, and saving and loading. The tests drive a Scenario with keys and mouse, and
 * push the story on by killing or removing groups directly. The helpers below read the game's
 * global state afresh at each call, so they can be polled while the scenario runs. Frame times are
 * long where a stretch just has to pass and short where a brief moment must be caught.
 */
#include "core/files/file.h"
#include "core/input/message_lines.h"
#include "frontend/player_info.h"
#include "frontend/profiles.h"
#include "mission/cinematic/camera_events.h"
#include "mission/cinematic/cinematic.h"
#include "mission/cinematic/picture_events.h"
#include "mission/cinematic/text_events.h"
#include "mission/dialogue.h"
#include "mission/save/saved_game.h"
#include "net/mission_tally.h"
#include "net/round_results.h"
#include "render/environment/env_transitions.h"
#include "sample/content/maps.h"
#include "sample/content/missions/campaign.h"
#include "tests/support/game_files.h"
#include "tests/support/scenario.h"
#include "tests/support/scripted_sound.h"
#include "tests/support/world_fixture.h"
#include "weapons/ammo_pools.h"
#include "weapons/weapon_def.h"
#include "world/camera.h"
#include "world/doors.h"
#include "world/local_player.h"
#include "world/object_ops.h"
#include "world/object_search.h"
#include "world/object_update.h"
#include "world/play_state.h"
#include "world/trigger_tables.h"

#include <cctype>
#include <csignal>
#include <sys/resource.h>

namespace {

using namespace sample::campaign;

constexpr std::string_view kMission = "C04M01.bms";

WorldObject& player()
{
    return *player_State.object;
}

// The shift is done before the mask, so the objective is a bit number: a winMask of 6, binary 110,
// is true for objectives 1 and 2 and false for 0.
bool isWon(Objective objective)
{
    return trig_State.winMask >> objective & 1;
}

// A character counts when his health is above zero and the Dead flag is not set. Removed and
// killed groups both come out as 0.
int living(Group group)
{
    int count = 0;
    for (const WorldObject& character : obj_Store.characters)
        count += character.group == group && character.health > 0 && !character.has(ObjectFlag::Dead);
    return count;
}

// Adds the reserve and the clip in the pool's units, so a round that takes several units counts as
// that many. A pool of 90 and a clip of 30 at one unit each give 120. The player must have a
// weapon in hand.
int roundsCarried()
{
    const WeaponSlot& slot = *player().weaponSlot;
    return weapon_GetAmmoPool(slot.weapon->ammoClass, player()) +
           weapon_ClipCount(slot, player()) * slot.weapon->unitsPerRound;
}

// Goes through the whole list, as later counters replace earlier ones. Null means that no counter
// exists yet, which the win test uses to wait for the tally.
const CineCounter* lastCounter()
{
    const CineCounter* last = nullptr;
    for (const auto& event : cine_State.events)
        if (event->type() == CineType::Counter)
            last = static_cast<const CineCounter*>(event.get());
    return last;
}

const CineSubImageFade* operationCard()
{
    for (const auto& event : cine_State.events)
        if (event->type() == CineType::SubImageFade)
            return static_cast<const CineSubImageFade*>(event.get());
    return nullptr;
}

// Gathers the events of one type that are not marked as generated, in list order. The cast is
// unchecked, so Event must be the class that belongs to the given type. The pointers lead into the
// cinematic's own list and last no longer than its events.
template <typename Event>
std::vector<const Event*> scriptEvents(CineType type)
{
    std::vector<const Event*> found;
    for (const auto& event : cine_State.events)
        if (event->type() == type && !event->generated)
            found.push_back(static_cast<const Event*>(event.get()));
    return found;
}

// The dip to dark over the last cut: the fade that comes in, and the one that goes out again.
const CineImageFade* darkening(CineFade direction)
{
    for (const CineImageFade* fade : scriptEvents<CineImageFade>(CineType::ImageFade))
        if (fade->direction == direction)
            return fade;
    return nullptr;
}

// Amber stands out against the sky and the green of the island.
int amberPixels(const Frame& frame, const GhwRect& area)
{
    // The far edges of the area are left out, and nothing is clipped, so it must lie within the
    // frame. A pixel with red 200 and blue 40 differs by 160 and counts; a grey one differs by 0.
    int count = 0;
    for (int y = area.y1; y < area.y2; ++y)
        for (int x = area.x1; x < area.x2; ++x)
            count += redOf(frame.at(x, y)) - blueOf(frame.at(x, y)) > 60;
    return count;
}

class Campaign : public testing::Test {
protected:
    void start()
    {
        ASSERT_TRUE(game.startMission(kMission));
        game.setFrameTime(160);
        game.wait(500);
    }

    Scenario game;
};

TEST_F(Campaign, OpensWithACinematicThatEscapeSkips)
{
    ASSERT_TRUE(game.startMission(kMission, Scenario::Opening::Played));
    game.setFrameTime(320);
    // By this tick the card should be up and nearly opaque; its picture must be built before its
    // area is looked at.
    ASSERT_TRUE(game.waitUntil([] { return cine_State.tick >= 195; }));
    ASSERT_TRUE(operationCard() && operationCard()->picture.isBuilt());
    EXPECT_GT(operationCard()->opacity, 0.8f);
    const GhwRect card = operationCard()->area;
    const Frame held = captureFrame("cinematic_card");
    // A strip six pixels high just inside the card's top edge, where the dark ground is measured;
    // the amber is counted over the whole card.
    const gpu::Rect panel{card.x1 + 12, card.y1 + 8, card.x2 - 12, card.y1 + 14};
    EXPECT_LT(redOf(averageColor(held, panel)), 48);
    EXPECT_GT(amberPixels(held, card), 100);

    ASSERT_TRUE(game.waitUntil([] { return cine_State.tick > 300; }));
    const Frame village = captureFrame("cinematic_village");
    // The top of the picture is black while its middle is not, which shows the bars of the
    // cinematic's frame. The mask drops the alpha byte.
    EXPECT_EQ(village.at(village.width / 2, 10) & 0xFFFFFF, 0u);
    EXPECT_NE(village.at(village.width / 2, village.height / 2) & 0xFFFFFF, 0u);
    EXPECT_GT(math_ApproxDistPoints(cine_GetCameraPos().position, player().pose.position), units(200));

    // Shorter frames, so that the dissolve is caught on its way and not stepped over.
    game.setFrameTime(48);
    ASSERT_TRUE(game.waitUntil([] { return cine_State.dissolve.blend > 0.4f; }));
    captureFrame("cinematic_dissolve");
    EXPECT_FALSE(operationCard()->picture.isBuilt()) << "the card's picture is given back once it has been shown";

    // The sea run opens a chapter of its own; a marker lasts as long again as the tick it starts on, and 31 more.
    const auto chapters = scriptEvents<CineChapterMarker>(CineType::ChapterMarker);
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters[1]->start, 360);
    // 360 for the start, 360 again for the length and 31 more make 751.
    EXPECT_EQ(chapters[1]->lastTick(), 751);
    const auto surf = scriptEvents<CineSoundMarker>(CineType::SoundMarker);
    ASSERT_EQ(surf.size(), 1u);
    EXPECT_TRUE(surf[0]->isLiveAt(400));
    const auto boats = scriptEvents<CineMoveObject>(CineType::MoveObject);
    ASSERT_EQ(boats.size(), 1u);
    const CineMoveObject& boat = *boats[0];
    EXPECT_EQ(boat.serialNumber, 1);
    EXPECT_GT(boat.current.position.x, units(214));
    EXPECT_LT(boat.current.position.x, units(251));
    EXPECT_GT(boat.current.position.y, units(-786));
    EXPECT_LT(boat.current.position.y, units(-727));

    // Both fades are checked here because the conditions below follow the pointers without a test
    // of their own.
    ASSERT_TRUE(darkening(CineFade::In) && darkening(CineFade::Out));
    game.setFrameTime(320);
    ASSERT_TRUE(game.waitUntil([] { return cine_State.tick >= 650; }));
    EXPECT_TRUE(darkening(CineFade::In)->picture.isBuilt());
    EXPECT_GE(boat.current.position.x, units(240)) << "the landing craft's path runs on with the shot";
    // The fade is brief, so the frames are made short again to catch it near its darkest.
    game.setFrameTime(32);
    ASSERT_TRUE(game.waitUntil([] { return darkening(CineFade::In)->opacity > 0.9f; }));
    const Frame dark = captureFrame("cinematic_dark");
    // The middle half across and the middle third down, clear of the black bars: in a frame of
    // 1024 by 768 that is 256 to 768 by 256 to 512.
    const gpu::Rect middle{dark.width / 4, dark.height / 3, dark.width * 3 / 4, dark.height * 2 / 3};
    EXPECT_LT(greenOf(averageColor(dark, middle)), 32);
    ASSERT_TRUE(game.waitUntil([] { return cine_State.tick >= 745; }));
    EXPECT_LT(darkening(CineFade::Out)->opacity, 0.5f);
    const Frame opening = captureFrame("cinematic_eyes_open");
    // Compared with the dark frame rather than a fixed value, so what counts is that the picture
    // has grown lighter.
    EXPECT_GT(greenOf(averageColor(opening, middle)), greenOf(averageColor(dark, middle)) + 16);

    game.press(VirtualKey::Escape);
    EXPECT_TRUE(game.waitUntil([] { return !cine_IsPlaying(); }, 30'000));
    EXPECT_GT(cine_State.tick, 800);
    game.wait(100);
    const Frame beach = captureFrame("cinematic_over");
    // The same spot was black during the cinematic; now the bars must be gone.
    EXPECT_NE(beach.at(beach.width / 2, 10) & 0xFFFFFF, 0u);
    EXPECT_EQ(game.stateName(), "Game Loop");
}

TEST_F(Campaign, IsWonAndCountedInTheProfile)
{
    start();
    profile_Campaign = {4, 1};
    game.keyDown('W');
    ASSERT_TRUE(game.waitUntil([] { return dlg_IsActive(kAshore); }, 30'000));
    game.keyUp('W');
    // The radio's lines are kept as ADPCM, each in a file of its own that the mission's dialogue library names. The
    // call lasts as long as they do, and is heard over the music.
    const HeapBytes radioLibrary = file_LoadFileEx("C04M01.qnf");
    ASSERT_TRUE(radioLibrary);
    EXPECT_EQ(bytes_AsText(radioLibrary.bytes().subspan(4, 4)), "QNF1");
    EXPECT_TRUE(file_Exists("RADIO1_1.wav"));
    // The sound mixed so far is taken and dropped, so that the next take holds just the wait that
    // follows. The same is done again after the call.
    takeMixedSound();
    game.wait(500);
    const std::vector<std::int16_t> firstLine = takeMixedSound();
    keepMixedSound("campaign_radio_call", firstLine);
    const double spoken = loudness(firstLine);
    captureFrame("campaign_radio");
    game.wait(3000);
    // Four waits into the call it must still be going on, or a line that was cut short would pass
    // the check that follows.
    EXPECT_FALSE(dlg_HasFinished(kAshore));
    ASSERT_TRUE(game.waitUntil([] { return dlg_HasFinished(kAshore); }, 30'000));
    game.wait(500);
    takeMixedSound();
    game.wait(500);
    const double after = loudness(takeMixedSound());
    EXPECT_GT(spoken, 2 * after) << "the line, over the music";

    // Taken while the air is still clear, since clearing the camp brings the mist; the view must
    // then sink below half of this.
    const Fixed clearDay = env_State.viewDistance.current;
    obj_KillGroup(kSentries);
    ASSERT_TRUE(game.waitUntil([] { return isWon(kClearCamp); }));
    game.setFrameTime(500);
    EXPECT_TRUE(game.waitUntil([&] { return env_State.viewDistance.current < clearDay / 2; }, 60'000));
    captureFrame("campaign_mist");

    obj_KillGroup(kGarrison);
    obj_KillById(kJammer);
    ASSERT_TRUE(game.waitUntil([] { return lastCounter() != nullptr; }, 30'000));
    EXPECT_EQ(server_Tally.objectivesDone, 3);
    // The counter starts from nothing and runs up to the score, so both ends are checked, and the
    // score itself must be above zero or the run would prove nothing.
    EXPECT_EQ(lastCounter()->shown, 0);
    EXPECT_TRUE(game.waitUntil([] { return lastCounter()->shown == server_Tally.score(); }, 30'000));
    EXPECT_GT(server_Tally.score(), 0);
    game.wait(3000);
    captureFrame("campaign_tally");

    game.press(VirtualKey::Enter);
    // The results and the profile are read after the mission has been left, so they must outlive
    // it.
    ASSERT_TRUE(game.waitUntil([&] { return game.stateName() == "MainMenu"; }));
    EXPECT_EQ(client_Results.winningTeam, 1);
    EXPECT_EQ(profile_Current().lifetime.missionsPlayed, 1);
}

TEST_F(Campaign, TheViewKeysLookFromBehindThroughTheEyesAndOverTheHands)
{
    start();
    const Frame eyes = captureFrame("campaign_eyes");
    game.press(VirtualKey::F3);
    ASSERT_EQ(cam_State.mode, CameraMode::Chase);
    game.wait(500);
    // Kept as the measure for later: once the camera has been moved back with the keypad, it must
    // be farther from the player than this.
    const Fixed behind = math_ApproxDistPoints(cam_State.pose.position, player().pose.position);
    EXPECT_GT(behind, units(1));

    const Angle pitch = cam_State.chasePitch;
    game.hold(VirtualKey::Numpad8, 500);
    EXPECT_LT(cam_State.chasePitch, pitch);
    const Fixed distance = cam_State.chaseDistance;
    game.hold(VirtualKey::Numpad9, 500);
    EXPECT_GT(cam_State.chaseDistance, distance);
    // The wanted distance changes at once, but the camera's pose is given time to follow before it
    // is measured.
    game.wait(500);
    EXPECT_GT(math_ApproxDistPoints(cam_State.pose.position, player().pose.position), behind);
    const Frame chase = captureFrame("campaign_chase_view");
    // More than a quarter of the pixels must change: at 640 by 480 that is over 76,800.
    EXPECT_GT(countDifferences(eyes, chase, 16), eyes.width * eyes.height / 4);

    game.press(VirtualKey::F1);
    EXPECT_EQ(cam_State.mode, CameraMode::FirstPerson);
    game.wait(500);
    EXPECT_LT(math_ApproxDistPoints(cam_State.pose.position, player().pose.position), units(2));
    EXPECT_FALSE(profile_Options.viewFlags.has(PlayerViewFlag::FirstPersonModels));
    const Frame bare = captureFrame("campaign_eyes_bare");

    game.press(VirtualKey::F2);
    game.wait(200);
    EXPECT_TRUE(profile_Options.viewFlags.has(PlayerViewFlag::FirstPersonModels));
    const Frame hands = captureFrame("campaign_eyes_hands");
    // Right of the middle in the bottom third, where the weapon is held. At 640 by 480 it is the
    // square from 320 to 480 both ways.
    const gpu::Rect weapon{hands.width / 2, hands.height * 2 / 3, hands.width * 3 / 4, hands.height};
    EXPECT_GT(colorDistance(averageColor(bare, weapon), averageColor(hands, weapon)), 24);
}

TEST_F(Campaign, IsLostWithTheOperatorAndCanBeTriedAgain)
{
    start();
    obj_KillById(kOperator);
    // The operator's death alone ends the mission, and the other side wins without a closing
    // cinematic.
    ASSERT_TRUE(game.waitUntil([] { return gameloop_State.gameOver; }));
    game.wait(500);
    captureFrame("campaign_lost");
    EXPECT_EQ(client_Results.winningTeam, 2);
    EXPECT_FALSE(cine_IsPlaying());

    game.press('R');
    // Trying again has to clear the lost state and get past any opening before the operator is
    // looked for.
    ASSERT_TRUE(game.waitUntil([] { return !gameloop_State.gameOver && !cine_IsPlaying(); }, 30'000));
    EXPECT_TRUE(obj_IsAliveById(kOperator));
}

TEST_F(Campaign, ALoadBringsBackWhatWasSaved)
{
    start();
    game.hold('W', 1500);
    const int fullLoad = roundsCarried();
    game.buttonDown();
    game.wait(600);
    game.buttonUp();
    // One group is killed and another removed, so the save has to keep both kinds of absence apart
    // from the untouched sentries.
    obj_KillGroup(kGarrison);
    obj_RemoveGroup(kPatrol);
    player().health /= 2;
    game.wait(6000);

    // A copy, not a reference: the player's own object is changed below and again by the load.
    const WorldObject saved = player();
    const int rounds = roundsCarried();
    // These two make sure that the save differs from a fresh mission. Otherwise a load that merely
    // started the mission over could match it.
    ASSERT_LT(rounds, fullLoad);
    ASSERT_EQ(door_Slots().front().state, DoorState::Open);
    game.press(VirtualKey::F5);
    game.press('2');
    game.type("Beach\r");
    SaveHeader header;
    ASSERT_TRUE(save_ReadHeader(save_SlotFileName(2), header));
    EXPECT_TRUE(header.label.view().ends_with("Beach"));

    // Everything changed from here to the load lies after the save and must be undone by it:
    // place, health, the sentries, the jammer and the won objective.
    game.hold('W', 1500);
    player().health = 5;
    obj_KillGroup(kSentries);
    obj_KillById(kJammer);
    ASSERT_TRUE(game.waitUntil([] { return isWon(kClearCamp); }));

    game.press(VirtualKey::F8);
    game.press('2');
    game.wait(3000);
    EXPECT_TRUE(isNear(player().pose.position, saved.pose.position, 0.1));
    EXPECT_EQ(player().health, saved.health);
    EXPECT_EQ(roundsCarried(), rounds);
    EXPECT_EQ(living(kSentries), 3);
    EXPECT_EQ(living(kGarrison), 0);
    EXPECT_EQ(living(kPatrol), 0);
    EXPECT_TRUE(obj_IsAliveById(kJammer));
    EXPECT_EQ(door_Slots().front().state, DoorState::Open);
    // The village was freed before the save and the camp cleared after it, so one objective must
    // survive the load and the other must not.
    EXPECT_TRUE(isWon(kFreeVillage));
    EXPECT_FALSE(isWon(kClearCamp));
    EXPECT_FALSE(cine_IsPlaying());
    captureFrame("campaign_loaded");
}

TEST_F(Campaign, ABadSaveHarmsNeitherTheGameNorTheOlderFile)
{
    start();
    // Slot 1 now holds a good save. Its bytes serve as the source of the damaged copies and as the
    // measure of whether the file is left alone.
    ASSERT_TRUE(save_SaveCommand(1, ""));
    const std::string file = save_SlotFileName(1);
    const std::string whole = readTextFile(file);
    game.hold('W', 1000);

    const auto changed = [&](std::size_t offset) {
        std::string copy = whole;
        // Flipping three bits changes the byte whatever it was: 0x00 becomes 0x70, and 0x43
        // becomes 0x33.
        copy[offset] ^= 0x70;
        return copy;
    };
    constexpr std::size_t kPlayerRecord = 340 + 2100;
    // A refused load must leave the running game where it was, so the counter has to read the same
    // after each attempt.
    const std::uint32_t frame = gameloop_State.frameCounter;
    // The copies are one byte short, cut at 3000 bytes, just four letters long, or whole with a
    // single byte changed at the given offset.
    for (const std::string& damaged :
         {whole.substr(0, whole.size() - 1), whole.substr(0, 3000), std::string("skvm"), changed(15), changed(16),
          changed(20), changed(68), changed(272), changed(kPlayerRecord + 14)}) {
        writeFile("damaged.bmx", damaged);
        EXPECT_FALSE(save_LoadCommand("damaged.bmx"));
        EXPECT_EQ(gameloop_State.frameCounter, frame);
    }

    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // No file may grow past 4096 bytes, so the save fails partway as it would on a full disk. The
    // hard limit is kept, because an ordinary process could not raise it again.
    const rlimit fullDisk{4096, limit.rlim_max};
    // By default this signal ends the process. When it is ignored, the write that goes over the
    // limit returns an error instead, which the save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &fullDisk);
    const bool saved = save_SaveCommand(1, "");
    // Put back at once, as the limit holds for the whole process and the test goes on to write
    // files.
    setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_FALSE(saved);
    EXPECT_EQ(readTextFile(file), whole);

    // The mission's name is the same in other letters.
    std::string otherLetters = whole;
    // The name starts at byte 20 and ends at the first zero, so nothing past it is touched.
    for (std::size_t at = 20; otherLetters[at] != 0; ++at)
        otherLetters[at] = char(std::tolower(otherLetters[at]));
    // A name without capitals would leave the copy unchanged and make the load below a test of
    // nothing.
    ASSERT_NE(otherLetters, whole);
    writeFile("letters.bmx", otherLetters);
    EXPECT_TRUE(save_LoadCommand("letters.bmx"));
}

} // namespace
