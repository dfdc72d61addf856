#pragma once
// What a wave can start: waves call ActiveObject() on each direct child that carries one.
namespace sw {

class IActiveable {
public:
    virtual ~IActiveable() = default;
    virtual void ActiveObject() = 0;
};

}  // namespace sw
