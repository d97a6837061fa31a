// The movie control's properties, one table row each: the name and dispatch
// identifier a container or script knows it by, the kind of value it takes,
// the name it is stored under, and how it is read from and written to the
// settings. The dispatch interface and both ways of saving settings
// (property bag and stream) work from this one table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "control_settings.h"

namespace flashctl {

enum class ValueKind { Text, Boolean, Integer };

// A property's value: the member its ValueKind names.
struct PropertyValue {
    std::wstring text;
    bool boolean = false;
    int32_t number = 0;
};

// What a property stands for beyond its stored value.
enum class PropertyRole {
    Setting,      // a setting: a change is drawn again
    Movie,        // the movie's location: a change loads the movie anew
    Playing,      // stored as the start state; read and set on the playing movie
    FrameNum,     // the movie's current frame, not stored
    TotalFrames,  // the movie's frame count, read only, not stored
    ReadyState,   // whether a movie is loaded, read only, not stored
};

struct ControlProperty {
    std::wstring_view name;
    // Fixed for good: containers store them and scripts cache them.
    int32_t dispatchId;
    ValueKind kind;
    PropertyRole role;
    // The name saved under; empty for one that is not saved.
    std::wstring_view storedAs;
    // The setting's value; nullptr where it is only the movie's.
    PropertyValue (*read)(const ControlSettings&);
    // Sets the setting from a value of the row's kind; a value out of range
    // or that does not parse sets the default. nullptr where it is only the
    // movie's.
    void (*write)(ControlSettings&, const PropertyValue&);
};

std::span<const ControlProperty> controlProperties();

// By dispatch name (without regard to case) or identifier; nullptr for none.
const ControlProperty* propertyNamed(std::wstring_view name);
const ControlProperty* propertyWithId(int32_t dispatchId);

// The names the settings are stored under, in the order they are saved.
std::span<const std::wstring_view> storedPropertyNames();

// Applies one stored value. Names match without regard to case; an unknown
// name changes nothing and returns false. A value that does not parse sets
// that property's default.
bool applyProperty(ControlSettings& settings, std::wstring_view name, std::wstring_view value);

// The text a property is saved as; nullopt for an unknown name.
std::optional<std::wstring> propertyText(const ControlSettings& settings, std::wstring_view name);

// Every stored property with its text, in storedPropertyNames() order.
std::vector<std::pair<std::wstring, std::wstring>> savedProperties(const ControlSettings& settings);

}  // namespace flashctl
