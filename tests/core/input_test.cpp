/*
 * Drives the input code as a mission frame does: keys, mouse motion, joystick values or queued
 * commands go in, cmd_InputFrame runs one frame, and a handler on the player's item notes the
 * commands that reach it. Tests compare that list, or the global state the commands changed. Much
 * of the state is global, so SetUp resets it before building the key map and calling
 * cmd_InitForMission, which is called again after a mouse binding or joystick option changes.
 */
#include "app/shell.h"
#include "core/base/format.h"
#include "core/input/command_queue.h"
#include "core/input/command_table.h"
#include "core/input/joystick.h"
#include "core/input/message_lines.h"
#include "mission/cinematic/timeline.h"
#include "mission/commands/bindings.h"
#include "mission/commands/command_executor.h"
#include "mission/commands/command_input.h"
#include "mission/commands/console.h"
#include "mission/commands/prompt.h"
#include "mission/commands/recording.h"
#include "tests/support/bytes.h"
#include "tests/support/game_files.h"
#include "tests/support/scripted.h"
#include "weapons/gunship/farp_menu.h"
#include "world/camera.h"
#include "world/game_settings.h"
#include "world/item_def.h"
#include "world/local_player.h"
#include "world/play_state.h"
#include "world/player_options.h"
#include "world/world_object.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <utility>

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of Command,
// outside the unnamed one, for failed comparisons to print readable fields.
void PrintTo(const Command& command, std::ostream* out)
{
    *out << str_Format("%d(%d, %d, %d)%s", command.id, command.value, command.amount, command.third,
                       command.reverse ? " reversed" : "");
}

namespace {

using Commands = std::vector<Command>;
using Id = CommandId;

Commands heard;

// A player whose controls note every command that passes the guards, and take none.
class Input : public testing::Test {
protected:
    void SetUp() override
    {
        // Returning false leaves the command untaken, so its normal effect still follows: a typed
        // MouseScale is both heard here and stored in the options.
        item.handleCommand = [](const Command& command) {
            heard.push_back(command);
            return false;
        };
        player.item = &item;
        player_State.object = &player;
        heard.clear();
        gameloop_State = {};
        cmd_Switches = {};
        farp_Menu = {};
        profile_Options = {};
        net_Session = {};
        mouse_State = {};
        sys_Block.active = true;
        kbd_Init();
        mouse_Init();
        cmd_BuildKeyMap();
        cmd_InitForMission();
    }

    void TearDown() override
    {
        // The player object belongs to the fixture, which is destroyed after each test, so the
        // global pointer to it must not stay behind.
        player_State.object = nullptr;
        farp_Menu = {};
        mouse_FreeHandlers();
        joy_Shutdown();
    }

    // Moves the frame counter on before the input runs, and empties heard while returning it, so a
    // call gives only what was heard since the last one.
    static Commands frame()
    {
        cmd_InputFrame(++gameloop_State.frameCounter);
        return std::exchange(heard, {});
    }

    static Commands tap(std::uint8_t key, char character = 0)
    {
        kbd_OnKeyDown(key);
        if (character)
            kbd_OnChar(character);
        kbd_OnKeyUp(key);
        return frame();
    }

    // Each character comes in on the W key, since the console takes its text from the character
    // and not the key. No typed key may give a command; Enter runs the line.
    static Commands enterAtConsole(std::string_view line)
    {
        tap(VirtualKey::Grave, '`');
        for (char character : line)
            EXPECT_EQ(tap('W', character), Commands());
        return tap(VirtualKey::Enter, '\r');
    }

    // Goes round the queue and the frame, straight to cmd_Execute. A refused command does not
    // reach the handler, which leaves heard empty.
    static bool passes(const Command& command)
    {
        cmd_Execute(command);
        return !std::exchange(heard, {}).empty();
    }

