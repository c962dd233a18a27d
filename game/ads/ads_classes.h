#pragma once
// Registers the ads scripts: the ad manager, the request facade and the consent dialog.

namespace md {
class Registry;
}

namespace game {

void registerAdsClasses(md::Registry& registry);

}  // namespace game
