// The OpenGL side of the navigation cameras and their records.
#include <GL/glew.h>
#include <GL/glu.h>

#include "camera/ccamera.h"
#include "camera/cprojection.h"

namespace zelvanor {

void CCamera::applyView() const {
    glMultMatrixf(rotation.data());
    glTranslatef(-position.x, -position.y, -position.z);
}

void CCamera::applyFrame() {
    CMatrix3 rows;
    rows.fromVectors(right, up, back, true);
    frame.fromRotationAndPosition(rows, position);
    glMultMatrixf(frame.data());
}

void CProjection::apply() const {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (orthographic) {
        glOrtho(orthoLeft, orthoRight, orthoBottom, orthoTop, orthoNear, orthoFar);
    } else {
        gluPerspective(fieldOfView, aspect, nearPlane, farPlane);
    }
    glMatrixMode(GL_MODELVIEW);
}

void CViewport::apply() const {
    glViewport(x, y, width, height);
}

}  // namespace zelvanor
