#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Animator;
}

/// The world map's grid. A cell has four addresses:
///
///     index           idx = gx + gy * numberTilesX; what the scripts and the server speak
///     grid position   (gx, gy)
///     map position    (gx / 2, 2 * gy + gx % 2), on the staggered tile map that the layers are stored in
///     world position  (gx, 0, -(2 * gy + gx % 2))
///
/// World positions are clamped to the map on the way in; nothing is clamped on the way out.
///
/// A position that names no cell (a coordinate that is no number, or a grid or map coordinate beyond what a cell
/// number holds, infinities included) is refused with a warning: an index comes back as `kNoCell`, a position as
/// `kNoPosition`, and a square as no cells. Scripts pass such numbers; a cast would turn them into some cell.
///
/// Spread over WorldTool.cpp and WorldToolAids.cpp (test marches).
namespace GameFramework::WorldTool {

/// A square of cells is a diamond in the world. `left` is its north-west side and `leftTop` its north corner; the
/// others follow clockwise.
enum class Edge { center, left, right, top, bottom, leftBottom, rightBottom, leftTop, rightTop };

/// One cell of a square.
struct OffSetData {
    int GetSide() const { return static_cast<int>(side); }

    int idx = 0;
    /// From the square's centre, in grid units.
    Engine::Vector2 off;
    bool isEdge = false;
    Edge side = Edge::center;
    bool isConer = false;
    /// The grid position.
    Engine::Vector2 pos;
    int64_t belongAlliance = 0;
};

/// Grid columns, and rows of the staggered map (two to a grid row). Set on every entry to the world map.
inline int numberTilesX = 720;
inline int numberTilesY = 1440;

inline constexpr int kNoCell = -1;
inline const Engine::Vector2 kNoPosition{std::numeric_limits<float>::quiet_NaN()};

/// Whether both coordinates of a grid or map position fit a cell number.
bool IsCellPosition(const Engine::Vector2& position);
/// Whether every position within `reach` of a centre, along each axis, and its index, fit a cell number. With a reach
/// of 0, whether a grid position has an index.
bool IsCellSquare(const Engine::Vector2& centre, float reach);

Engine::Vector2 IdxToGirdPos(int idx);
int GridPosToIdx(int gx, int gy);
int GridPosToIdx(const Engine::Vector2& gridPos);
Engine::Vector2 GridPosToMapPos(const Engine::Vector2& gridPos);
Engine::Vector2 MapPosToGridPos(const Engine::Vector2& mapPos);
Engine::Vector3 MapPosToWorldPos(const Engine::Vector2& mapPos);
Engine::Vector2 WorldPosToMapPos(const Engine::Vector3& worldPos);
Engine::Vector2 WorldPosToGridPos(const Engine::Vector3& worldPos);
int WorldPosToIdx(const Engine::Vector3& worldPos);
Engine::Vector3 GridPosToWorldPos(const Engine::Vector2& gridPos);
Engine::Vector3 IdxToWorldPos(int idx);
/// The middle of a building that is `height` cells deep; its width plays no part.
Engine::Vector3 IdxToCenterPos(int id, int width, int height);

/// Both give the distance between two cells' centres.
float GetTwoIdxDistance(int idx1, int idx2);
float CalcIdxDistance(int startIdx, int endIdx);

float GetBigMapWidth();
float GetBigMapHeight();
/// How far across and down the map a cell lies, from 0 to 1.
float GetBigMapWidthRatio(int idx);
float GetBigMapHeightRatio(int idx);
bool IsSideGrid(int idx);

/// The cells of a square of that side round a centre, or only its rim, from the middle row outwards. The centre of an
/// even square is the southern of its four middle cells. A cell beyond the map's west or east side keeps its grid
/// position and has `kNoCell` for its index, which would otherwise name a cell at the other side, a row off.
std::vector<OffSetData> CreateArea(int idx, int length, bool onlyEdge);
std::vector<OffSetData> CreateArea(const Engine::Vector2& gridPos, int length, bool onlyEdge);

/// With `isOver`, whether two squares of those sides overlap; without, whether the smaller reaches out of the larger.
bool CheckAreaCross(int idx1, int num1, int idx2, int num2, bool isOver);
bool CheckAreaCross(const Engine::Vector3& p, int num1, const Engine::Vector3& q, int num2, bool isOver);

/// The states that the world's units play, by the numbers that scripts pass.
enum class AnimatorName { Idle = 1, Attack, Walk, Defense, Hit, Dead };

/// Plays a state from its start if the animator's first layer has it. `layerIdx` plays no part.
bool IfValidThenPlay(Engine::Handle<Engine::Animator> animator, int layerIdx, std::string_view stateName);
bool IfValidThenPlay(Engine::Handle<Engine::Animator> animator, int layerIdx, AnimatorName stateName);
/// The scripts' form, by an `AnimatorName`'s number; false for any other number.
bool IfValidThenPlay(Engine::Handle<Engine::Animator> animator, int layerIdx, int stateNumber);

/// A stress test: hands the scripts made-up marches from a ring round a grid position to its centre, taking up to
/// `time` milliseconds. They replace those of the last test.
void MarchPressTest(const Engine::Vector2& endPos, int marchNum, int time, int radius);
void ClearMarch();

}  // namespace GameFramework::WorldTool
