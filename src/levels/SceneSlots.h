#pragma once
// Scene pieces kept in their own template files. A TemplateSlot spawns its template as its child
// when the scene loads, so the play scene can hold the home screen, the level-end panels and the
// loading screen by path; when the template is missing it spawns `fallback` instead and says so.
#include <memory>
#include <string>

#include "platform/Engine.h"

namespace sw {

class TemplateSlot : public Behaviour {
    SW_COMPONENT(TemplateSlot)
public:
    std::string templatePath;  // asset path of the piece
    std::string fallback;      // spawned when templatePath does not exist (may be empty)

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    GameObject* Spawned() const { return spawned_.Get(); }

private:
    struct Piece {
        std::string path;  // empty: nothing to spawn
        std::shared_ptr<Template> t;
    };
    std::string PiecePath() const;
    std::shared_ptr<Piece> LoadPiece() const;
    Ref<GameObject> spawned_;
    std::shared_ptr<Piece> prepared_;  // read while its scene was loading
};

// Loads a scene asynchronously after a delay (the stand-in loading screen).
class LoadSceneAfter : public Behaviour {
    SW_COMPONENT(LoadSceneAfter)
public:
    std::string scene = "GamePlayScene";
    float delay = 1;  // s

    void Fields(FieldVisitor& v) override;
    void Start() override;

private:
    Routine Run();
};

// Lifetimes of spawned effects and enemy bullets.
// Destroys its object `seconds` after it first becomes active (explosions).
class DestroyAfter : public Behaviour {
    SW_COMPONENT(DestroyAfter)
public:
    float seconds = 1;  // scaled
    void Fields(FieldVisitor& v) override;
    void Start() override { Destroy(gameObject(), seconds); }
};

// Deactivates its object `seconds` after each activation (pooled hit effects).
class DeactivateAfter : public Behaviour {
    SW_COMPONENT(DeactivateAfter)
public:
    float seconds = 0.3f;  // scaled
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;

private:
    Routine Run();
};

// Spawned copies that the game only deactivates (enemy bullets leaving the bullet area or
// hitting the ship) are destroyed instead of piling up inactive.
class DestroyWhenInactive : public Behaviour {
    SW_COMPONENT(DestroyWhenInactive)
public:
    void OnDisable() override;
};

}  // namespace sw
