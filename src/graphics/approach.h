#pragma once

// Moves `value` toward `target` by at most `step`, in single precision, never
// passing the target: repeated calls end exactly on it.
inline float approach(float value, float target, float step) {
    if (target > value) {
        float moved = value + step;
        return moved < target ? moved : target;
    }
    if (target < value) {
        float moved = value - step;
        return moved > target ? moved : target;
    }
    return value;
}
