#pragma once
// Registers every game component type under its canonical name (the save file's keys) with its
// scene-data fields and the methods scene events may call.
//
// game/'s subsystems, from the ground up. A subsystem includes engine/, its own folder and those on
// lower floors, never one on its floor or above (cmake/Layers.cmake reads the list below: such an
// include fails to compile with "No such file"). A lower subsystem reaches a higher one only through
// an event it raises or a small interface it owns, which the higher one implements
// (game/player/LevelStart.h, say). Where a component finds the single X in the scene, it keeps that
// lookup; where the scene data can name the collaborator, the data names it.
//
//   floor 1: saving sdk  the save file, the profile and app version in the preferences; the SDK
//   floor 2: settings  sounds, vibrations, the switches and the settings panel
//   floor 3: carts  the carts behind the vehicle and the hay they carry
//   floor 4: field  the crops, the harvesters that cut them into carts, the progress bar
//   floor 5: player  the joystick, the vehicle's movement, the pointers
//   floor 6: economy  currency, selling, upgrades
//   floor 7: flow  the level's running state, progression, loading, the screens' switching
//   floor 8: ambient kits leaderboard store tutorial  screens and scenery above the level's play

#include "engine/assets/TypeRegistry.h"

namespace hayride {

void RegisterGameTypes(engine::TypeRegistry& registry);

// Registers the engine's and the game's types in the one registry, engine::TypeRegistry::Global(),
// unless it holds types already; returns it. Every program calls it before its first scene load or
// save-file read.
engine::TypeRegistry& RegisterAllTypes();

}  // namespace hayride