    ItemDef item;
    WorldObject player;
};

TEST_F(Input, HeldKeysRepeatWithAGrowingAmountAndOthersFireOnce)
{
    kbd_OnKeyDown('S');
    kbd_OnKeyDown('X');
    // S gives MoveBack and X gives Crouch. The amount of MoveBack grows by 12 a frame, but after
    // 203 frames it is 1020 and not 2436, so it is capped. Crouch comes once, though X stays down
    // and the command still counts as active.
    EXPECT_EQ(frame(), (Commands{{Id::Crouch, 0, 3}, {Id::MoveBack, 0, 12}}));
    EXPECT_EQ(frame(), (Commands{{Id::MoveBack, 0, 24}}));
    gameloop_State.frameCounter += 200;
    EXPECT_EQ(frame(), (Commands{{Id::MoveBack, 0, 1020}}));
    EXPECT_TRUE(cmd_IsActive(Id::Crouch));
    kbd_OnKeyUp('S');
    EXPECT_EQ(frame(), Commands());
}

TEST_F(Input, ModifiersAndTheMenuModeChooseTheCommand)
{
    EXPECT_EQ(tap(VirtualKey::LeftBracket), (Commands{{Id::CycleWeapon, 0, 3, 0, true}}));
    EXPECT_EQ(tap(VirtualKey::PageDown), (Commands{{Id::Prone, 0, 3}}));
    kbd_OnKeyDown(VirtualKey::Control);
    EXPECT_EQ(tap(VirtualKey::PageDown).front().id, Id::RepeatCommand);
    cmd_ResetInput();
    kbd_OnKeyDown(VirtualKey::Shift);
    EXPECT_EQ(tap(VirtualKey::RightBracket).front(), (Command{Id::CycleWeapon, 0, 3, 0, true}));
    cmd_ResetInput();

    cmd_Input.keyMode = KeyMode::Menu;
    EXPECT_EQ(tap('7'), (Commands{{Id::MenuOption7}}));
    EXPECT_EQ(tap(VirtualKey::Enter), (Commands{{Id::MenuAccept}}));

    // The rows of the arming-point menu answer only while that menu is open, and not for the wingman's.
    cmd_HomeRow(Id::Objectives)->category = CommandCategory::ArmingMenu;
    player_State.object = nullptr; // Else the open menu would take the command.
    // The two taps differ only in farp_Menu.open, so the change from Off to Conditions comes from
    // the row's category.
    tap('G');
    EXPECT_EQ(cmd_Switches.objectives, ObjectivesDisplay::Off);
    farp_Menu.open = true;
    tap('G');
    EXPECT_EQ(cmd_Switches.objectives, ObjectivesDisplay::Conditions);
}

TEST_F(Input, TheMouseLooksAndItsButtonsWorkWithoutMotion)
{
    gameloop_State.mouseX = 8;
    gameloop_State.mouseY = 2;
    // Each mouse axis is scaled by 4 and the vertical one changes sign: mouseY 2 gives pitch -8
    // and mouseX 8 gives a turn of 32.
    EXPECT_EQ(frame(), (Commands{{Id::LookPitch, -8}, {Id::TurnLeftAbsolute, 32}}));
    gameloop_State.commandMapOpen = true;
    EXPECT_EQ(frame(), Commands());

    gameloop_State = {};
    cmd_HomeRow(Id::Jump)->mouseMask = kBindLeftButton;
    cmd_InitForMission();
    mouse_State.buttons = MouseButton::Left;
    EXPECT_TRUE(cmd_QueueMouseEvent(MouseEvent::LeftDown));
    EXPECT_FALSE(cmd_QueueMouseEvent(MouseEvent::WheelBack));
    EXPECT_EQ(frame(), (Commands{{Id::Attack}, {Id::Jump}}));
}

TEST_F(Input, ACutsceneKeepsTheMouseFromTurningTheSoldier)
{
    cine_State.active = true;
    cine_State.primary.camera = 1;
    gameloop_State.mouseX = 8;
    gameloop_State.mouseY = 2;
    EXPECT_EQ(frame(), Commands()) << "both mouse axes are held back";
    kbd_OnKeyDown('S');
    const Commands walked = frame();
    ASSERT_EQ(walked.size(), 1u) << "the keys still walk";
    EXPECT_EQ(walked[0].id, Id::MoveBack);
    // With S still down, MoveBack would join the two mouse commands expected below.
    kbd_OnKeyUp('S');

    cine_State.epilogue = true; // The epilogue steers the player with the same commands.
    EXPECT_EQ(frame(), (Commands{{Id::LookPitch, -8}, {Id::TurnLeftAbsolute, 32}}));
    cine_State = {};
}

TEST_F(Input, AJoystickGivesAxesButtonsAndHatDirections)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 4, 1);
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    const auto device = platform::Joystick::open(index); // A real one may come first in the list.
    joy_SelectDevice(device.get());
    profile_Options.joystickOn = profile_Options.throttleOn = profile_Options.hatAsButtons =
        profile_Options.flipJoystick = true;
    cmd_InitForMission();

    SDL_JoystickSetVirtualAxis(stick, 0, 0x7FF);
    EXPECT_EQ(frame(), Commands()) << "the dead zone, and a throttle that is not there";

    SDL_JoystickSetVirtualAxis(stick, 0, -32768);
    SDL_JoystickSetVirtualAxis(stick, 1, 32767);
    // The lowest reading of axis 0 becomes -1023, which RudderAxis carries as an unsigned 16-bit
    // number, 0x10000 - 1023 = 0xFC01, while PitchAxis keeps its sign.
    EXPECT_EQ(frame(), (Commands{{Id::RudderAxis, 0xFC01}, {Id::PitchAxis, -1023}}));

    SDL_JoystickSetVirtualAxis(stick, 0, 0);
    SDL_JoystickSetVirtualAxis(stick, 1, 0);
    SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_LEFTUP);
    EXPECT_EQ(frame(), (Commands{{Id::Attack}, {Id::RudderLeft}}));
    // Button 0 and the hat are both still held, but only the hat's command repeats, now with an
    // amount.
    EXPECT_EQ(frame(), (Commands{{Id::RudderLeft, 0, 3}}));

    SDL_JoystickDetachVirtual(index);
    EXPECT_EQ(frame(), Commands()) << "unplugged";
    SDL_JoystickClose(stick);
}

