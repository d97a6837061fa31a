// Buttons (DefineButton 1/2, DefineButtonCxform): the characters shown in
// each state and the actions that run on transitions.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "swf/filter.h"
#include "swf/types.h"

namespace swf {

// The state a button shows: the pointer away, over it, or pressing it.
enum class ButtonState : uint8_t { Up, Over, Down };

struct ButtonRecord {
    bool stateUp = false;
    bool stateOver = false;
    bool stateDown = false;
    bool stateHitTest = false;
    uint16_t characterId = 0;
    uint16_t depth = 0;
    Matrix matrix;
    ColorTransform colorTransform;  // DefineButton2, or DefineButtonCxform
    uint8_t blendMode = 0;          // as stored: see blendModeOf
    std::vector<Filter> filters;    // DefineButton2 in SWF 8 and later
    bool shownIn(ButtonState state) const {
        return state == ButtonState::Down   ? stateDown
               : state == ButtonState::Over ? stateOver
                                            : stateUp;
    }
    bool operator==(const ButtonRecord&) const = default;
};

// The actions are kept as raw bytecode for the ActionScript engine.
struct ButtonAction {
    // The two condition bytes in file order, first byte high: 0x8000 is
    // IdleToOverDown, 0x0800 OverDownToOverUp (release), bits 1-7 the key
    // code, bit 0 OverDownToIdle. DefineButton's actions run on release.
    uint16_t conditions = 0;
    std::vector<uint8_t> actions;
    bool operator==(const ButtonAction&) const = default;
};

struct Button {
    uint16_t id = 0;
    uint8_t version = 1;
    bool trackAsMenu = false;
    std::vector<ButtonRecord> records;
    std::vector<ButtonAction> actions;
    bool operator==(const Button&) const = default;
};

}  // namespace swf
