#pragma once
// A scene-configured event: an ordered list of calls {target object, component type, operation,
// optional fixed argument}. Firing it performs the calls in order; a call whose target was
// destroyed is skipped with a warning.
#include <vector>

#include "engine/core/handle.h"
#include "engine/registry/arg.h"

namespace md {

class GameObject;
class Log;
struct ClassInfo;
struct OpInfo;

class CustomEvents {
public:
    struct Call {
        Handle<GameObject> target;
        const ClassInfo* type = nullptr;
        const OpInfo* op = nullptr;
        Arg arg;
    };

    void add(Call call);
    void clear() { calls_.clear(); }
    const std::vector<Call>& calls() const { return calls_; }
    bool empty() const { return calls_.empty(); }
    void fire() const;

private:
    friend struct CustomEventsReader;
    std::vector<Call> calls_;
    Log* log_ = nullptr;  // where skipped calls are reported
};

}  // namespace md
