#pragma once
// Small pieces the enemy, bomb and obstacle kinds share: the flying ship, templates
// named by a field (one clear error when the template is missing), facing, layer masks, the drift
// that stops on pause, and the play-area test.
#include <memory>
#include <string>
#include <vector>

#include "core/GameLinks.h"
#include "platform/Engine.h"

namespace sw {

class DirectMoving;
class KillableObject;
class LineRenderer;

namespace kit {

IShip* Ship();  // the flying ship (GameLinks::ship), null when none flies
Transform* ShipTransform();
bool IsPlaying();
bool WasPlayingBeforePause();
bool IsOutsidePlayArea(Vector3 p);

// The template a field names. Empty path: null, quietly. A path that does not load: null, and one
// error line naming the object, the component field and the path (once per object and field).
std::shared_ptr<Template> TemplateField(const Component* owner, const char* field, const std::string& path);
inline std::shared_ptr<Template> TemplateField(const Component* owner, const char* field, const AssetRef<Template>& t) {
    return TemplateField(owner, field, t.path);
}
// A copy of that template at position with Euler z (null when it is missing).
GameObject* SpawnField(const Component* owner, const char* field, const std::string& path, Vector3 position,
                       float eulerZ = 0, Transform* parent = nullptr);
inline GameObject* SpawnField(const Component* owner, const char* field, const AssetRef<Template>& t, Vector3 position,
                              float eulerZ = 0, Transform* parent = nullptr) {
    return SpawnField(owner, field, t.path, position, eulerZ, parent);
}
// Logs "Object/Path: Type.field: what" at error level.
void FieldError(const Component* owner, const char* field, const std::string& what);

// The Euler z that turns an object's down side towards `to`.
float FaceAngle(Vector3 from, Vector3 to);
uint32_t MaskOf(const std::vector<std::string>& layerNames);
bool HasTag(GameObject* go, const std::vector<std::string>& tags);
// A pooled hit effect at position (nothing when the scene has no pool).
void HitFxAt(Vector3 position);
void PlayEnemyHit();
// The KillableObject of a contact's object or of its parents.
KillableObject* KillableOf(GameObject* go);

// Drift of blocks, walls, fences, bombs and meteorites: on pause the speed becomes 0; on resume,
// when the drift had started and the game was playing before the pause, it becomes `speed` again.
struct Drift {
    Ref<DirectMoving> moving;
    float speed = -0.3f;
    bool active = false;
    void Hook(Behaviour* owner);  // subscribes OnPause / OnResume, bound to owner
    void Start(Behaviour* owner); // active, speed applied (the owner's mover found if not yet)
    void Set(float value);        // speed of the mover now (0 stops)
};

}  // namespace kit
}  // namespace sw
