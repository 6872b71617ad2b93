/*
 * Compares two points by straight-line distance, for use inside EXPECT_TRUE with a readable
 * failure.
 */
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/base/Math.h"

namespace Testing {

/// `EXPECT_TRUE(Near(position, {1, 2, 3}))`
inline testing::AssertionResult Near(const Engine::Vector3& actual, const Engine::Vector3& expected,
                                     float tolerance = 1e-3f) {
    // Being off by 0.0008 in both x and y fails at 0.001, as the distance is 0.00113. A NaN fails
    // too.
    if (glm::distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << fmt::format("({}, {}, {}) is not ({}, {}, {})", actual.x, actual.y, actual.z,
                                                      expected.x, expected.y, expected.z);
}

}  // namespace Testing
