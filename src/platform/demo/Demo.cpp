// A small self-running scene for the app before the game's own scenes exist: a spawner that
// copies a drone template on a timer, drones that fly, blink their exhaust and expire.
// It exercises templates (with an internal reference), routines, timed destruction and events.
#include "platform/Engine.h"

namespace sw::demo {

class DemoDrone : public Behaviour {
    SW_COMPONENT(DemoDrone)
public:
    float speed = 2;         // units per second, downwards
    float lifetime = 3;      // seconds until destroyed
    Ref<GameObject> exhaust;  // a child of the drone template
    static inline Event<DemoDrone*> expired;

    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("speed", speed);
        v("lifetime", lifetime);
        v("exhaust", exhaust);
    }
    void Start() override {
        Destroy(gameObject(), lifetime);
        StartRoutine(Blink());
    }
    void Update() override { transform()->Translate(Vector3(0, -speed * Time::deltaTime, 0), true); }
    void OnDestroy() override { expired.Raise(this); }

private:
    Routine Blink() {
        while (true) {
            co_await Wait(0.25f);
            if (exhaust) exhaust->SetActive(!exhaust->ActiveSelf());
        }
    }
};
SW_REGISTER_COMPONENT(DemoDrone);

class DemoSpawner : public Behaviour {
    SW_COMPONENT(DemoSpawner)
public:
    AssetRef<Template> drone;
    float interval = 0.5f;                // seconds between launches
    std::vector<Ref<Transform>> lanes;    // launch points, used in turn
    int launched = 0, expiredCount = 0;

    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("drone", drone);
        v("interval", interval);
        v("lanes", lanes);
    }
    void Start() override {
        DemoDrone::expired.Add([this](DemoDrone*) { ++expiredCount; }, this);
        StartRoutine(Launch());
    }

private:
    Routine Launch() {
        while (true) {
            co_await Wait(interval);
            Transform* lane = lanes.empty() ? transform() : lanes[size_t(launched) % lanes.size()].Get();
            if (!lane) lane = transform();
            if (!Instantiate(drone, lane->Position(), Quaternion(1, 0, 0, 0))) co_return;  // logged
            if (++launched % 10 == 0)
                Log::Info("demo: {} drones launched, {} expired, {} flying", launched, expiredCount,
                          FindObjectsOfType<DemoDrone>().size());
        }
    }
};
SW_REGISTER_COMPONENT(DemoSpawner);

}  // namespace sw::demo
