#include "frontend/callback_table.h"

#include "frontend/credits.h"
#include "frontend/general_callbacks.h"
#include "frontend/key_remap.h"
#include "frontend/lobby_page.h"
#include "frontend/menu_model.h"
#include "frontend/mission_select.h"
#include "frontend/movies.h"
#include "frontend/multiplayer_screens.h"
#include "frontend/options.h"
#include "frontend/pre_game.h"
#include "frontend/profile_screens.h"
#include "frontend/saved_game_list.h"
#include "frontend/sliders.h"
#include "frontend/video_options.h"

namespace {

// Gives a fixed answer and looks at neither the button nor the number. Each value of the template
// argument makes a function of its own, so the answer can be chosen in the table row without a
// wrapper: "browser" gets the one that returns false and "exitOptions" the one that returns true.
// The parameters are there only so that it has the same shape as a callback that does use them.
template <bool Answer>
bool onlyAnswer(MenuButton&, int)
{
    return Answer;
}

// The counterpart for a callback that takes no arguments and returns nothing. It lets
// "credits_pump" keep a row in the table, with a function that can be called, although there is no
// work to do for it.
void doNothing() {}

// The strings are what menu files refer to, so their spelling must stay even where it looks odd,
// as in "newgame_SelMisson"; the function behind a name can be renamed freely. The number tells
// apart names that share a function: "ScrollMisUp" and "ScrollMisDown" both use
// newgame_ScrollList, with -1 and 1, and the "hostgame_inc_" rows for hostgame_ChangeSetting run
// from 2 to 15. Signs are particular to each function and can't be copied from a similar row:
// "Key_listUP" has -1 but "Map_listUP" has 1. Nothing here checks for duplicate names, so look for
// an existing row before adding one.
constexpr MenuCallback kCallbacks[] = {
    // Moving between screens, and leaving.
    {"change_screen", change_screen, 1},
    {"menus_Back", menus_Back, 1},
    {"menus_BackNR", menus_BackNR, 1},
    {"menus_exit", menus_exit, 1},
    {"game_exit", menus_exit, 2},
    {"menus_BackAccept", menus_accept, 1},
    {"menus_accept", menus_accept, 1},
    {"update_game", update_game, 1},

    // Saved games.
    {"initloadgame", initloadgame},
    {"loadgame_slct", loadgame_slct, 3},
    {"loadgame_del", loadgame_del, 1},
    {"loadgame_play", loadgame_play, 1},

    // Missions and campaigns.
    {"initcampaign", initcampaign},
    {"initarchive", initarchive},
    {"uninitnewgame", uninitnewgame},
    {"newgame_SelMisson", newgame_SelMisson, 1},
    {"newgame_HoverOut", newgame_HoverOut, 1},
    {"newgame_Start", newgame_Start, 1},
    {"QuickHoverIn", QuickHoverIn, 1},
    {"QuickHoverOut", QuickHoverOut, 1},
    {"ScrollMisUp", newgame_ScrollList, -1},
    {"ScrollMisDown", newgame_ScrollList, 1},
    {"newgame_scroll", newgame_scroll, 1},
    {"briefing_scroll", briefing_scroll, 1},
    {"briefing_adjust", briefing_adjust, 1},
    {"hostgame_diff", hostgame_diff, 1},

    // The online lobby.
    {"inittorvis", inittorvis, 1},
    {"uninittorvis", uninittorvis, 1},

    // Remapping the controls.
    {"initkeyremap", initkeyremap},
    {"select_control", select_control, 1},
    {"Input_remap", Input_remap, 1},
    {"Input_remapKM", Input_remap, 4},
    {"Input_remapMB", Input_remap, 5},
    {"Input_remapJB", Input_remap, 6},
    {"Input_remapJBO", Input_remap, 7},
    {"Input_remapJAX", Input_remap, 8},
    {"keylist_scroll", keylist_scroll, 1},
    {"Key_listUP", keylist_Step, -1},
    {"Key_listDOWN", keylist_Step, 1},
    {"Key_default", Key_default, 1},
    {"pumpctrlremap", pumpctrlremap, 1},
    {"Maplist_scroll", Maplist_scroll, 1},
    {"Map_listUP", maplist_Step, 1},
    {"Map_listDOWN", maplist_Step, -1},

    // Control, sound and game options.
    {"SMSense_slider", SMSense_slider, 1},
    {"SMSense_up", options_StepSensitivity, 1},
    {"SMSense_dn", options_StepSensitivity, -1},
    {"MainVol_slider", MainVol_slider, 1},
    {"Main_Volup", options_StepMainVolume, 1},
    {"Main_Voldn", options_StepMainVolume, -1},
    {"FxVol_slider", FxVol_slider, 1},
    {"FxVolup", options_StepEffectsVolume, 1},
    {"FxVoldn", options_StepEffectsVolume, -1},
    {"MusVol_slider", MusVol_slider, 1},
    {"MusVolup", options_StepMusicVolume, 1},
    {"MusVoldn", options_StepMusicVolume, -1},
    {"DialVol_slider", DialVol_slider, 1},
    {"DialVolup", options_StepDialogueVolume, 1},
    {"DialVoldn", options_StepDialogueVolume, -1},
    {"RotorVol_slider", RotorVol_slider, 1},
    {"RotorVolup", options_StepRotorVolume, 1},
    {"RotorVoldn", options_StepRotorVolume, -1},
    {"init_controls", init_controls, 1},
    {"qs1_accept", qs1_accept, 1},
    {"qs2_accept", qs2_accept, 1},
    {"joyHat", joyHat, 1},
    {"joyXaxis", joyXaxis, 1},
    {"mouse_wheel", mouse_wheel, 1},
    {"flightctrl_set", flightctrl_set, 1},
    {"view_set", view_set, 1},
    {"targeting_set", targeting_set, 1},
    {"flight_control", flight_control, 1},
    {"target_device", target_device, 1},
    {"joyforcefeedback", joyforcefeedback, 1},
    {"slip_control", slip_control, 1},
    {"limit_cyclic", limit_cyclic, 1},
    {"rotor_damage", rotor_damage, 1},
    {"difficulty", options_StepDifficulty, 1},
    {"mouseonoff", mouseonoff, 1},
    {"joystickonoff", joystickonoff, 1},
    {"flipmouse", flipmouse, 1},
    {"flipjoystick", flipjoystick, 1},
    {"throttleonoff", throttleonoff, 1},
    {"rudderonoff", rudderonoff, 1},
    {"reverse_throttle", reverse_throttle, 1},
    {"reverse_rudder", reverse_rudder, 1},
    {"mix_fantail", mix_fantail, 1},
    {"hat_switch", hat_switch, 1},
    {"altaslagl", altaslagl, 1},
    {"altlckonoff", altlckonoff, 1},
    {"target_friendlies", target_friendlies, 1},

    // Video options.
    {"CB_Vidretest", CB_Vidretest, 1},
    {"CB_Resolution", CB_Resolution, 1},
    {"CB_FSAntiAlias", CB_FSAntiAlias, 1},
    {"CB_BitDepth", CB_BitDepth, 1},
    {"CB_Gamma", CB_Gamma, 1},
    {"Gamma_slider", Gamma_slider, 1},
    {"CB_TerrainDetail", CB_TerrainDetail, 1},
    {"CB_ObjectDetail", CB_ObjectDetail, 1},
    {"CB_TextureQuality", CB_TextureQuality, -1},
    {"CB_WaterQuality", CB_WaterQuality, 1},
    {"CB_ShadowQuality", CB_ShadowQuality, 1},
    {"CB_ParticleDensity", CB_ParticleDensity, 1},

    // Movies.
    {"playintro", playintro, 1},
    {"playcredits", playcredits, 1},
    {"playintronow", playintronow, 1},
    {"playcreditsnow", playcreditsnow, 1},
    {"playendingnow", playendingnow, 1},

    // Credits.
    {"credits_init", credits_init},
    {"credits_back", credits_back, 1},
    {"credits_render", credits_render, 1},

    // Hosting and joining.
    {"initmp", initmp},
    {"uninitmp", uninitmp},
    {"inithostgame", inithostgame},
    {"pumpmpgamesearch", pumpmpgamesearch, 1},
    {"joingame_scroll", joingame_scroll, 1},
    {"mp_joingame", mp_joingame, 1},
    {"select_team", select_team, 1},
    {"connecttype", connecttype, 1},
    {"searchgames", searchgames, 1},
    {"joingame_slct", joingame_slct, 1},
    {"starthosting", starthosting, 1},
    {"hostgame_SelMisson", hostgame_SelMisson, 1},
    {"set_delay", set_delay, 1},
    {"set_replay", set_replay, 1},
    {"hostgame_OptionTab", hostgame_OptionTab, 1},
    {"hostgame_inc_players", hostgame_inc_players, 1},
    {"hostgame_inc_time", hostgame_ChangeSetting, 2},
    {"hostgame_inc_score", hostgame_ChangeSetting, 3},
    {"hostgame_inc_ff", hostgame_ChangeSetting, 4},
    {"hostgame_inc_ft", hostgame_ChangeSetting, 5},
    {"hostgame_inc_ct", hostgame_ChangeSetting, 6},
    {"hostgame_inc_warn", hostgame_ChangeSetting, 7},
    {"hostgame_inc_lives", hostgame_ChangeSetting, 8},
    {"hostgame_inc_cannon", hostgame_ChangeSetting, 9},
    {"hostgame_inc_hydra", hostgame_ChangeSetting, 10},
    {"hostgame_inc_stinger", hostgame_ChangeSetting, 11},
    {"hostgame_inc_hellfire", hostgame_ChangeSetting, 12},
    {"hostgame_inc_efam", hostgame_ChangeSetting, 13},
    {"hostgame_inc_arty", hostgame_ChangeSetting, 14},
    {"hostgame_inc_auto", hostgame_ChangeSetting, 15},
    {"hostsrvplay", hostsrvplay, 1},
    {"hostslcttype", hostslcttype, 1},
    {"ScrollListUp", hostgame_ScrollList, -1},
    {"ScrollListDown", hostgame_ScrollList, 1},
    {"textentry", textentry, 1},

    // Before a multiplayer game.
    {"initPreGame", initPreGame, 1},
    {"pumpPreGame", pumpPreGame, 1},
    {"preAccept", preAccept, 1},

    // Profiles and statistics.
    {"initChangePlayer", initChangePlayer, 1},
    {"change_player", change_player, 1},
    {"rename_player", rename_player, 1},
    {"delete_player", delete_player, 1},
    {"player_toggle_mode", player_toggle_mode, 1},
    {"player_change_camp", player_change_camp, 1},

    // Images that show a model.
    {"init_3di", init_3di},
    {"render_3di", render_3di},
    {"uninit_3di", uninit_3di},

    // Names that menu files may use, with nothing behind them.
    {"browser", onlyAnswer<false>, 1},
    {"exitOptions", onlyAnswer<true>, 1},
    {"credits_pump", doNothing},
};

} // namespace

// The span refers to the table itself, which lasts as long as the program, so callers may keep it
// and have nothing to free. Its length comes from the array, so a new row needs no count to be
// changed. Rows are grouped by screen and not sorted by name, so a search can't rely on their
// order.
std::span<const MenuCallback> frontend_GetCallbacks()
{
    return kCallbacks;
}
