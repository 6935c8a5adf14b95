/*
 * Brings the game up and takes it down again. Before the window exists, main_PreInit looks at the
 * mark left by the last run, sets its own, reads the switches and surveys the machine. main_Run
 * then calls main_Init, enters the state loop if that succeeds, and calls main_Shutdown in either
 * case. main_Init works upwards from heaps and files through input, archive and texts to the
 * device and the display, and stops at the first step that reports failure. Shutdown can therefore
 * follow a partial start, and its steps must allow for that.
 */
#include "app/startup.h"

#include "app/command_line.h"
#include "app/display.h"
#include "app/floor_links.h"
#include "app/game_state.h"
#include "app/glue.h"
#include "app/launch.h"
#include "app/shell.h"
#include "app/system_survey.h"
#include "app/video_test.h"
#include "audio/audio.h"
#include "audio/music.h"
#include "characters/char_attr.h"
#include "core/base/byte_reader.h"
#include "core/base/error_log.h"
#include "core/base/errors.h"
#include "core/base/fixed_matrix.h"
#include "core/base/format.h"
#include "core/base/memory.h"
#include "core/files/archive.h"
#include "core/files/def_reader.h"
#include "core/files/file.h"
#include "core/files/scramble.h"
#include "core/files/text_lookup.h"
#include "core/files/text_table.h"
#include "core/input/command_table.h"
#include "core/input/force_feedback.h"
#include "core/input/joystick.h"
#include "core/input/keyboard.h"
#include "core/input/mouse.h"
#include "core/settings/config.h"
#include "frontend/front_end.h"
#include "frontend/key_remap.h"
#include "frontend/player_info.h"
#include "frontend/profiles.h"
#include "graphics/brelk/interface_table.h"
#include "mission/commands/command_input.h"
#include "mission/game_fonts.h"
#include "net/client/client.h"
#include "net/gate_query.h"
#include "net/provider.h"
#include "net/server/bans.h"
#include "net/server/seats.h"
#include "platform/clock.h"
#include "platform/crash.h"
#include "platform/files.h"
#include "platform/process.h"
#include "render/environment/sky_dome.h"
#include "weapons/ammodef.h"
#include "weapons/powerup.h"
#include "world/behaviour_tables.h"
#include "world/item_def.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/sound_emitters.h"
#include "world/world_markers.h"

#include <sstream>

