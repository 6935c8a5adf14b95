/*
 * Carries the process from its entry to its exit code. WinMain prepares crash handling, opens the
 * window, starts the timer and hands over to main_Run; sys_PumpMessages drains the message queue
 * into sys_WindowProc, which passes input on and reacts to focus and closing. The shared sys_Block
 * holds the window, the hooks and the active flag that idles the timer. onDestroy is reached by
 * several ways out and does its work only while mainWindow is set.
 */
#include "app/shell.h"

#include "app/crash_dump.h"
#include "app/startup.h"
#include "audio/audio.h"
#include "audio/mixer.h"
#include "audio/output.h"
#include "core/base/format.h"
#include "core/base/memory.h"
#include "core/input/force_feedback.h"
#include "core/input/keyboard.h"
#include "core/input/mouse.h"
#include "platform/clock.h"
#include "platform/process.h"

#include <memory>
#include <utility>

namespace {

using platform::Message;
using platform::MessageType;

constexpr int kFirstWindowWidth = 639;
constexpr int kFirstWindowHeight = 479;
constexpr std::uint32_t kTimerPeriod = 33;
constexpr std::uint32_t kDumpStackWords = 64;

constexpr int kExitSuccess = 0;
constexpr int kExitStartFailed = 1;
constexpr int kExitFatal = -1;

// Written on the timer's thread and read from others, hence atomic.
std::atomic<std::uint32_t> timerTicks;

void onCrash(const platform::Fault& fault)
{
    sys_Block.active = false; // Idles the timer, whose thread cannot be waited for here.
    bool saved = false;
    if (sys_Block.dumpEnabled && sys_Block.dumpFileName) {
        saved = sys_DumpException(fault, sys_Block.dumpFileName);
        if (!saved)
            platform::showBoxAfterCrash("System Dump file could not be opened.", "SysMgr sys_DumpException");
    }
    // The hook also runs when dumps are off or no file is named, and is then told false.
    if (sys_Block.crashHook)
        sys_Block.crashHook(saved);
}

// The 3-D device still draws into the window while the game winds down, so it is only hidden here.
void onDestroy()
{
    // After the player closes the window, WinMain calls this again at the end; the null window
    // makes that second call do nothing.
    if (!sys_Block.mainWindow)
        return;
    // The timer stops before the sound, because its ticks refill the sound output from another
    // thread.
    platform::stopTimer();
    audio_Shutdown();
    if (sys_Block.destroyHook)
        sys_Block.destroyHook();
    sys_Block.windowDestroyed = true;
    mouse_FreeHandlers();
    mouse_ReleaseClip();
    platform::showWindow(false);
    // The quit message makes a later sys_PumpMessages return true, which tells its caller that the
    // window is gone.
    platform::postMessage({MessageType::Quit});
    sys_Block.mainWindow = nullptr;
}

void onActivate()
{
    sys_Block.active = true;
    joy_PauseForceFeedback(false);
    if (!sys_Block.windowed)
        platform::restoreWindow();
    audiomgr_Resume();
}

void onDeactivate()
{
    // The release of a key held at this moment goes to another window, so the key would otherwise
    // seem to stay down.
    kbd_ClearKeysDown();
    mouse_State.buttons = {};
    sys_Block.active = false;
    joy_PauseForceFeedback(true);
    if (!sys_Block.windowed)
        platform::minimizeWindow();
    audiomgr_Suspend();
}

Flags<KeyFlag> keyFlagsOf(const Message& message)
{
    Flags<KeyFlag> flags;
    flags.set(KeyFlag::Extended, message.extended);
    flags.set(KeyFlag::Repeat, message.repeat);
    return flags;
}

void startServices()
{
    timerTicks = 0;
    sys_Block.active = true;
    mouse_Init();
    platform::useUserLocale();

    // Clears the name that main_PreInit gave. main_Run sets it again, and a crash in between
    // writes no dump.
    sys_Block.dumpFileName = nullptr;
    sys_Block.dumpStackWords = kDumpStackWords;
    sys_Block.dumpEnabled = true;

    sys_Block.timerPeriod = kTimerPeriod;
    // The timer starts last: its ticks do nothing until the active flag is set, and the tick count
    // must be zero by then.
    platform::startTimer(kTimerPeriod, sys_TimerTick);
}

} // namespace

