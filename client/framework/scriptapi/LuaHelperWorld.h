#pragma once

#include "engine/base/Math.h"

namespace GameFramework::Tool::LuaHelper {

/// Jumps to a cell. From outside the world map it asks the scripts to go there, and the map opens on the cell.
void GoToIdx(int idx);
void GoToGridPos(const Engine::Vector2& gPos);
/// The ratios run from 0 to 1, across and down the map.
void GoToRatio(float widthRatio, float heightRatio);
/// From outside the world map these two only ask the scripts to go there.
void GoToTargetTile();
void MoveToIdx(int idx, const Engine::Vector3& cameraOffset);

int GetMyCastleIdx();
/// Jumps to a grid position and has made-up marches converge on it.
void WorldMarchPressTest(float x, float y, int num, int time, int radius);

}  // namespace GameFramework::Tool::LuaHelper
