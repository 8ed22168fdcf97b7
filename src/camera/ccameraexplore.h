#pragma once

#include "camera/ccamera.h"
#include "camera/mousedrag.h"

namespace zelvanor {

// Camera orbiting a fixed look-at point on a sphere given by alpha (around the vertical axis),
// beta (above the horizon) and a radius; it always stays upright. Drags orbit (button 0) or
// change the radius (button 2).
class CCameraExplore : public CCamera {
public:
    CCameraExplore();
    CCameraExplore(float alpha, float beta, float radius, float lx, float ly, float lz);

    void updatePosition();
    void rotateAlpha(float d);
    // Beta stays within [-1.5, 1.5].
    void rotateBeta(float d);
    // No lower limit: a negative radius puts the eye on the far side of the point.
    void zoom(float d);
    void setOrbit(float newAlpha, float newBeta, float newRadius);

    void setPosition(const CVector3& p) override;
    void setLookAt(const CVector3& l) override;
    void setUp(const CVector3& u) override;
    void mouseDown(int button, int x, int y) override;
    void mouseUp() override;
    void mouseMove(int x, int y) override;
    using CCamera::read;
    void write(std::ostream& out) override;

    float getAlpha() const { return alpha; }
    float getBeta() const { return beta; }
    float getRadius() const { return radius; }

protected:
    std::string sectionName() const override { return "CAMERA EXPLORE"; }
    void readLine(const std::string& key, const std::string& line) override;

private:
    // Places the eye from the angles and radius and recomputes the frame.
    void orbit();
    // Angles and radius that put the eye where position is now.
    void deriveOrbit();

    float alpha = 0.0f;
    float beta = 0.0f;
    float radius = 3.5f;
    float radiusAtPress = 0.0f;
    MouseDrag drag;
};

}  // namespace zelvanor
