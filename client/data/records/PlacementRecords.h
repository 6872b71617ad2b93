#pragma once

#include <optional>
#include <vector>

#include "client/data/records/Record.h"

namespace Engine {
class Transform;
}

namespace GameFramework::Data {

/// Where one scene object stands.
struct item_trans_info {
    float posX = 0, posY = 0, posZ = 0;
    float rotX = 0, rotY = 0, rotZ = 0;  ///< Euler degrees.
    float scaleX = 0, scaleY = 0, scaleZ = 0;
    bool isLocalPosition = true;  ///< Position and rotation are relative to the parent. The scale always is.
    RECORD_FIELDS(Class, posX, posY, posZ, rotX, rotY, rotZ, scaleX, scaleY, scaleZ, isLocalPosition)

    static item_trans_info CreateTransInfo(const Engine::Transform& transform, bool isLocalPosition);
    void SetTransInfo(Engine::Transform& transform) const;
};

/// One drawn copy of an instanced object.
struct instancing_info {
    std::optional<item_trans_info> itemTransInfo;  ///< In world space.
    std::optional<std::vector<float>> colorInfo;   ///< r, g, b, a, when the copy has a colour of its own.
    std::vector<float> scaleOffset;  ///< Four numbers: texture tiling and offset with a colour, else the lightmap's.
    RECORD_FIELDS(Class, itemTransInfo, colorInfo, scaleOffset)
};

}  // namespace GameFramework::Data