namespace {

using platform::BoxButtons;
using platform::BoxIcon;

constexpr const char* kRunStateFile = "zqldrs.flg";
constexpr const char* kDumpFile = "SYSDUMP.TXT";
constexpr std::string_view kCodeFile = "CC.BIN";
constexpr std::uint32_t kSetupCodeMask = 0x5B17E4A3;

constexpr std::uint64_t kMegabyte = 1 << 20;
constexpr std::uint64_t kLeastPageFile = 140 * kMegabyte;

// The system keeps some memory for itself, which would make 128 MB read as 127.
constexpr std::uint64_t kReservedMemory = 786'432;

constexpr std::uint32_t kSettleMilliseconds = 100;

// The lines of "earlyerr.txt".
enum class EarlyError { NoMmx = 1, NoMainHeap = 3, NoArchive = 4, NoErrorTexts = 5 };

// The user's lock keys as main_PreInit found them; main_Shutdown puts them back.
struct LockKeys {
    bool scroll = false;
    bool caps = false;
    bool num = false;
} savedLockKeys;

void showEarlyError(EarlyError error)
{
    constexpr std::size_t kMaxLength = 1023;
    // Shown as it stands when the file cannot be read.
    std::string text = "Error: Unable to open EARLYERR.TXT";
    if (const auto file = platform::readTextFile("earlyerr.txt")) {
        std::istringstream lines(*file);
        // The error's value is its line, counted from one: NoArchive is 4, so four reads leave the
        // fourth line in the text.
        for (int line = 0; line < int(error); ++line)
            std::getline(lines, text);
        // A file with too few lines leaves the stream failed, and the error's number is shown
        // instead. A last line without a line break still counts as read.
        text = lines ? str_Trim(text).substr(0, kMaxLength) : str_Format("Start-up error %i", error);
    }
    platform::messageBox(text, "");
}

bool lastRunCrashed()
{
    std::istringstream lines(platform::readTextFile(kRunStateFile).value_or(""));
    bool inSection = false;
    for (std::string text; std::getline(lines, text);) {
        const std::string_view line = str_Trim(text);
        const std::size_t equals = line.find('=');
        // The entry counts only inside [GENERAL]: "RUNSTATE=1" there means a crash, "RUNSTATE=0" a
        // clean end. A later section header switches the search off again.
        if (line.starts_with('['))
            inSection = str_EqualNoCase(line, "[GENERAL]");
        else if (inSection && equals != line.npos && str_EqualNoCase(str_Trim(line.substr(0, equals)), "RUNSTATE"))
            return str_ToInt(line.substr(equals + 1)) != 0;
    }
    // A missing file or entry counts as a clean end, so a first start asks nothing.
    return false;
}

// The reporter is optional.
void runCrashReporter(std::vector<std::string> words)
{
    // The program has to be the first word, with its arguments after it.
    words.insert(words.begin(), platform::resolvePath(platform::currentFolder() + "/Mavrit.exe"));
    if (const auto process = platform::startProcess(words))
        platform::waitForProcess(*process);
}

void offerCrashReport()
{
    const auto answer = platform::messageBox("It appears that the game did not previously terminate correctly.\r\n"
                                             "Do you wish to send an error report to Quillmar at this time?",
                                             "ABEND Notice", BoxButtons::YesNo);
    // Any other answer lets the start go on as usual.
    if (answer != platform::BoxAnswer::Yes)
        return;
    // The mark is cleared first, so that the next start does not ask about the same crash again.
    main_SetRunState(false);
    runCrashReporter({});
    platform::exitProcess(1);
}

void describeProgram()
{
    main_State.shortVersion = str_Format("V%i.%i.%i", 0, 0, 1);
    main_State.longVersion = str_Format("V%i.%i.%i.%i", 0, 0, 1, 22);
    main_State.shuttingDown = false;
    sys_Block.mainHeapSize = kMainHeapSize;
    sys_Block.secondHeapSize = kSecondHeapSize;
    sys_Block.thirdHeapSize = kThirdHeapSize;
    sys_Block.title = kProductTitle;
    // The block borrows this text, so longVersion must not change while the version is in use.
    sys_Block.version = main_State.longVersion.c_str();
    sys_SetDumpFileName(kDumpFile);
}

void surveyMachine()
{
    const SystemInfo info = sys_DetectCPU();
    // A reported 133,431,296 bytes plus the 786,432 reserved make exactly 128 MB. The division
    // rounds down, so without the addition the result would be 127.
    main_State.memoryMegabytes = std::uint32_t((info.memory.totalPhysical + kReservedMemory) / kMegabyte);
    // Missing MMX is only reported; the start goes on.
    if (!info.mmx)
        showEarlyError(EarlyError::NoMmx);
}

bool startBaseLayers()
{
    // Of these layers only the main heap can stop the start.
    if (!mem_Init(sys_Block.mainHeapSize)) {
        showEarlyError(EarlyError::NoMainHeap);
        return false;
    }
    mem_InitHeap2(sys_Block.secondHeapSize);
    mem_InitHeap3(sys_Block.thirdHeapSize);
    math_InitSinTable();
    skydome_Construct();
    kbd_Init();
    file_Init();
    return true;
}

void startJoystick()
{
    joy_Init();
    // Without force feedback the current profile's setting is switched off too.
    if (!joy_InitForceFeedback())
        profile_Current().controls.forceFeedback = 0;
    ffb_SetSwitch([] { return profile_Options.joystickOn && profile_Options.forceFeedback; });
    ffb_Init();
}

std::uint32_t readLocalCode()
{
    const Bytes file = platform::readFile(kCodeFile).value_or(Bytes());
    ByteReader in(file);
    const std::uint32_t first = in.u32();
    const std::uint32_t second = in.u32();
    // The second number counts when the file is long enough to hold it; a shorter file falls back
    // on the first.
    return in.ok() ? second : first;
}

void openArchive()
{
    // sys_Exit does not return, so the steps after this one can count on an open archive.
    if (res_OpenArchive(kResourceArchiveName, "", main_SetupFolder()) != ArchiveSetResult::Open) {
        showEarlyError(EarlyError::NoArchive);
        sys_Exit();
    }
    if (main_Switches.development)
        file_SetLooseFirst(true);
}

void loadTexts()
{
    text_Tables = {.errors = textmgr_Load("gameerr.bin", kStartupTextTag)};
    // Missing error texts are reported but do not stop the start.
    if (!text_Tables.errors)
        showEarlyError(EarlyError::NoErrorTexts);
    text_Tables.game = textmgr_Load("gametext.bin", kStartupTextTag);
    text_Tables.keyHelp = textmgr_Load("keyhelp.bin", kStartupTextTag);
}

void warnOfSmallPageFile()
{
    if (sys_DetectCPU().memory.availablePageFile < kLeastPageFile)
        platform::messageBox(
            "Warning:  Your Windows Virtual Memory swap file is less than the minimum recommended size of 140Mb\r\n"
            "You may have to reduce video detail settings in the game in order to play the game.\r\n"
            "Please refer to the README.TXT for more information.",
            kProductTitle, BoxButtons::Ok, BoxIcon::Warning);
}

bool chooseDevice()
{
    if (!main_Init3DDevices())
        return false;
    // The test runs when a switch asks for it or the device has changed, and a test that returns
    // false ends the start.
    if ((main_Switches.videoTest || vidtest_DeviceChanged()) && !vidtest_Run())
        return false;
    config_ValidateGameRes();
    return true;
}

void loadDefinitions()
{
    if (!file_Exists("items.def"))
        errlog_Write("Unable to load items.def");
    item_LoadDefs("items.def", kDefinitionKey);
    // The names come from the game's text table, so loadTexts must have run.
    item_LoadNames(text_Tables.game);
    main_ClearFonts();
    itemdef_BindHandlers();
    server_LoadTeamNames();
}

bool openDisplay()
{
    config_Applied.bitDepth = config_Values.video.bitDepth;
    config_Applied.antialiasMode = config_Values.video.antialiasMode;
    if (main_PlaceWindow(config_Values.gameRes))
        return true;
    platform::messageBox("The 3-D device could not be opened. The game needs OpenGL 3.3; \"ghw.txt\" has the details.",
                         "Program Error", BoxButtons::Ok, BoxIcon::Stop);
    return false;
}

// The library's table is empty when start-up ended early.
void closeDevice()
{
    if (brelk_Interface.CloseDevice)
        brelk_Interface.CloseDevice();
}

void stopSound()
{
    audio_StopAll();
    music_Close();
    // The first pause falls between stopping the sounds and closing the audio system, the second
    // after it.
    platform::sleep(kSettleMilliseconds);
    audio_Shutdown();
    platform::sleep(kSettleMilliseconds);
}

void stopJoystick()
{
    ffb_Clear();
    ffb_Close();
    joy_ReleaseForceFeedback();
    joy_Shutdown();
}

void stopGraphics()
{
    closeDevice();
    Ghw.Shutdown();
    // Handles what closing the device left in the queue. A quit message needs no answer here, as
    // the game is already ending.
    sys_PumpMessages();
    platform::sleep(kSettleMilliseconds);
}

// The program's fatal exit, which main_FatalError reaches from every floor.
[[noreturn]] void closeAndExit(std::string_view text)
{
    // The scene is ended and the device closed before the box appears, so that the box does not
    // compete with the 3-D picture. An error before the device exists skips this.
    if (Ghw.GetDevice()) {
        Ghw.EndScene();
        closeDevice();
    }
    main_MessageBox(text, "Program Error");
    sys_Exit();
}

} // namespace

