#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "camera/cmatrix4.h"
#include "camera/cvector3.h"

namespace zelvanor {

class TextReader;

// The camera a render pass carries: eye, point looked at and up vector, the orthonormal frame
// derived from them and the matrices that place that frame in OpenGL.
class CCamera {
public:
    CCamera();
    CCamera(float px, float py, float pz, float lx, float ly, float lz, float ux, float uy,
            float uz);
    CCamera(const CVector3& position, const CVector3& lookAt, const CVector3& up);
    virtual ~CCamera() = default;

    // Stores the three vectors and recomputes the frame; returns the frame matrix.
    const CMatrix4& set(const CVector3& position, const CVector3& lookAt, const CVector3& up);
    const CMatrix4& set(float px, float py, float pz, float lx, float ly, float lz, float ux,
                        float uy, float uz);

    // Multiplies the driver's current matrix by the view transform.
    void applyView() const;
    // Multiplies the driver's current matrix by the camera-to-world transform.
    void applyFrame();

    virtual void setPosition(const CVector3& p);
    // Ignored when the point is within 0.01 of the eye: the view direction would be undefined.
    virtual void setLookAt(const CVector3& l);
    virtual void setUp(const CVector3& u);
    virtual void mouseDown(int button, int x, int y);
    virtual void mouseUp();
    virtual void mouseMove(int x, int y);
    // Reads the section body; its opening line has already been consumed.
    virtual void read(TextReader& reader);
    virtual void write(std::ostream& out);

    // Reads the section body from a bare stream (reported under the name "stream").
    void read(std::istream& in);

    const CVector3& getPosition() const { return position; }
    const CVector3& getLookAt() const { return lookAt; }
    const CVector3& getBack() const { return back; }
    const CVector3& getRight() const { return right; }
    const CVector3& getUp() const { return up; }
    const CMatrix4& getRotation() const { return rotation; }
    const CMatrix4& getFrame() const { return frame; }
    const std::string& getKind() const { return kind; }

protected:
    void computeFrame();
    // Section keyword, e.g. "CAMERA"; the end line is "END " followed by it.
    virtual std::string sectionName() const { return "CAMERA"; }
    // Handles one line of the section body; lines it does not know are skipped.
    virtual void readLine(const std::string& key, const std::string& line);

    // Scans three floats with the pattern; the target changes only when all three parse.
    static void scanVector(const std::string& line, const char* pattern, CVector3& target);
    static void scanFloat(const std::string& line, const char* pattern, float& target);
    static void writeVector(std::ostream& out, const char* key, const CVector3& v);

    CVector3 position;
    CVector3 lookAt;
    CVector3 back;
    CVector3 right;
    CVector3 up;
    CMatrix4 rotation;
    CMatrix4 frame;
    std::string kind = "default";
};

}  // namespace zelvanor
