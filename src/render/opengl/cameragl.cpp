// The OpenGL matrices of the navigation cameras and their projections.
#include <GL/glew.h>
#include <GL/glu.h>

#include "camera/cprojection.h"
#include "render/opengl/gldevices.h"

namespace zelvanor::render {

// The 16 floats go in column by column. OpenGL multiplies the new matrix on the right, so of
// several calls the last one acts on a vertex first.
void GLViewDevice::multiplyMatrix(const float* columns) {
    glMultMatrixf(columns);
}

void GLViewDevice::translate(float x, float y, float z) {
    glTranslatef(x, y, z);
}

// Starts from the identity because glOrtho and gluPerspective multiply into the current matrix.
// Ends on the modelview stack, so that a later multiplyMatrix or translate cannot land in the
// projection.
void GLViewDevice::loadProjection(const CProjection& projection) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (projection.orthographic) {
        glOrtho(projection.orthoLeft, projection.orthoRight, projection.orthoBottom,
                projection.orthoTop, projection.orthoNear, projection.orthoFar);
    } else {
        gluPerspective(projection.fieldOfView, projection.aspect, projection.nearPlane,
                       projection.farPlane);
    }
    glMatrixMode(GL_MODELVIEW);
}

void GLViewDevice::setViewport(const CViewport& viewport) {
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

}  // namespace zelvanor::render