bool main_PreInit(std::span<const char* const> arguments)
{
    // Set before anything else, so that a fatal error in any later step already has its exit.
    err_SetFatalExit(closeAndExit);
    // The old mark must be read before the next step overwrites it.
    if (lastRunCrashed())
        offerCrashReport();
    main_SetRunState(true);

    // Read before Num Lock is forced on, or the user's own setting would be lost.
    savedLockKeys = {kbd_GetScrollLock(), kbd_GetCapsLock(), kbd_GetNumLock()};
    kbd_SetNumLock(true);
    sys_TrackMemory();

    config_Applied = {};
    if (!main_ParseSwitches(arguments)) {
        // Ending because of a switch is no crash, so the mark is taken back. WinMain then returns
        // the success code.
        main_SetRunState(false);
        return false;
    }
    gate_State.developerHost = platform::fileExists("_devqelm.txt");

    describeProgram();
    surveyMachine();
    marker_Init();
    return true;
}

bool main_Run()
{
    obj_AllocArrays();
    // Named again because startServices cleared it after main_PreInit.
    sys_SetDumpFileName(kDumpFile);
    const bool started = main_Init();
    if (started) {
        charattr_Load();
        state_MainLoop(kMainMenuState);
    }
    config_Save();
    main_Shutdown();

    // The page waits until main_Shutdown has closed the display, so the browser does not open
    // behind the game.
    if (!frontend_State.pendingWebPage.empty())
        browser_OpenURL(frontend_State.pendingWebPage);
    // Cleared only after the whole shutdown: a crash anywhere before this leaves the mark for the
    // next start to find.
    main_SetRunState(false);
    runCrashReporter({"/auto"});
    obj_FreeArrays();
    return started;
}

