#pragma once

#include <algorithm>

namespace zelvanor {

// What a camera remembers of the press that started a drag: the button, where it was pressed and
// the view angles then. Moves are measured from the press, not from the previous move.
struct MouseDrag {
    static constexpr float kScale = 100.0f;
    static constexpr float kBetaLimit = 1.5f;

    bool active = false;
    int button = 0;
    int x = 0;
    int y = 0;
    float alpha = 0.0f;
    float beta = 0.0f;

    void press(int pressedButton, int atX, int atY, float alphaNow, float betaNow) {
        active = true;
        button = pressedButton;
        x = atX;
        y = atY;
        alpha = alphaNow;
        beta = betaNow;
    }
    void release() { active = false; }

    // Pixels moved since the press, scaled; false when no drag is under way.
    bool offset(int toX, int toY, float& dx, float& dy) const {
        if (!active) return false;
        dx = static_cast<float>(toX - x) / kScale;
        dy = static_cast<float>(toY - y) / kScale;
        return true;
    }
    float turnedAlpha(float dx) const { return alpha - dx; }
    float turnedBeta(float dy) const { return std::clamp(beta + dy, -kBetaLimit, kBetaLimit); }
};

}  // namespace zelvanor
