// Immediate-mode drawing of 3DS models.
#include <GL/glew.h>

#include "render/opengl/gldevices.h"

namespace zelvanor::render {

// Each group entry is a triangle number, and each corner goes through the index list. For face 2,
// corner 1 reads faces[7]; if that holds 4, its texture coordinates start at 8 and its normal and
// position at 12.
void GLModel3dsDevice::drawFaces(const Object3ds& object, const FaceGroup3ds& group) {
    const bool textured = !object.texCoords.empty();
    glBegin(GL_TRIANGLES);
    for (std::uint16_t face : group.faces) {
        for (int k = 0; k < 3; ++k) {
            std::size_t v = static_cast<std::size_t>(object.faces[face * 3u + k]);
            if (textured) glTexCoord2fv(&object.texCoords[v * 2]);
            glNormal3fv(&object.vertexNormals[v * 3]);
            // The position goes last, because glVertex emits the corner with the normal and
            // texture coordinate current at that moment.
            glVertex3fv(&object.vertices[v * 3]);
        }
    }
    glEnd();
}

void GLModel3dsDevice::drawVerticesAsPoints(const std::vector<Object3ds>& objects, int skipped) {
    const GLfloat black[4] = {0, 0, 0, 1};
    const GLfloat glow[4] = {0.7f, 0.7f, 0.7f, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, black);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, black);
    glMaterialfv(GL_FRONT, GL_EMISSION, glow);
    glBegin(GL_POINTS);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // A negative or too large index matches no object, so everything is drawn.
        if (static_cast<int>(i) == skipped) continue;
        for (std::size_t v = 0; v + 2 < objects[i].vertices.size(); v += 3) {
            glVertex3fv(&objects[i].vertices[v]);
        }
    }
    glEnd();
}

}  // namespace zelvanor::render
