#pragma once
// A missile in flight (on the Missile template). It brings its own launch and blast effects,
// created loose in the scene so they outlive it: the launch effect plays where it started, the
// blast where it hits. The first contact with anything but an army jeep ends it: it stops, loses
// its collider and its look, and goes away 2.1 s later.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace md {
class Rigidbody;
}

namespace game {

class Missile : public md::Behaviour {
public:
    md::TemplateRef _launchingPArticleToInstantiate;
    md::TemplateRef _BlastPArticleToInstantiate;
    md::Handle<md::Rigidbody> _rb;
    md::Handle<md::GameObject> _launchingPArticle;
    md::Handle<md::GameObject> _BlastPArticle;

    void awake() override;
    void start() override;
    void onCollisionEnter(const md::Collision& contact) override;

    static void reflect(md::Reflector<Missile>& r);

private:
    md::GameObject* createEffect(const md::TemplateRef& effect);
    void blast();

    bool blasted_ = false;
};

}  // namespace game
