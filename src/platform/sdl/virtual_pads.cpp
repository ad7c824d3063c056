// The harness's pads and joysticks: SDL's virtual joysticks, which SDL reads
// as it reads real devices, so the game meets them as it would a player's.

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "platform/autoplay.h"
#include "platform/sdl/host.h"

namespace {

using platform::autoplay::VirtualPadKind;

// Kept behind unique_ptr, so the address given to SDL as rumble userdata stays valid while the
// vector grows. Entries are never removed: a pulled-out pad keeps its number and its rumble count.
struct VirtualPad {
    VirtualPadKind kind = VirtualPadKind::standard;
    SDL_Joystick* joystick = nullptr;  // held open to set its values; null once pulled out
    SDL_JoystickID id = -1;
    int rumbles = 0;
};

// Every pad plugged in so far, at its number - 1.
std::vector<std::unique_ptr<VirtualPad>> virtual_pads;

// Three axes, matching the X, Y and Z positions joyGetPosEx reads.
constexpr int joystick_buttons = 8;
constexpr int joystick_axes = 3;
// A DualShock 4's USB ids, which SDL knows as a PlayStation 4 pad.
constexpr Uint16 playstation_vendor = 0x054C;
constexpr Uint16 playstation_product = 0x09CC;

// Counts each rumble request, whatever its strengths, and reports success to SDL.
int SDLCALL count_rumble(void* userdata, Uint16, Uint16) {
    ++static_cast<VirtualPad*>(userdata)->rumbles;
    return 0;
}

// Null for numbers never handed out and for pads already pulled out.
VirtualPad* plugged_in(int number) {
    if (number < 1 || number > static_cast<int>(virtual_pads.size())) return nullptr;
    VirtualPad* pad = virtual_pads[number - 1].get();
    return pad->joystick ? pad : nullptr;
}

std::string not_plugged_in(int number) { return "no virtual pad " + std::to_string(number) + " is plugged in"; }

// Device indexes shift as devices come and go, so a pad's current index is found by its instance
// id.
int device_index_of(SDL_JoystickID id) {
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id) return index;
    }
    return -1;
}

std::string lower_case(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A joystick's button or axis by its number from 1, or -1.
int numbered(const std::string& name, int count) {
    // At most two digits, so stoi cannot overflow: with 8 buttons "3" gives index 2, while "0" and
    // "9" give -1.
    if (name.empty() || name.size() > 2 || !std::all_of(name.begin(), name.end(), ::isdigit)) return -1;
    const int number = std::stoi(name);
    return number >= 1 && number <= count ? number - 1 : -1;
}

SDL_VirtualJoystickDesc describe(VirtualPadKind kind, bool rumble, VirtualPad* pad) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.userdata = pad;
    if (rumble) desc.Rumble = count_rumble;
    if (kind == VirtualPadKind::joystick) {
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = joystick_axes;
        desc.nbuttons = joystick_buttons;
        desc.name = "pinwheel virtual joystick";
        return desc;
    }
    // A pad's buttons and axes in SDL's order, so that SDL maps them as such.
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // All bits below the count set, marking every axis and button as present: with six axes the
    // mask is 0b111111.
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "pinwheel virtual pad";
    if (kind == VirtualPadKind::playstation) {
        desc.vendor_id = playstation_vendor;
        desc.product_id = playstation_product;
        desc.name = "pinwheel virtual PlayStation pad";
    }
    return desc;
}

}  // namespace

namespace platform::autoplay {

// On success returns an empty string and sets number to the new pad's, its place in virtual_pads
// from 1; on any failure number stays 0 and the reason is returned. Numbers are never reused.
std::string attach_pad(VirtualPadKind kind, bool rumble, int& number) {
    number = 0;
    if (!sdl::ensure_pads()) return "pads cannot be plugged in: SDL's joystick part did not start";
    auto pad = std::make_unique<VirtualPad>();
    pad->kind = kind;
    const SDL_VirtualJoystickDesc desc = describe(kind, rumble, pad.get());
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return std::string("cannot plug in a virtual pad: ") + SDL_GetError();
    pad->joystick = SDL_JoystickOpen(index);
    if (!pad->joystick) {
        const std::string why = std::string("cannot hold the virtual pad: ") + SDL_GetError();
        // Without the open handle the pad's values cannot be set, so the device is taken out again
        // rather than left behind.
        SDL_JoystickDetachVirtual(index);
        return why;
    }
    pad->id = SDL_JoystickInstanceID(pad->joystick);
    virtual_pads.push_back(std::move(pad));
    number = static_cast<int>(virtual_pads.size());
    return "";
}

std::string detach_pad(int number) {
    VirtualPad* pad = plugged_in(number);
    if (!pad) return not_plugged_in(number);
    // The index is looked up before the handle is closed; from then on the pad counts as pulled
    // out, even when SDL fails to detach it.
    const int index = device_index_of(pad->id);
    SDL_JoystickClose(pad->joystick);
    pad->joystick = nullptr;
    if (index < 0 || SDL_JoystickDetachVirtual(index) != 0) {
        return "cannot pull out virtual pad " + std::to_string(number) + ": " + SDL_GetError();
    }
    return "";
}

std::string set_pad_button(int number, const std::string& button, bool down) {
    VirtualPad* pad = plugged_in(number);
    if (!pad) return not_plugged_in(number);
    const std::string name = lower_case(button);
    int index = -1;
    if (pad->kind == VirtualPadKind::joystick) {
        index = numbered(name, joystick_buttons);
    } else if (name == "lefttrigger" || name == "righttrigger") {
        return set_pad_axis(number, name, down ? SDL_JOYSTICK_AXIS_MAX : 0);
    } else {
        // SDL's lower-case button names such as "a" or "dpup"; -1 for unknown ones.
        index = SDL_GameControllerGetButtonFromString(name.c_str());
    }
    if (index < 0) return "virtual pad " + std::to_string(number) + " has no button \"" + button + "\"";
    SDL_JoystickSetVirtualButton(pad->joystick, index, down ? SDL_PRESSED : SDL_RELEASED);
    return "";
}

std::string set_pad_axis(int number, const std::string& axis, int value) {
    VirtualPad* pad = plugged_in(number);
    if (!pad) return not_plugged_in(number);
    const std::string name = lower_case(axis);
    int index = -1;
    if (pad->kind == VirtualPadKind::joystick) {
        const std::string axes = "xyz";
        // A joystick's axes are "x", "y" and "z", indexes 0 to 2.
        index = name.size() == 1 && axes.find(name[0]) != std::string::npos ? static_cast<int>(axes.find(name[0])) : -1;
    } else {
        index = SDL_GameControllerGetAxisFromString(name.c_str());
    }
    if (index < 0) return "virtual pad " + std::to_string(number) + " has no axis \"" + axis + "\"";
    // Out-of-range values are clamped rather than wrapped: 40000 becomes 32767.
    const Sint16 clamped = static_cast<Sint16>(std::clamp(value, -32768, 32767));
    SDL_JoystickSetVirtualAxis(pad->joystick, index, clamped);
    return "";
}

// Counts survive pulling the pad out; unknown numbers give 0.
int pad_rumbles(int number) {
    if (number < 1 || number > static_cast<int>(virtual_pads.size())) return 0;
    return virtual_pads[number - 1]->rumbles;
}

// The highest number still plugged in, 0 when none is.
int last_pad() {
    for (int number = static_cast<int>(virtual_pads.size()); number >= 1; --number) {
        if (virtual_pads[number - 1]->joystick) return number;
    }
    return 0;
}

}  // namespace platform::autoplay