TEST_F(Input, TheQueueHoldsThirtyTwoAndKeepsItsOrder)
{
    // Lights waits at the head of the queue and holds back the Tracers behind it, so the first
    // frame gives nothing. The second gives Lights and the 31 Tracers that still fitted; the last
    // nine were dropped.
    cmd_Queue({Id::Lights}, 2);
    for (int i = 0; i < 40; ++i)
        cmd_Queue({Id::Tracers});
    EXPECT_EQ(frame(), Commands());
    EXPECT_EQ(frame().size(), 32u);

    cmd_QueueSecondary({Id::Attack, 1, 2, 3});
    EXPECT_EQ(frame(), (Commands{{Id::Attack, 1, 2, kSecondaryCommand}}));
}

TEST_F(Input, ARecordingPlaysBackToTheSameCommands)
{
    writeFile("zqlrc000.rcf", "taken");
    profile_Options.name = "Vale";
    game_Settings.missionFile = "C04M01.bms";
    ASSERT_TRUE(rec_FindFreeName());
    gameloop_State.mouseX = 3;
    // A braced list is evaluated from left to right, so the three frames run in the order written
    // here.
    const std::vector<Commands> played = {tap(VirtualKey::LeftBracket), frame(), tap('U')};
    rec_StopRecording();
    EXPECT_EQ(bytesOf(readTextFile("zqlrc001.rcf").substr(68, 20)),
              hex("C0000080 01000000 00000000 03000000 00000000"));

    // No key is pressed and the mouse motion differs from the recorded 3, so matching commands can
    // come only from the file. Name and mission are cleared so that the header has to restore
    // them.
    gameloop_State = {.mouseX = 99};
    profile_Options.name.clear();
    game_Settings.missionFile.clear();
    ASSERT_TRUE(rec_LoadHeader("zqlrc001.rcf"));
    EXPECT_EQ(profile_Options.name.view(), "Vale");
    EXPECT_EQ(game_Settings.missionFile.view(), "C04M01.bms");
    EXPECT_EQ((std::vector{frame(), frame(), frame()}), played);
    rec_StopPlayback();
    EXPECT_EQ(gameloop_State.missionEnd, MissionEnd::QuitProgram);

    const std::string good = readTextFile("zqlrc001.rcf");
    // The first copy ends inside the 68 bytes that come before the first command, the second has a
    // parent-directory step in them, and the third has a changed byte within that command.
    for (const std::string& bad :
         {good.substr(0, 60), std::string(good).replace(24, 3, "../"), std::string(good).replace(69, 1, "\x02")}) {
        writeFile("bad.rcf", bad);
        EXPECT_FALSE(rec_LoadHeader("bad.rcf"));
    }
}

TEST_F(Input, GuardsRefuseCommandsByTheStateOfTheGame)
{
    EXPECT_TRUE(passes({Id::Attack}));
    gameloop_State.paused = true;
    EXPECT_FALSE(passes({Id::Attack}));
    EXPECT_TRUE(passes({Id::NightVision}));

    // Assigning the whole state also lifts the pause, so the refusal below comes from gameOver
    // alone.
    gameloop_State = {.gameOver = true};
    EXPECT_FALSE(passes({Id::Attack}));
    EXPECT_TRUE(passes({.id = Id::Attack, .third = kGeneratedCommand}));
    net_Session.multiplayer = true;
    EXPECT_FALSE(passes({.id = Id::Attack, .third = kGeneratedCommand}));

    gameloop_State = {};
    EXPECT_FALSE(passes({Id::CameraZoomIn}));
    player.flags.set(ObjectFlag::Dead);
    EXPECT_FALSE(passes({Id::Attack}));
    EXPECT_TRUE(passes({Id::FreeLook})) << "it has no row";
}