bool main_Init()
{
    main_ConnectFloors();
    if (!startBaseLayers())
        return false;
    startJoystick();
    sys_PumpMessages();
    server_Init();
    client_Reset();

    // Must come before main_ReadSetupCode and openArchive, which both build their folder from this
    // location.
    main_ReadAssetsLocation();
    main_SetMenuFlag();
    main_State.setupCode = main_ReadSetupCode() ^ kSetupCodeMask;
    main_State.localCode = readLocalCode();
    cmd_BuildKeyMap();
    cmd_ConnectQueue();
    keys_LoadDefaults();
    sys_Block.noScreenSaver = true;
    platform::allowScreenSaver(false);

    openArchive();
    config_Load();
    loadTexts();
    warnOfSmallPageFile();
    if (!chooseDevice())
        return false;
    sound_InitLoops();
    loadDefinitions();

    // From here on, closing the window also ends a running mission. The crash hook likewise takes
    // effect only now.
    sys_SetDestroyHook(main_OnDestroy);
    sys_SetCrashHook(main_OnCrash);
    sys_SetExitHook(nullptr);
    // Uses the resolution that chooseDevice has validated.
    if (!openDisplay())
        return false;
    mouse_HideCursor();
    audio_Init();
    kbd_SetScrollLock(false);
    return true;
}

void main_Shutdown()
{
    sys_TrackMemory();
    // stopGraphics still pumps messages and WinMain calls onDestroy afterwards; neither should
    // reach main_OnDestroy any more.
    sys_SetDestroyHook(nullptr);
    powerup_FreeDefs();
    ammodef_Free();
    // Sound, joystick and graphics stop in this order, with the graphics last because that step
    // pumps messages.
    stopSound();
    stopJoystick();
    stopGraphics();
    net_Close();
    server_SaveBanList();
    mouse_ShowCursorOnce();

    main_State.shuttingDown = true;
    platform::removeFile("lstartup.htm");
    kbd_SetScrollLock(savedLockKeys.scroll);
    kbd_SetNumLock(savedLockKeys.num);
    kbd_SetCapsLock(savedLockKeys.caps);

    errlog_Write(str_Format("Total Memory Used: %ldMb", sys_GetMemoryUsed() / kMegabyte));
    errlog_Shutdown();
    res_CloseArchive();
    // The text tables live in the game's heap, which the next start makes anew.
    text_Tables = {};
    frontend_State.texts = nullptr;
}

// Writes the mark in the form that lastRunCrashed reads back: 1 while the game runs, 0 after a
// clean end.
void main_SetRunState(bool running)
{
    // On a full disk the file cannot be replaced; without it the next start sees a clean end all the same.
    if (!platform::replaceTextFile(kRunStateFile, str_Format("[GENERAL]\r\nRUNSTATE=%i\r\n", running)) && !running)
        platform::removeFile(kRunStateFile);
}

void main_OnDestroy()
{
    // Only leaves a request in the shared loop state; nothing is closed here.
    gameloop_State.missionEnd = MissionEnd::QuitProgram;
}

void main_OnCrash(bool dumpSaved)
{
    // Called from the crash handler, hence the box meant for use after a crash. When a dump was
    // tried and failed, onCrash has already said so.
    if (dumpSaved)
        platform::showBoxAfterCrash("SYSDUMP.TXT saved", "Program Error");
}

void main_SetMenuFlag()
{
    main_State.menuFlag = true;
}

void main_ClearFonts()
{
    gameloop_Fonts = {};
}

void main_ReadAssetsLocation()
{
    // Two characters are enough for a drive: "D:\Games" gives "D:". A missing file gives an empty
    // text, which main_SetupFolder turns into the current folder.
    main_State.assetsLocation = str_Trim(platform::readTextFile("assets.cd").value_or("").substr(0, 2));
}

std::uint32_t main_ReadSetupCode()
{
    const Bytes file = platform::readFile(str_Format("%s\\%s", main_SetupFolder(), kCodeFile)).value_or(Bytes());
    return ByteReader(file).u32();
}

std::string main_SetupFolder()
{
    // With the location "D:" the result is "D:\" followed by the set-up folder's name; with none
    // it begins with ".\".
    return str_Format("%s\\%s", main_State.assetsLocation.empty() ? "." : main_State.assetsLocation.c_str(),
                      kSetupFolder);
}
