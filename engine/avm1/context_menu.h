// What the movie's right-click menu offers at a point, for the host that
// shows the menu: the movie's own items and the player's items it hides.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace avm1 {

// The player's own items as ContextMenu.builtInItems names them.
inline constexpr std::array<std::string_view, 8> kBuiltInMenuItems = {
    "save", "zoom", "quality", "play", "loop", "rewind", "forward_back", "print"};

struct CustomMenuItem {
    std::string caption;
    bool enabled = true;
    bool visible = true;
    bool separatorBefore = false;
};

struct ContextMenuOffer {
    // The movie's items, in order: those the player accepts (a caption with
    // something to show, at most 100 characters, not repeating an earlier
    // one), at most 15.
    std::vector<CustomMenuItem> customItems;
    // Whether each of kBuiltInMenuItems stays, in that order.
    std::array<bool, kBuiltInMenuItems.size()> builtIns;
    bool shows(std::string_view builtIn) const {
        for (size_t i = 0; i < kBuiltInMenuItems.size(); ++i)
            if (kBuiltInMenuItems[i] == builtIn) return builtIns[i];
        return true;
    }
    ContextMenuOffer() { builtIns.fill(true); }
};

}  // namespace avm1