TEST_F(Input, EscapeClosesOneThingAtATimeAndThenAsksToQuit)
{
    for (std::uint8_t key : {std::uint8_t(VirtualKey::Slash), std::uint8_t('R'), std::uint8_t(VirtualKey::F8)})
        tap(key);
    ASSERT_TRUE(cmd_Switches.help && cmd_Switches.messageLog && cmd_Switches.loadMenu && gameloop_State.paused);

    // Escape closes the load menu and its pause, then the message log, then the help. With nothing
    // left open, the fourth press brings the prompt that Y answers.
    tap(VirtualKey::Escape);
    EXPECT_FALSE(cmd_Switches.loadMenu || gameloop_State.paused || gameloop_State.frozen);
    tap(VirtualKey::Escape);
    EXPECT_TRUE(cmd_Switches.help && !cmd_Switches.messageLog);
    tap(VirtualKey::Escape);
    EXPECT_FALSE(cmd_Switches.help || cmd_Switches.quitPrompt);
    tap(VirtualKey::Escape);
    EXPECT_EQ(tap('Y'), (Commands{{Id::ExitMission}}));
    EXPECT_EQ(gameloop_State.missionEnd, MissionEnd::ToMenus);
}

TEST_F(Input, CameraAndRadarStopAtTheirLimits)
{
    // The start values lie just above the limits. Zooming steps by 0x800, from 0x9000 to 0x8800
    // and 0x8000, where the third press changes nothing; one RadarIn takes 16500 down to 16384.
    cmd_Switches.radarRange = 16500;
    cam_State.chaseDistance = 0x9000;
    cam_State.chasePitch = Angle(0xD0400000);
    cmd_Execute({Id::CameraZoomIn});
    EXPECT_EQ(cam_State.chaseDistance, 0x8800);
    for (Id id : {Id::RadarIn, Id::CameraZoomIn, Id::CameraZoomIn, Id::CameraUp, Id::CameraUp})
        cmd_Execute({id});
    EXPECT_EQ(cmd_Switches.radarRange, 16384);
    EXPECT_EQ(cam_State.chaseDistance, 0x8000);
    EXPECT_EQ(cam_State.chasePitch, Angle(0xD0000000));
}

TEST_F(Input, TheConsoleRunsTypedCommandsAndRemembersThem)
{
    // The backspace removes the x, and the name matches in any letter case. The command carries
    // 600 as typed, while the stored sensitivity stops at 511.
    EXPECT_EQ(enterAtConsole("MouseScalx\be 600 2"), (Commands{{Id::MouseScale, 600, 2}}));
    EXPECT_EQ(profile_Options.mouseSensitivity, 511);
    EXPECT_EQ(enterAtConsole("mousescale 1 2 3 4"), Commands());
    EXPECT_EQ(enterAtConsole("repeatcommand"), (Commands{{Id::RepeatCommand}}));

    tap(VirtualKey::Grave, '`');
    // Down walks back from the newest line, so the second press reaches the one before
    // repeatcommand. It was kept although its four arguments made it give no command.
    tap(VirtualKey::Down);
    tap(VirtualKey::Down);
    EXPECT_STREQ(prompt_GetText(), "mousescale 1 2 3 4");
    EXPECT_EQ(tap(VirtualKey::Escape, '\x1B'), Commands());
    EXPECT_EQ(prompt_GetText(), nullptr);
}

TEST_F(Input, ARepeatedChatLineIsOnlyShownUntilTimeHasPassed)
{
    // Lines are compared with their letter case, so Go passes straight after go. The wait for a
    // repeated go is over at 1281, and sending it at 1280 does not start the wait again.
    EXPECT_TRUE(chat_AllowLine("go"));
    EXPECT_TRUE(chat_AllowLine("Go"));
    scripted::advance(1280);
    chat_SendAll("go");
    EXPECT_EQ(msg_Lists.chatHistory[0].text.view(), "go");
    scripted::advance(1);
    EXPECT_TRUE(chat_AllowLine("go"));
}

} // namespace
