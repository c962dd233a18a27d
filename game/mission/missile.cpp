/*
 * The missile's effects are prepared before they are needed: awake creates both switched off,
 * start shows the launch one, and the first contact that counts runs blast. From then on blasted_
 * bars a second blast, though contacts are still looked at for wall pieces.
 */
#include "game/mission/missile.h"

#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace game {

namespace {

// A level's own army jeeps are not targets: a missile flies on past them.
constexpr const char* kPassThrough = "ArmyJeep(Clone)";
// The breakable wall's pieces; layer 13 is where a level's collision settings let them fall apart.
constexpr const char* kBreakablePart = "Object029_Part_";
constexpr int kBrokenPartLayer = 13;
constexpr float kRemoveAfterBlast = 2.1f;

}  // namespace

void Missile::awake() {
    _rb = gameObject().get<md::Rigidbody>();
    _BlastPArticle = createEffect(_BlastPArticleToInstantiate);
    _launchingPArticle = createEffect(_launchingPArticleToInstantiate);
    if (_launchingPArticle) {
        _launchingPArticle->transform().setPosition(transform().position());
        // Without a parent the effect stays behind when the missile moves or is destroyed.
        _launchingPArticle->setParent(nullptr);
    }
}

md::GameObject* Missile::createEffect(const md::TemplateRef& effect) {
    if (!effect) return nullptr;
    md::GameObject* copy = engine().instantiate(effect, transform().position(), md::Quat::identity());
    if (copy) copy->setActive(false);
    return copy;
}

void Missile::start() {
    if (_launchingPArticle) _launchingPArticle->setActive(true);
}

void Missile::onCollisionEnter(const md::Collision& contact) {
    md::GameObject& other = *contact.gameObject;
    const std::string& name = other.name();
    // The whole name has to match, so a jeep named plain "ArmyJeep" would set the missile off.
    if (name != kPassThrough && !blasted_) {
        log().info("collided");
        log().info(name);
        blast();
    }
    // Outside the blast test, so further wall pieces touched after the blast change layer too. The
    // text may stand anywhere in the name: "Object029_Part_7" goes to layer 13.
    if (name.find(kBreakablePart) != std::string::npos) other.setLayer(kBrokenPartLayer);
}

void Missile::blast() {
    // Several contacts of one physics step all arrive; the missile blows up once.
    blasted_ = true;
    if (_BlastPArticle) {
        // The effect was created where the missile started, so it is moved to the point of impact
        // before it shows.
        _BlastPArticle->transform().setPosition(transform().position());
        _BlastPArticle->setParent(nullptr);
        _BlastPArticle->setActive(true);
    }
    if (auto* box = gameObject().get<md::BoxCollider>()) box->setEnabled(false);
    // A kinematic body no longer answers to forces or gravity, which holds the wreck in place
    // until it is removed.
    if (_rb) _rb->setKinematic(true);
    if (md::GameObject* look = gameObject().findChild("rocket (1)"))
        if (auto* mesh = look->get<md::MeshRenderer>()) mesh->setEnabled(false);
    engine().destroy(gameObject(), kRemoveAfterBlast);
}

void Missile::reflect(md::Reflector<Missile>& r) {
    r.needs<md::Rigidbody>(md::PartnerPlace::OwnObject);
    r.field<&Missile::_launchingPArticleToInstantiate>("_launchingPArticleToInstantiate")
        .required()
        .field<&Missile::_BlastPArticleToInstantiate>("_BlastPArticleToInstantiate")
        .required()
        .state<&Missile::_rb>("_rb")
        .state<&Missile::_launchingPArticle>("_launchingPArticle")
        .state<&Missile::_BlastPArticle>("_BlastPArticle");
}

}  // namespace game
