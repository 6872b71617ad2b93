#include "client/world/marks/SquareGroups.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "client/world/WorldTool.h"

namespace GameFramework::SquareGroups {

using namespace Engine;

namespace {

/// World units: a few castles' squares to a bucket.
constexpr double kBucket = 16;
/// Squares up to this side are found through the buckets; longer ones, which are few, are each tested.
constexpr int kShort = 16;

/// Two squares overlap only while their centres are nearer than twice their sides together: that is the bound of
/// `CheckAreaCross` along the diamonds' axes, its widest. The margin covers the rounding of the test's distance.
double ReachOf(int64_t sides) {
    return 2.0 * static_cast<double>(sides) + 2;
}

int64_t BucketOf(double coordinate) {
    return static_cast<int64_t>(std::floor(coordinate / kBucket));
}

/// The squares still to be tested against the later owners: those not taken, and not owners yet themselves.
class Free {
public:
    Free(const std::vector<Square>& squares, const std::vector<Vector3>& at) : m_squares(squares), m_at(at) {
        for (int n = 0; n < static_cast<int>(squares.size()); ++n) {
            if (squares[n].length > kShort) {
                m_long.push_back(n);
            } else {
                m_longestShort = std::max(m_longestShort, squares[n].length);
                m_buckets[Key(BucketOf(at[n].x), BucketOf(at[n].z))].push_back(n);
            }
        }
        m_gone.resize(squares.size());
    }

    void Drop(int n) { m_gone[n] = true; }

    /// The free squares that may overlap one of that side at that point, in no particular order.
    void Near(int64_t length, const Vector3& at, std::vector<int>& found) {
        found.clear();
        const auto visit = [&](std::vector<int>& squares) {
            std::erase_if(squares, [this](int n) { return m_gone[n]; });
            for (const int n : squares) {
                const double reach = ReachOf(length + m_squares[n].length);
                const double dx = m_at[n].x - at.x, dz = m_at[n].z - at.z;
                if (reach > 0 && dx * dx + dz * dz < reach * reach) found.push_back(n);
            }
        };
        visit(m_long);
        const double reach = ReachOf(length + m_longestShort);
        if (reach <= 0) return;
        const int64_t x0 = BucketOf(at.x - reach), x1 = BucketOf(at.x + reach), z0 = BucketOf(at.z - reach),
                      z1 = BucketOf(at.z + reach);
        if (static_cast<double>(x1 - x0 + 1) * static_cast<double>(z1 - z0 + 1) >
            static_cast<double>(m_buckets.size())) {
            for (auto& [key, squares] : m_buckets) visit(squares);
            return;
        }
        for (int64_t x = x0; x <= x1; ++x) {
            for (int64_t z = z0; z <= z1; ++z) {
                if (const auto bucket = m_buckets.find(Key(x, z)); bucket != m_buckets.end()) visit(bucket->second);
            }
        }
    }

private:
    static uint64_t Key(int64_t column, int64_t row) {
        return static_cast<uint64_t>(column) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(row);
    }

    const std::vector<Square>& m_squares;
    const std::vector<Vector3>& m_at;
    std::unordered_map<uint64_t, std::vector<int>> m_buckets;
    std::vector<int> m_long;
    /// The longest side in the buckets.
    int m_longestShort = 0;
    std::vector<bool> m_gone;
};

}  // namespace

std::vector<std::vector<int>> Group(const std::vector<Square>& squares) {
    std::vector<Vector3> at;
    at.reserve(squares.size());
    for (const Square& square : squares) at.push_back(WorldTool::IdxToWorldPos(square.centre));
    Free free(squares, at);

    std::vector<std::vector<int>> chains(squares.size());
    std::vector<int> near;
    for (int owner = 0; owner < static_cast<int>(squares.size()); ++owner) {
        // Only later squares are taken, so an owner's own turn ends its being found.
        free.Drop(owner);
        const Square& a = squares[owner];
        free.Near(a.length, at[owner], near);
        std::ranges::sort(near);
        for (const int later : near) {
            const Square& b = squares[later];
            if (!WorldTool::CheckAreaCross(at[owner], a.length, at[later], b.length, true)) continue;
            chains[owner].push_back(later);
            free.Drop(later);
        }
    }
    return chains;
}

}  // namespace GameFramework::SquareGroups
