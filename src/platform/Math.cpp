#include "platform/Math.h"

namespace sw {

Quaternion EulerToQuat(const Vector3& e) {
    Quaternion qx = glm::angleAxis(e.x * Deg2Rad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(e.y * Deg2Rad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(e.z * Deg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 QuatToEuler(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    // Pure rotations about z are by far the most common here: keep them exact.
    if (std::fabs(q.x) < 1e-7f && std::fabs(q.y) < 1e-7f) {
        float z = 2.0f * std::atan2(q.z, q.w) * Rad2Deg;
        return {0, 0, mathf::Repeat360(z)};
    }
    // Rotation matrix for order Y * X * Z.
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    float sx = -m[2][1];
    sx = mathf::Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {mathf::Repeat360(x * Rad2Deg), mathf::Repeat360(y * Rad2Deg), mathf::Repeat360(z * Rad2Deg)};
}

}  // namespace sw
