#pragma once

#include "camera/ccamera.h"
#include "camera/mousedrag.h"

namespace zelvanor {

// Camera steered by a horizontal angle alpha and a vertical angle beta (radians); drags turn the
// view (button 0), slide the eye sideways (button 1) or move it along the view axis (button 2).
class CCameraFly : public CCamera {
public:
    CCameraFly();

    // back = direction from the angles, look-at point = position - back.
    void updateDirection();

    // Ignored when u is nearly parallel to the view axis.
    void setUp(const CVector3& u) override;
    void mouseDown(int button, int x, int y) override;
    void mouseUp() override;
    void mouseMove(int x, int y) override;
    using CCamera::read;
    void read(TextReader& reader) override;
    void write(std::ostream& out) override;

    float getAlpha() const { return alpha; }
    float getBeta() const { return beta; }
    const CVector3& getFlyUp() const { return flyUp; }

protected:
    std::string sectionName() const override { return "CAMERA FLY"; }
    void readLine(const std::string& key, const std::string& line) override;

private:
    void slide(float dx, float dy);

    float alpha = 0.0f;
    float beta = 0.0f;
    MouseDrag drag;
    CVector3 positionAtPress;
    CVector3 backAtPress;
    CVector3 flyUp{0, 1, 0};
};

}  // namespace zelvanor
