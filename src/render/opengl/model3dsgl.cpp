// Immediate-mode drawing of 3DS models.
#include <GL/glew.h>

#include "loader/model3ds.h"
#include "materials/material.h"

namespace zelvanor {

void Model::draw() {
    if (!stateCaptured) {
        stateCache.captureCurrent();
        stateCaptured = true;
    }
    if (!validObject(selectedObject)) {
        for (const Object3ds& object : objects) drawObject(object);
        return;
    }
    drawObject(objects[static_cast<std::size_t>(selectedObject)]);
    drawOthersAsPoints(selectedObject);
}

void Model::drawObject(const Object3ds& object) {
    for (const FaceGroup3ds& group : object.faceGroups) {
        const materials::Material* material = drawingMaterial(group.materialIndex);
        material->applyFull();
        stateCache.applyDifferences(material->getState());
        drawGroup(object, group);
        material->undoFull();
    }
}

void Model::drawGroup(const Object3ds& object, const FaceGroup3ds& group) {
    const bool textured = !object.texCoords.empty();
    glBegin(GL_TRIANGLES);
    for (std::uint16_t face : group.faces) {
        for (int k = 0; k < 3; ++k) {
            std::size_t v = static_cast<std::size_t>(object.faces[face * 3u + k]);
            if (textured) glTexCoord2fv(&object.texCoords[v * 2]);
            glNormal3fv(&object.vertexNormals[v * 3]);
            glVertex3fv(&object.vertices[v * 3]);
        }
    }
    glEnd();
}

void Model::drawOthersAsPoints(int selected) {
    const GLfloat black[4] = {0, 0, 0, 1};
    const GLfloat glow[4] = {0.7f, 0.7f, 0.7f, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, black);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, black);
    glMaterialfv(GL_FRONT, GL_EMISSION, glow);
    glBegin(GL_POINTS);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (static_cast<int>(i) == selected) continue;
        for (std::size_t v = 0; v + 2 < objects[i].vertices.size(); v += 3) {
            glVertex3fv(&objects[i].vertices[v]);
        }
    }
    glEnd();
}

}  // namespace zelvanor