int WinMain(std::span<const char* const> arguments)
{
    sys_PrepareDump(__builtin_frame_address(0));
    // The block gets its defaults before the crash handler, which reads it, is installed and
    // before main_PreInit fills in the title and heap sizes.
    std::construct_at(&sys_Block);
    platform::installCrashHandler(onCrash);

    if (!main_PreInit(arguments))
        return kExitSuccess;
    if (!sys_CreateMainWindow()) {
        platform::messageBox("The game's window could not be opened.", "Program Error");
        // main_PreInit has already marked the run as under way. Without this the next start would
        // take it for a crash.
        main_SetRunState(false);
        platform::closeWindowSystem();
        return kExitStartFailed;
    }
    startServices();
    const bool started = main_Run();

    if (sys_Block.exitHook)
        sys_Block.exitHook();
    onDestroy();
    // By now the timer has stopped, the sound is off and the 3-D device is closed. Ending the window system last
    // takes the renderer's threads with it, so that none is left running while the process exits.
    platform::closeWindowSystem();
    return started ? kExitSuccess : kExitStartFailed;
}

bool sys_CreateMainWindow()
{
    const std::string title =
        sys_Block.title && sys_Block.version ? str_Format("%s %s", sys_Block.title, sys_Block.version) : "";
    sys_Block.mainWindow = platform::createWindow(title, kFirstWindowWidth, kFirstWindowHeight);
    return sys_Block.mainWindow != nullptr;
}

void sys_WindowProc(const Message& message)
{
    // The hook sees each message first, and by returning true keeps it from everything below,
    // closing and focus included.
    if (sys_Block.messageHook && sys_Block.messageHook(message))
        return;

    switch (message.type) {
    case MessageType::Close:
    case MessageType::Destroy: onDestroy(); break;
    case MessageType::SetFocus:
        // The active flag makes a repeated focus message harmless: resuming and suspending happen
        // only on a change.
        if (sys_Block.mainWindow && !sys_Block.active)
            onActivate();
        break;
    case MessageType::KillFocus:
        if (sys_Block.mainWindow && sys_Block.active)
            onDeactivate();
        break;
    case MessageType::KeyDown: kbd_OnKeyDown(message.key, keyFlagsOf(message)); break;
    case MessageType::KeyUp: kbd_OnKeyUp(message.key); break;
    case MessageType::Character: kbd_OnChar(message.character); break;
    case MessageType::Call:
        if (message.function)
            message.function(message.argument);
        break;
    default:
        if (message.isMouse())
            mouse_Dispatch(message);
        break;
    }
}

bool sys_PumpMessages()
{
    for (Message message; platform::nextMessage(message);) {
        // Messages behind the quit message stay in the queue.
        if (message.type == MessageType::Quit)
            return true;
        sys_WindowProc(message);
    }
    return false;
}

void sys_TimerTick()
{
    if (!sys_Block.active)
        return;
    // Ten seconds with the focus give about 303 ticks, 10000 / 33. Without it, neither the count
    // nor the sound refill moves.
    ++timerTicks;
    dsound_Refill();
}

std::uint32_t sys_GetTimerTicks()
{
    return timerTicks;
}

void sys_SetDestroyHook(SysHook hook)
{
    sys_Block.destroyHook = hook;
}

void sys_SetCrashHook(void (*hook)(bool dumpSaved))
{
    sys_Block.crashHook = hook;
}

void sys_SetExitHook(SysHook hook)
{
    sys_Block.exitHook = hook;
}

MessageHook sys_SetMessageHook(MessageHook hook)
{
    // The caller can put the previous hook back when it is done.
    return std::exchange(sys_Block.messageHook, hook);
}

void sys_SetDumpFileName(const char* name)
{
    // Only the pointer is kept, so the text must live as long as it may be used.
    sys_Block.dumpFileName = name;
}

void sys_Exit()
{
    mem_DumpStatsToFile("_audovr.txt");
    // Neither main_Shutdown nor main_SetRunState is called on this path, so a run-state mark that
    // is set stays set for the next start to find.
    onDestroy();
    platform::closeWindowSystem();
    platform::exitProcess(kExitFatal);
}

void sys_FatalError(std::string_view text)
{
    // The game hides the cursor during start-up, and the box needs it.
    mouse_ShowCursor();
    platform::messageBox(text, "Software Error");
    sys_Exit();
}
