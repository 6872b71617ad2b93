#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace Engine::Gui {

/// How deep a tree of display objects or of widgets nests, measured for the bound that each tree puts on it, so that
/// every walk of the tree stays short and on the stack. A node's `Parent()` is the node above it, or null at the root.

/// Levels from the root down to `node`, counting both.
template <class Node>
int LevelsAbove(const Node& node) {
    int depth = 1;
    for (auto above = node.Parent(); above; above = above->Parent()) ++depth;
    return depth;
}

/// Levels from `node` down to its deepest descendant, counting both. `childrenOf(node)` gives a pointer to the list of
/// a node's children, or null for a node that holds none. A walk of its own, since the tree may be as deep as the
/// bound.
template <class Node, class ChildrenOf>
int LevelsBelow(Node& node, ChildrenOf childrenOf) {
    int height = 0;
    std::vector<std::pair<Node*, int>> pending{{&node, 1}};
    while (!pending.empty()) {
        const auto [each, level] = pending.back();
        pending.pop_back();
        height = std::max(height, level);
        if (const auto* children = childrenOf(*each)) {
            for (const auto& child : *children) pending.emplace_back(child.get(), level + 1);
        }
    }
    return height;
}

}  // namespace Engine::Gui
