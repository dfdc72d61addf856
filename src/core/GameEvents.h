#pragma once
// The play scene's one broadcast point. A component tells the rest of the game that something
// happened by calling a raise operation on GameEvents::Instance; every handler of the matching
// On... event runs in subscription order. Raising walks the handler list as it stood when the
// raise began: a nested raise runs its handlers at once, and a handler added during a raise is
// first called at the next raise. Handlers bound to a scene object are skipped once it is gone.
//
// Subscribe before the first frame (Awake/Start) and keep the subscription for the scene's life,
// unless the component is destroyed before the scene ends (then remove it in OnDestroy).
#include <array>
#include <string>
#include <type_traits>
#include <utility>

#include "core/Delegate.h"
#include "core/GameEventTable.h"
#include "platform/Engine.h"

namespace sw {

// The event a raise operation of that signature raises: Event<the parameters' plain types>.
template <class Signature> struct EventForSignature;
template <class... A> struct EventForSignature<void(A...)> {
    using type = Event<std::decay_t<A>...>;
};
template <class Signature> using EventFor = typename EventForSignature<Signature>::type;

class GameEvents : public Behaviour {
    SW_COMPONENT(GameEvents)
public:
    // The first hub created in the scene; reads empty once that hub is gone.
    static inline Ref<GameEvents> Instance;

    void Awake() override;

    // The events, their raise operations and their names, from the one table of core/GameEventTable.h.
#define SW_HUB_EVENT(event, raise, params, args) EventFor<void params> event;
    SW_GAME_EVENTS(SW_HUB_EVENT)
#undef SW_HUB_EVENT

#define SW_HUB_RAISE(event, raise, params, args) \
    void raise params { event.Raise args; }
    SW_GAME_EVENTS(SW_HUB_RAISE)
#undef SW_HUB_RAISE

    // Event names in declaration order (inspector, event logs).
#define SW_HUB_NAME(event, raise, params, args) #event,
    static constexpr auto EVENT_NAMES = std::to_array<const char*>({SW_GAME_EVENTS(SW_HUB_NAME)});
#undef SW_HUB_NAME
};

// The hub of the play scene, or null when there is none (tests without a scene, shutdown).
inline GameEvents* Events() { return GameEvents::Instance.Get(); }

}  // namespace sw
